#include "render/gdi/playback/far_records.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/rounding.h"
#include "render/gdi/far_shape_output.h"
#include "render/gdi/playback/turned_frames.h"
#include "render/gdi/safe_box.h"

namespace vrt {
namespace {

// GDI works out every point of an outline and of its pen, seen or not. A record that spans more pixels than this is
// drawn only where it can be seen.
constexpr double kMaxRecordSpan = 1 << 20;
// Wine's GDI corrupts its heap on an ellipse or a round rectangle of about 950,000 by 860,000 pixels, within the span
// above: those, and arcs, are drawn only where they can be seen from half that span.
constexpr double kMaxRoundBoxSpan = 1 << 19;
// GDI fills a chord or a pie from a polygon of every pixel along its outline: of 790,000 by 570,000 pixels, it asks
// for 123 MB at once, and for up to 16 MB from this span.
constexpr double kMaxFilledArcSpan = 1 << 16;

// The arcs of a box shape drawn within `frame`, each from its first point, flattened finely only where `fine` asks:
// the four corners of a round rectangle, or the one arc of an ellipse, an arc, a chord or a pie. None for a rectangle.
std::vector<FarOutline> ArcsOf(const BoxShape& shape, const DoubleRect& frame, const FineFlattening& fine) {
  constexpr double kQuarter = std::numbers::pi / 2;
  const DoublePoint centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
  const DoublePoint radii{(frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2};
  const auto arc = [&](DoublePoint middle, DoublePoint axes, double from, double to) {
    FarOutline points{OnEllipse(middle, axes, from)};
    AppendFarArc(points, middle, axes, from, to, fine);
    return points;
  };
  switch (shape.function) {
    case META_RECTANGLE: return {};
    case META_ROUNDRECT: {
      const DoublePoint corner{std::min(shape.corner.x, radii.x), std::min(shape.corner.y, radii.y)};
      const DoublePoint inner = radii - corner;
      const DoublePoint centres[] = {{centre.x + inner.x, centre.y - inner.y},
                                     {centre.x + inner.x, centre.y + inner.y},
                                     {centre.x - inner.x, centre.y + inner.y},
                                     {centre.x - inner.x, centre.y - inner.y}};
      std::vector<FarOutline> corners;
      for (int i = 0; i < 4; ++i) corners.push_back(arc(centres[i], corner, (i - 1) * kQuarter, i * kQuarter));
      return corners;
    }
    case META_ELLIPSE: return {arc(centre, radii, 0, 4 * kQuarter)};
    default: return {arc(centre, radii, shape.from, shape.to)};
  }
}

// The outline of a box shape other than a rectangle drawn within `frame`: its arcs with the sides between them, which
// a chord closes, and a pie through its centre.
FarOutline BoxOutline(const BoxShape& shape, const DoubleRect& frame, const FineFlattening& fine) {
  FarOutline outline;
  if (shape.function == META_PIE) outline.push_back({(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2});
  for (const FarOutline& arc : ArcsOf(shape, frame, fine)) outline.insert(outline.end(), arc.begin(), arc.end());
  return outline;
}

// The stroke of an arc, a chord or a pie whose frame a pen as wide as the box's narrow side, or a pixel narrower,
// leaves a pixel or two across, with `frame` of a pixel or no width or height about its long middle line: the part of
// that line that the arc reaches; the chord's side and the pie's lines add nothing beyond.
FarOutline TurnedFrameBand(const BoxShape& shape, const DoubleRect& frame) {
  const DoublePoint centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
  const bool upright = frame.right - frame.left <= frame.bottom - frame.top;
  const BandEnds ends = TurnedFrameBandEnds(centre, shape.start, shape.end, shape.clockwise, upright);
  if (upright) {
    return {{centre.x, ends.first ? frame.top : centre.y}, {centre.x, ends.second ? frame.bottom : centre.y}};
  }
  return {{ends.first ? frame.left : centre.x, centre.y}, {ends.second ? frame.right : centre.x, centre.y}};
}

// The length of the segment within the box.
double LengthWithin(DoublePoint from, DoublePoint to, const DoubleRect& box) {
  const DoublePoint along = to - from;
  // Of the segment's parameter, from 0 at `from` to 1 at `to`.
  double first = 0, last = 1;
  // Keeps where `step` times the parameter is at most `room`.
  const auto keep = [&](double step, double room) {
    if (step == 0) return room >= 0;
    if (step < 0) {
      first = std::max(first, room / step);
    } else {
      last = std::min(last, room / step);
    }
    return first <= last;
  };
  if (!keep(-along.x, from.x - box.left) || !keep(along.x, box.right - from.x) || !keep(-along.y, from.y - box.top) ||
      !keep(along.y, box.bottom - from.y)) {
    return 0;
  }
  return (last - first) * std::hypot(along.x, along.y);
}

}  // namespace

// In pixels, of a record that GDI is handed.
double MaxSpanOf(uint16_t function) {
  switch (function) {
    case META_ELLIPSE:
    case META_ROUNDRECT:
    case META_ARC: return kMaxRoundBoxSpan;
    case META_CHORD:
    case META_PIE: return kMaxFilledArcSpan;
    default: return kMaxRecordSpan;
  }
}

// GDI strokes a curve under a wide pen at each pixel along it, but works through the pen's width only at those from
// which it may reach the clip box: answers how many pixels of the record's arcs those are. None where the clip box is
// not known.
std::optional<size_t> CurvePixelsWithinReach(HDC dc, const RecordWords& record, const WidePen& pen) {
  const std::optional<BoxShape> shape = BoxShapeOf(dc, PixelMapping(dc), record);
  RECT clip{};
  int clipped = ERROR;
  {
    // Logical units may be far too coarse to hold the clip box.
    const ScopedPixelUnits pixels(dc);
    clipped = GetClipBox(dc, &clip);
  }
  if (!shape || clipped == ERROR) return std::nullopt;
  if (clipped == NULLREGION) return 0;
  // GDI strokes a pen of this style along a frame within the box.
  const double inset = pen.inside_frame ? pen.width / 2 : 0;
  const DoubleRect& box = shape->box;
  const auto [left, right] = std::minmax({box.left + inset, box.right - inset});
  const auto [top, bottom] = std::minmax({box.top + inset, box.bottom - inset});
  // Where the pen leaves next to nothing of the box within it, GDI draws a round box as a rectangle, without a curve.
  constexpr double kFewestCurvedPixels = 2;
  const bool round_box = shape->function == META_ROUNDRECT || shape->function == META_ELLIPSE;
  if (round_box && (box.right - box.left - 2 * inset <= kFewestCurvedPixels ||
                    box.bottom - box.top - 2 * inset <= kFewestCurvedPixels)) {
    return 0;
  }
  // GDI strays from the ends of an arc on a large ellipse, and may sweep the rest of it: an arc, a chord or a pie is
  // weighed as its whole ellipse, within its frame turned the right way round.
  BoxShape weighed = *shape;
  if (!round_box) weighed.function = META_ELLIPSE;
  const double reach = pen.width / 2 + 1;
  const DoubleRect close_by{clip.left - reach, clip.top - reach, clip.right + reach, clip.bottom + reach};
  double length = 0;
  for (const FarOutline& arc : ArcsOf(weighed, DoubleRect{left, top, right, bottom}, {ToIntRect(close_by)})) {
    for (size_t i = 1; i < arc.size(); ++i) length += LengthWithin(arc[i - 1], arc[i], close_by);
  }
  return static_cast<size_t>(std::ceil(length));
}

// Draws a record of a shape whose span is more than GDI can work through, as GDI draws it, but only where it can be
// seen: outlines in device pixels, curves flattened only where they may reach the view, each cut to the clip box and
// drawn with the DC's pen and brush. A pen far wider than the view is stroked here, as GDI strokes it, and so is an
// inside-frame pen that leaves the frame of an arc, a chord or a pie a pixel or two across or turns it over. None for a
// record of another kind.
std::optional<FarRecordDrawn> DrawFarRecord(HDC dc, const RecordWords& record, std::optional<double> framed) {
  const PixelMapping mapping(dc);
  const size_t count = record.count();
  const uint16_t function = record.function();
  // The points of polylines and polygons are stored with x first.
  const auto point_at = [&](size_t x_at) {
    return mapping.Map(POINT{record.coordinate(x_at), record.coordinate(x_at + 1)});
  };
  const auto points_from = [&](size_t first, size_t number) {
    FarOutline points(std::min(number, (count - std::min(first, count)) / 2));
    for (size_t i = 0; i < points.size(); ++i) points[i] = point_at(first + 2 * i);
    return points;
  };
  std::vector<FarOutline> figures;
  std::optional<POINT> moves_to;
  bool closed = true;
  const std::optional<BoxShape> shape = BoxShapeOf(dc, mapping, record);
  switch (function) {
    case META_LINETO: {
      POINT start{};
      GetCurrentPositionEx(dc, &start);
      moves_to = record.point(0);
      figures.push_back({mapping.Map(start), mapping.Map(*moves_to)});
      closed = false;
      break;
    }
    case META_POLYLINE:
    case META_POLYGON:
      figures.push_back(points_from(1, record.parameter(0)));
      closed = function == META_POLYGON;
      break;
    case META_POLYPOLYGON: {
      const size_t polygons = std::min<size_t>(record.parameter(0), count);
      size_t first = 1 + polygons;
      for (size_t i = 1; i <= polygons; ++i) {
        figures.push_back(points_from(first, record.parameter(i)));
        first += 2 * size_t{record.parameter(i)};
      }
      break;
    }
    default:
      if (!shape) return std::nullopt;
      closed = function != META_ARC;
  }
  const DoubleRect box = shape ? shape->box : DoubleRect{};

  const PenInPixels pen(dc, framed);
  FarRecordDrawn drawn;
  {
    const ScopedPixelUnits pixels(dc);
    SelectObject(dc, pen.get());
    RECT clip{};
    if (GetClipBox(dc, &clip) != NULLREGION) {
      const IntRect seen{clip.left, clip.top, clip.right, clip.bottom};
      // GDI would work through the whole width of a pen far wider than the view, which the view does not bound.
      drawn.stroked_by_gdi = !framed && pen.width() <= 2 * std::max(seen.Width(), seen.Height());
      // Beyond the view by more than the pen's width, so that what is led along its edges cannot be seen; curves are
      // flattened as far as a pen stroked here reaches.
      const int32_t margin = drawn.stroked_by_gdi ? 2 * static_cast<int32_t>(pen.width()) + 2 : 2;
      const IntRect view = IntersectIntRect(InflateIntRect(seen, margin, margin), kSafeBox);
      // A stroke worked out here needs its outline fine only where the stroke's edge may cross the view.
      const FineFlattening fine =
          drawn.stroked_by_gdi ? FineFlattening{view} : FineFlattening{view, pen.width() / 2.0, seen};
      // As GDI moves the frame in, by whole pixels: half the pen's width on the left and top, and half of it less a
      // pixel on the right and bottom. A frame that a narrowed pen leaves a pixel or two across is taken without its
      // right and bottom edges: about its long middle line, which the band is stroked along.
      const double inset = pen.inside_frame() ? std::floor(pen.width() / 2) : 0;
      const double far_inset = pen.inside_frame() ? std::floor((pen.width() - 1) / 2) + (framed ? 1 : 0) : 0;
      const DoubleRect frame{box.left + inset, box.top + inset, box.right - far_inset, box.bottom - far_inset};
      if (function == META_RECTANGLE && drawn.stroked_by_gdi) {
        const auto clamp = [](double value, int32_t low, int32_t high) {
          return static_cast<int>(std::clamp(value, 1.0 * low, 1.0 * high));
        };
        Rectangle(dc, clamp(box.left, view.left, view.right), clamp(box.top, view.top, view.bottom),
                  clamp(box.right, view.left, view.right), clamp(box.bottom, view.top, view.bottom));
        drawn.points = 4;
      } else {
        if (function == META_RECTANGLE) {
          figures.push_back({{frame.left, frame.top},
                             {frame.right, frame.top},
                             {frame.right, frame.bottom},
                             {frame.left, frame.bottom}});
        } else if (shape && framed) {
          figures.push_back(TurnedFrameBand(*shape, frame));
          closed = false;
        } else if (shape) {
          // GDI measures the rays' angles against the frame that it strokes.
          BoxShape framed_shape = *shape;
          framed_shape.SweepWithin(frame);
          figures.push_back(BoxOutline(framed_shape, frame, fine));
          drawn.flattened = figures.back().size();
        }
        if (drawn.stroked_by_gdi) {
          drawn.points = DrawFarFigures(dc, figures, closed, view);
        } else {
          // Filled first, then stroked over.
          SelectObject(dc, GetStockObject(NULL_PEN));
          if (closed) drawn.points = DrawFarFigures(dc, figures, closed, view);
          drawn.points += StrokeFarFigures(dc, figures, closed, pen.width(), pen.colour(), seen);
        }
      }
    }
  }
  // A line moves the current position.
  if (moves_to) MoveToEx(dc, moves_to->x, moves_to->y, nullptr);
  return drawn;
}

}  // namespace vrt
