#include "import/metafile_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <span>

#include "base/checked.h"
#include "geometry/bezier_builders.h"
#include "geometry/point.h"
#include "geometry/rounding.h"
#include "import/arc_outline.h"
#include "import/legacy_importer.h"
#include "render/device/work_allowance.h"
#include "render/gdi/playback/pixel_mapping.h"
#include "render/gdi/playback/turned_frames.h"
#include "render/gdi/safe_box.h"
#include "render/state/drawing.h"

namespace vrt {
namespace {

// GDI's own mapping of points answers nothing of use for a point beyond what 32 bits hold. A shape that reaches beyond
// this box of device units about the picture's corner is measured in doubles, as GDI rounds, and cut to it. Its symbol
// holds coordinates in file units, kDrawingUnitsPerInch / LegacyUnits().count (about 53) times larger, in 32 bits:
// the box is the largest that they hold with all its lengths, and 2^24 drawing units, about 16.8 m, lie beyond all that
// a view about the picture shows.
constexpr int32_t kFarReach = 1 << 24;
static_assert(2.0 * kFarReach * kDrawingUnitsPerInch / LegacyUnits().count < INT32_MAX);
constexpr IntRect kFarBox{-kFarReach, -kFarReach, kFarReach, kFarReach};

// Beyond the far box, a point overflows its symbol's coordinates, if not GDI's.
bool WithinFarBox(DoublePoint point) {
  const auto within = [](double value) { return std::abs(value) <= kFarReach; };
  return within(point.x) && within(point.y);
}

DoublePoint MapFar(const PixelMapping& mapping, IntPoint point) { return mapping.OnDevice(POINT{point.x, point.y}); }

PictureElement LineBetween(IntPoint from, IntPoint to) {
  PictureElement element(ElementType::Line);
  element.position = from;
  element.As<LineData>()->first = to - from;
  return element;
}

// An outline that reaches beyond the far box, cut to it: a polygon, or a line or polyline where it is `open`. None
// where nothing of it lies within.
std::optional<PictureElement> MakeCutOutline(ElementType type, std::span<const DoublePoint> points, bool open) {
  PointBuffer cut;
  ClipFarOutlineToBox(cut, points, open ? OutlineClosure::Open : OutlineClosure::ClosedByDrawing, kFarBox);
  if (cut.size() < 2) return std::nullopt;
  if (cut.size() == 2) return LineBetween(cut[0], cut[1]);
  PictureElement element(type);
  element.As<PathData>()->points = std::move(cut);
  return element;
}

// The `count` points from word `at` on, which unlike all others are stored with x first.
std::optional<PictureElement> MakePath(HDC dc, ElementType type, const MetafileRecord& record, size_t at,
                                       int32_t count) {
  if (count < 2 || at + 2 * static_cast<size_t>(count) > record.size()) return std::nullopt;
  const auto point = [&](size_t i) { return IntPoint{record[at + 2 * i], record[at + 2 * i + 1]}; };
  const PixelMapping mapping(dc);
  std::vector<DoublePoint> exact(count);
  bool fits = true;
  for (int32_t i = 0; i < count; ++i) {
    exact[i] = MapFar(mapping, point(i));
    fits = fits && WithinFarBox(exact[i]);
  }
  if (!fits) return MakeCutOutline(type, exact, count == 2 || type == ElementType::Polyline);
  if (count == 2) return LineBetween(MapToDevice(dc, point(0)), MapToDevice(dc, point(1)));

  PictureElement element(type);
  std::vector<IntPoint>& points = element.As<PathData>()->points;
  points.reserve(count);
  for (int32_t i = 0; i < count; ++i) points.push_back(MapToDevice(dc, point(i)));
  return element;
}

// The box on the device with its sides in order; one that reaches beyond the far box is cut to it, and may then be
// empty.
IntRect MapCutBox(HDC dc, const IntRect& rect) {
  const PixelMapping mapping(dc);
  const DoublePoint first = MapFar(mapping, rect.TopLeft()), last = MapFar(mapping, rect.BottomRight());
  if (WithinFarBox(first) && WithinFarBox(last)) return MapToDevice(dc, rect);
  const auto cut = [](double from, double to, int32_t low, int32_t high) {
    const auto [least, most] = std::minmax(from, to);
    return std::pair{static_cast<int32_t>(std::clamp(least, 1.0 * low, 1.0 * high)),
                     static_cast<int32_t>(std::clamp(most, 1.0 * low, 1.0 * high))};
  };
  const auto [left, right] = cut(first.x, last.x, kFarBox.left, kFarBox.right);
  const auto [top, bottom] = cut(first.y, last.y, kFarBox.top, kFarBox.bottom);
  // A box of no width keeps none; one that lies wholly beyond the far box keeps none within it.
  if (first.x == last.x) return {left, top, left, bottom};
  if (first.y == last.y) return {left, top, right, top};
  return {left, top, right, bottom};
}

// The box's frame on the device, or none where it has no width or no height.
std::optional<IntRect> MapBox(HDC dc, const IntRect& rect) {
  const IntRect mapped = MapCutBox(dc, rect);
  if (mapped.Width() == 0 || mapped.Height() == 0) return std::nullopt;
  return mapped;
}

PictureElement MakeBoxElement(ElementType type, const IntRect& mapped) {
  PictureElement element(type);
  element.position = mapped.TopLeft();
  element.As<BoxData>()->rect = {0, 0, std::max(mapped.Width(), 1), std::max(mapped.Height(), 1)};
  return element;
}

// The frame moved in; where the pen covers all within it, grown by half the pen. Answers by how much the pen's round
// tip widens the corners' ellipses: 0 where it does not cover the frame.
std::optional<PictureElement> MakeFramedBox(HDC dc, ElementType type, const IntRect& rect, BoxFraming& framing) {
  const std::optional<IntRect> mapped = MapBox(dc, rect);
  if (!mapped) return std::nullopt;
  PictureElement element = MakeBoxElement(type, *mapped);
  IntRect& frame = element.As<BoxData>()->rect;
  const IntRect inside = FrameInside(frame, framing.inset).Translated(element.position);
  element.position = inside.TopLeft();
  frame = {0, 0, std::max(inside.Width(), 1), std::max(inside.Height(), 1)};
  framing.covered = framing.pen > 0 && framing.pen >= std::min(frame.Width(), frame.Height());
  if (framing.covered) {
    element.position = element.position - IntPoint{framing.pen / 2, framing.pen / 2};
    frame = {0, 0, frame.Width() + framing.pen, frame.Height() + framing.pen};
  }
  return element;
}

// Counterclockwise on the screen, from the x axis, in radians.
double AngleAbout(double x, double y, double centre_x, double centre_y) {
  return std::atan2(centre_y - y, x - centre_x);
}

double TurnBetween(double from, double to) {
  constexpr double kTurn = 2 * std::numbers::pi;
  const double turn = std::fmod(to - from, kTurn);
  return turn < 0 ? turn + kTurn : turn;
}

// A length of the device in whole pixels where GDI shows the picture, `size` units of the device a pixel.
double WholePixels(int32_t length, double size) { return std::round(length / size); }

// GDI draws an arc on the pixels of its ellipse's outline from the first one that the start ray reaches or passes
// counterclockwise, and takes the whole ellipse where the end ray picks that pixel too: where the rays coincide, or
// so nearly that no pixel of the outline lies between them. Decided on the pixels where GDI shows the picture.
bool SweepsNoPixel(const ArcData& arc, DevicePixel pixel) {
  const double left = WholePixels(arc.rect.left, pixel.width), right = WholePixels(arc.rect.right, pixel.width);
  const double top = WholePixels(arc.rect.top, pixel.height), bottom = WholePixels(arc.rect.bottom, pixel.height);
  const double centre_x = (left + right) / 2, centre_y = (top + bottom) / 2;
  const double radius_x = (right - left - 1) / 2, radius_y = (bottom - top - 1) / 2;
  if (radius_x < 1 || radius_y < 1) return false;
  // From the centre, upwards and to the right: in halves of a pixel, whose products below are exact.
  const auto ray = [&](IntPoint point) {
    return DoublePoint{WholePixels(point.x, pixel.width) - centre_x, centre_y - WholePixels(point.y, pixel.height)};
  };
  const DoublePoint start_ray = ray(arc.start), end_ray = ray(arc.end);
  // No pixel lies between rays that coincide, whose angles may differ all the same.
  const double across = start_ray.x * end_ray.y - start_ray.y * end_ray.x;
  if (across == 0 && start_ray.x * end_ray.x + start_ray.y * end_ray.y > 0) return true;
  const double start = std::atan2(start_ray.y, start_ray.x);
  const double sweep = TurnBetween(start, std::atan2(end_ray.y, end_ray.x));
  // Beyond two pixels of the outline some pixel surely lies between.
  const double smaller = std::min(radius_x, radius_y), larger = std::max(radius_x, radius_y);
  if (sweep * smaller > 2) return false;

  // Whether the outline's pixel at `t`, an angle of the ellipse's own parameter, lies between the rays.
  const auto between = [&](double t) {
    const double x = std::round(centre_x + radius_x * std::cos(t)), y = std::round(centre_y - radius_y * std::sin(t));
    return TurnBetween(start, AngleAbout(x, y, centre_x, centre_y)) < sweep;
  };
  // The parameter of the outline's point at an angle about the centre.
  const auto parameter = [&](double angle) {
    return std::atan2(radius_x * std::sin(angle), radius_y * std::cos(angle));
  };
  // Unless the rays are close where they meet the outline, as they are across a thin ellipse, the pixel midway is
  // between them.
  if (between(parameter(start + sweep / 2))) return false;

  // The outline's pixels near the start ray, and a few either side of the sweep; a thin ellipse's more coarsely.
  constexpr double kMostSteps = 1024;
  const double from = parameter(start) - 3 / smaller;
  const double span = sweep + 6 / smaller;
  const double step = std::max(1 / (8 * larger), span / kMostSteps);
  size_t steps = 0;
  bool found = false;
  for (double t = from; t < from + span && !found; t += step, ++steps) found = between(t);
  ScopedWorkAllowance::SpendOnOutlinePoints(steps);
  return !found;
}

// The narrow side of the box, in whole pixels where GDI shows the picture.
double NarrowSidePixels(const IntRect& mapped, DevicePixel pixel) {
  return std::min(WholePixels(mapped.right, pixel.width) - WholePixels(mapped.left, pixel.width),
                  WholePixels(mapped.bottom, pixel.height) - WholePixels(mapped.top, pixel.height));
}

// Where the arc's pen, in whole pixels where GDI shows the picture, is wider than a pixel and at most a pixel narrower
// than the narrow side of its box, the frame that GDI keeps the pen inside is two pixels across or less, or turned
// over. GDI draws nothing or a dot for some rays on so thin a frame, and mishandles one turned over. Answers the width
// of the band stroked in its place: the narrow side where the pen is at least as wide, else the pen's own; none for a
// pen that leaves a wider frame.
std::optional<int32_t> TurnedFramePen(const IntRect& mapped, int32_t pen, DevicePixel pixel) {
  const double narrow = NarrowSidePixels(mapped, pixel), pen_pixels = WholePixels(pen, pixel.width);
  if (narrow <= 0 || pen_pixels <= 1 || pen_pixels < narrow - 1) return std::nullopt;
  const int32_t side = std::min(mapped.Width(), mapped.Height());
  return pen_pixels >= narrow ? side : std::min(pen, side);
}

// The stroke of an arc whose pen leaves its frame two pixels across or less, as GDI strokes it on a frame a pixel
// wider: the segment of the box's long middle line that the arc sweeps, with the round tips of a pen `pen` wide, at
// most the box's narrow side, which lies along the near edge of that side. An arc on so thin a frame reaches an end of
// the segment where it sweeps the direction that points there, and keeps to the centre elsewhere; a chord or pie adds
// only points about the centre. The band is at most the box filled.
PictureElement MakeTurnedFrameBand(const IntRect& mapped, const ArcData& arc, int32_t pen) {
  const DoublePoint centre{(mapped.left + mapped.right) / 2.0, (mapped.top + mapped.bottom) / 2.0};
  const bool upright = mapped.Width() <= mapped.Height();
  // The arc sweeps counterclockwise on the screen.
  const BandEnds ends = TurnedFrameBandEnds(centre, ToDoublePoint(arc.start), ToDoublePoint(arc.end), false, upright);
  // From the centre by half the pen, or to the box's side.
  const auto reach = [&](double from, int32_t side, int sign, bool to_side) {
    return to_side ? side : static_cast<int32_t>(std::lround(from + sign * pen / 2.0));
  };
  IntRect band = mapped;
  if (upright) {
    band.right = band.left + pen;
    band.top = reach(centre.y, mapped.top, -1, ends.first);
    band.bottom = reach(centre.y, mapped.bottom, 1, ends.second);
  } else {
    band.bottom = band.top + pen;
    band.left = reach(centre.x, mapped.left, -1, ends.first);
    band.right = reach(centre.x, mapped.right, 1, ends.second);
  }
  PictureElement element(ElementType::RoundedRectangle);
  element.position = band.TopLeft();
  element.As<BoxData>()->rect = {0, 0, std::max(band.Width(), 1), std::max(band.Height(), 1)};
  element.As<BoxData>()->corner_radius = pen;
  return element;
}

// Where GDI puts a length of the device on the screen's pixels, rounding halves up as it rounds points.
int32_t OnPixels(double length, double pixel) { return RoundToInt32(std::floor(length / pixel + 0.5)); }

// A point of the device far out along a ray on the screen's pixels, as far as the far box lets it. The arc's geometry
// moves its ends onto its ellipse along their directions from the middle of the arc's box, where it takes its centre.
// Where that ellipse is the frame on the pixels whose pixel `centre`, if any, GDI measures the ray from, which
// lies off that middle in a frame an odd number of pixels across, the point lies on the line from that middle through
// the one where the ray meets the ellipse, so that it stays on the ray once moved; else the ray runs from that middle.
// A ray along an axis stays on it. Far out, the unit or pixel by which the recording and GDI place either centre
// otherwise turns the ray by next to nothing.
IntPoint FarAlong(const ArcData& arc, DoublePoint ray, const IntPoint* centre, DevicePixel pixel) {
  const DoublePoint from = ToDoublePoint(arc.rect.TopLeft() + IntPoint{arc.rect.Width() / 2, arc.rect.Height() / 2});
  DoublePoint way{ray.x * pixel.width, -ray.y * pixel.height};
  const double radius_x = arc.rect.Width() / 2.0, radius_y = arc.rect.Height() / 2.0;
  if (centre && ray.x != 0 && ray.y != 0 && radius_x > 0 && radius_y > 0) {
    const DoublePoint off = DoublePoint{centre->x * pixel.width, centre->y * pixel.height} - from;
    const double a = way.x * way.x / (radius_x * radius_x) + way.y * way.y / (radius_y * radius_y);
    const double b = 2 * (off.x * way.x / (radius_x * radius_x) + off.y * way.y / (radius_y * radius_y));
    const double c = off.x * off.x / (radius_x * radius_x) + off.y * off.y / (radius_y * radius_y) - 1;
    // GDI's pixel lies within the ellipse, so that the ray meets it once.
    if (c < 0) {
      const double t = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
      const DoublePoint met = off + way * t;
      if (met.x != 0 || met.y != 0) way = met;
    }
  }
  double reach = 4.0 * std::max(arc.rect.Width(), arc.rect.Height()) / std::hypot(way.x, way.y);
  const auto fit = [&](double at, double step) {
    if (step != 0) reach = std::min(reach, (kFarReach - (step > 0 ? at : -at)) / std::abs(step));
  };
  fit(from.x, way.x);
  fit(from.y, way.y);
  const DoublePoint end = from + way * std::max(reach, 0.0);
  return {RoundToInt32(end.x), RoundToInt32(end.y)};
}

// The box of the arc on the screen's pixels where GDI shows the picture.
IntRect BoxOnPixels(const PixelMapping& mapping, const MetafileRecord& record, DevicePixel pixel) {
  const IntRect rect = RectAt(record, 4);
  const DoublePoint corner = mapping.Map(POINT{rect.left, rect.top});
  const DoublePoint opposite = mapping.Map(POINT{rect.right, rect.bottom});
  return {OnPixels(std::min(corner.x, opposite.x), pixel.width), OnPixels(std::min(corner.y, opposite.y), pixel.height),
          OnPixels(std::max(corner.x, opposite.x), pixel.width),
          OnPixels(std::max(corner.y, opposite.y), pixel.height)};
}

// GDI moves the frame in under a pen kept inside it, `pen` whole pixels wide, by half the pen on the left and top but
// by half of it less a pixel on the right and bottom where the pen is even: by the half rounded down, and by the rest
// less the pixel that it leaves out of the right and bottom sides.
IntRect FrameOnPixels(const IntRect& box, int32_t pen) {
  const int32_t before = pen / 2, after = (pen - 1) / 2;
  return {box.left + before, box.top + before, box.right - after, box.bottom - after};
}

// GDI rounds the arc's box and its ends to pixels, and starts and ends it on the outline's pixels that the rays
// through the ends pick there, on the frame `frame` on those pixels, which is the arc's own where `on_frame`. The arc
// is given the whole ellipse where they pick the same one, else ends far out on rays that pick the same ones again
// wherever the recording puts them within a pixel. False where the outline's pixels are not counted, and the ends
// are left as they are.
bool AimAtOutlinePixels(const PixelMapping& mapping, const MetafileRecord& record, DevicePixel pixel,
                        const IntRect& frame, bool on_frame, ArcData& arc) {
  const auto on_pixels = [&](size_t at) {
    const IntPoint point = PointAt(record, at);
    const DoublePoint end = mapping.Map(POINT{point.x, point.y});
    return IntPoint{OnPixels(end.x, pixel.width), OnPixels(end.y, pixel.height)};
  };
  const std::optional<ArcRays> rays = TakeArcRays(frame, on_pixels(2), on_pixels(0));
  if (!rays) return false;
  if (rays->whole) {
    // The arc's geometry takes ends that meet for the whole ellipse.
    arc.end = arc.start;
  } else {
    // GDI measures the rays from this pixel of the frame.
    const IntPoint centre{frame.left + frame.Width() / 2, frame.top + frame.Height() / 2};
    arc.start = FarAlong(arc, rays->start, on_frame ? &centre : nullptr, pixel);
    arc.end = FarAlong(arc, rays->end, on_frame ? &centre : nullptr, pixel);
  }
  return true;
}

// The frame of the device that the recorded arc is given so that GDI, playing it, strokes the frame `frame` on the
// screen's pixels: the arc is drawn a unit past its right and bottom sides.
IntRect FrameOfDevice(const IntRect& frame, DevicePixel pixel) {
  const auto at = [](int32_t side, double size, int32_t less) {
    return SaturateToInt32(std::llround(side * size) - less);
  };
  return IntRect{at(frame.left, pixel.width, 0), at(frame.top, pixel.height, 0), at(frame.right, pixel.width, 1),
                 at(frame.bottom, pixel.height, 1)}
      .Normalized();
}

}  // namespace

IntRect AreaAt(const MetafileRecord& record, size_t at) {
  const IntPoint corner = PointAt(record, at + 2);
  return {corner.x, corner.y, corner.x + record[at + 1], corner.y + record[at]};
}

IntPoint MapToDevice(HDC dc, IntPoint point) {
  POINT mapped{point.x, point.y};
  LPtoDP(dc, &mapped, 1);
  return {mapped.x, mapped.y};
}

IntRect MapToDevice(HDC dc, const IntRect& rect) {
  const IntPoint first = MapToDevice(dc, rect.TopLeft());
  const IntPoint last = MapToDevice(dc, rect.BottomRight());
  return IntRect{first.x, first.y, last.x, last.y}.Normalized();
}

MappingExtents ExtentsOf(HDC dc) {
  MappingExtents extents;
  GetWindowExtEx(dc, &extents.window);
  GetViewportExtEx(dc, &extents.viewport);
  return extents;
}

DevicePixel ScreenPixelOf(HDC dc, int32_t units_per_inch) {
  const auto size = [&](int index) {
    const int pixels = GetDeviceCaps(dc, index);
    return pixels > 0 && units_per_inch > 0 ? 1.0 * units_per_inch / pixels : 1.0;
  };
  return {size(LOGPIXELSX), size(LOGPIXELSY)};
}

IntSize LPtoDPSize(HDC dc, IntSize size) {
  const auto [window, viewport] = ExtentsOf(dc);
  const auto scale = [](int32_t length, double to, double from) {
    return from == 0 ? 0 : TruncateToInt32(std::abs(length * to / from) + 0.5);
  };
  return {scale(size.width, viewport.cx, window.cx), scale(size.height, viewport.cy, window.cy)};
}

std::optional<PictureElement> MakeLineElement(HDC dc, IntPoint from, IntPoint to) {
  const PixelMapping mapping(dc);
  const DoublePoint ends[] = {MapFar(mapping, from), MapFar(mapping, to)};
  if (!WithinFarBox(ends[0]) || !WithinFarBox(ends[1])) return MakeCutOutline(ElementType::Polyline, ends, true);
  return LineBetween(MapToDevice(dc, from), MapToDevice(dc, to));
}

PictureElement MakeRectElement(HDC dc, ElementType type, const IntRect& rect) {
  return MakeBoxElement(type, MapCutBox(dc, rect));
}

// How many pixels short of its box's top and bottom GDI's outline of an ellipse `across` pixels wide and `along` high
// stops: the outline steps from the sides towards the middle column, a row at a time, and ends there, where the ellipse
// of that width leaves it, well before the tip of a tall and narrow one. A pen at least as wide as the ellipse strokes
// that outline, so that its round tips stop short too. None for an ellipse wider than high, or two pixels across.
int32_t OutlineTipInset(int32_t across, int32_t along) {
  if (across <= 2 || along <= across) return 0;
  // GDI halves the sides in whole pixels here.
  const double half_across = static_cast<double>(across / 2), half_along = static_cast<double>(along / 2);
  // The outline steps into the middle column on the first row where the ellipse lies nearer it, in squares of the
  // distance from the middle, than the column beside.
  const double reached = std::ceil(half_along * std::sqrt(1 - 1 / (2 * half_across * half_across)));
  return static_cast<int32_t>(std::max(0.0, std::floor(along / 2.0 - reached)));
}

// What a pen `pen` pixels wide paints along the outline of an ellipse in a box of `across` by `along` pixels, from
// `corner`: all within half the pen of the outline, whose pixels' centres lie half a pixel within the box and which
// stops short of the tips, the pen covering all inside it. The points, in pixels, go round by the outline's normal:
// each lies half the pen out from the outline's point that faces its way, which also rounds the tips of an outline
// that is a line.
std::vector<DoublePoint> CoveredOutline(DoublePoint corner, int32_t across, int32_t along, int32_t pen) {
  const double half_across = (across - 1) / 2.0,
               half_along = std::max((along - 1) / 2.0 - OutlineTipInset(across, along), 0.0);
  const DoublePoint centre{corner.x + across / 2.0, corner.y + along / 2.0};
  const double radius = pen / 2.0;
  // The outline's sides bend least, by the long half squared over the short, and the steps keep each chord within a
  // fifth of a pixel of it.
  const double flattest = std::max(half_across, half_along) * std::max(half_across, half_along) /
                              std::max(std::min(half_across, half_along), 0.5) +
                          radius;
  const int count = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi / std::sqrt(1.6 / flattest))), 16, 256);
  ScopedWorkAllowance::SpendOnOutlinePoints(static_cast<size_t>(count));
  std::vector<DoublePoint> points(count);
  for (int i = 0; i < count; ++i) {
    const double turn = 2 * std::numbers::pi * i / count, cos = std::cos(turn), sin = std::sin(turn);
    const double facing = std::hypot(half_across * cos, half_along * sin);
    const double x = facing > 0 ? half_across * half_across * cos / facing : 0;
    const double y = facing > 0 ? half_along * half_along * sin / facing : 0;
    points[i] = {centre.x + x + radius * cos, centre.y + y + radius * sin};
  }
  return points;
}

std::optional<PictureElement> MakeEllipseElement(HDC dc, const MetafileRecord& record, DevicePixel pixel,
                                                 BoxFraming& framing) {
  const IntRect rect = RectAt(record, 0);
  std::optional<PictureElement> box = MakeFramedBox(dc, ElementType::Ellipse, rect, framing);
  if (!box || !framing.covered) return box;
  // Where a pen kept inside the frame moves its sides past each other, GDI strokes no outline of the frame between
  // them: it paints nearly the rounded box of the frame grown by the pen.
  const IntRect mapped = MapCutBox(dc, rect);
  if (2 * int64_t{framing.inset} > std::min(mapped.Width(), mapped.Height())) {
    BoxData& grown = *box->As<BoxData>();
    grown.corner_radius = std::min(grown.rect.Width(), grown.rect.Height());
    box->type = ElementType::RoundedRectangle;
    return box;
  }
  // Decided on the pixels where GDI shows the picture, from the frame before it was grown by the pen.
  const int32_t before = framing.pen / 2, after = framing.pen - before;
  const IntRect grown = box->As<BoxData>()->rect.Translated(box->position);
  const auto px = [](int32_t length, double size) { return RoundToInt32(WholePixels(length, size)); };
  const int32_t left = px(grown.left + before, pixel.width), right = px(grown.right - after, pixel.width);
  const int32_t top = px(grown.top + before, pixel.height), bottom = px(grown.bottom - after, pixel.height);
  const std::vector<DoublePoint> outline =
      CoveredOutline({1.0 * left, 1.0 * top}, std::max(right - left, 1), std::max(bottom - top, 1),
                     std::max(px(framing.pen, pixel.width), 1));
  PictureElement element(ElementType::Polygon);
  std::vector<IntPoint>& points = element.As<PathData>()->points;
  points.reserve(outline.size());
  for (const DoublePoint point : outline) {
    points.push_back({RoundToInt32(point.x * pixel.width), RoundToInt32(point.y * pixel.height)});
  }
  return element;
}

IntRect FrameInside(const IntRect& rect, int32_t inset) {
  return IntRect{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset}.Normalized();
}

std::optional<PictureElement> MakeFramedRectElement(HDC dc, const MetafileRecord& record, BoxFraming& framing) {
  std::optional<PictureElement> box = MakeFramedBox(dc, ElementType::Rectangle, RectAt(record, 0), framing);
  if (!box || !framing.covered) return box;
  box->As<BoxData>()->corner_radius = framing.pen;
  box->type = ElementType::RoundedRectangle;
  return box;
}

std::optional<PictureElement> MakeRoundedRectElement(HDC dc, const MetafileRecord& record, BoxFraming& framing) {
  IntSize corner = LPtoDPSize(dc, {record[1], record[0]});
  // GDI keeps the corners' size.
  std::optional<PictureElement> box = MakeFramedBox(dc, ElementType::RoundedRectangle, RectAt(record, 2), framing);
  if (!box) return std::nullopt;
  if (framing.covered) {
    corner.width = SaturateToInt32(int64_t{corner.width} + framing.pen);
    corner.height = SaturateToInt32(int64_t{corner.height} + framing.pen);
  }
  if (corner.width == corner.height) {
    // The rectangle's geometry takes it for the width of the ellipse in each corner, as GDI does.
    box->As<BoxData>()->corner_radius = corner.width;
    return box;
  }
  // That geometry has round corners only.
  PictureElement element(ElementType::ClosedBezier);
  AppendRoundRectBeziers(element.As<PathData>()->points, box->As<BoxData>()->rect.Translated(box->position),
                         corner.width, corner.height);
  return element;
}

PictureElement MakeArcElement(HDC dc, ElementType type, const MetafileRecord& record, DevicePixel pixel,
                              BoxFraming& framing) {
  const IntRect rect = RectAt(record, 4), mapped = MapToDevice(dc, rect);
  // GDI takes an end at the centre to lie on the x axis, where the arc's geometry would take no angle from it: one
  // beyond the ellipse by its width, so that the ray stays on the axis however the centre is rounded.
  const auto end_at = [&](size_t at) {
    const IntPoint point = PointAt(record, at);
    const IntPoint on_device = MapToDevice(dc, point);
    if (2 * point.x != rect.left + rect.right || 2 * point.y != rect.top + rect.bottom) return on_device;
    return IntPoint{SaturateToInt32(int64_t{mapped.right} + mapped.Width()), on_device.y};
  };
  ArcData arc{.start = end_at(2), .end = end_at(0), .rect = FrameInside(mapped, framing.inset)};
  const std::optional<int32_t> band_pen = framing.inset > 0 ? TurnedFramePen(mapped, framing.pen, pixel) : std::nullopt;
  framing.covered = band_pen.has_value();
  if (framing.covered) return MakeTurnedFrameBand(mapped, arc, *band_pen);
  const PixelMapping mapping(dc);
  const IntRect box = BoxOnPixels(mapping, record, pixel);
  const int32_t pen_pixels = framing.inset > 0 ? std::max(RoundToInt32(WholePixels(framing.pen, pixel.width)), 1) : 1;
  const IntRect frame = FrameOnPixels(box, pen_pixels);
  // Kept inside, the pen moves the frame in by whole pixels, unevenly for an even pen; the arc follows GDI's frame, as
  // far as the far box holds it.
  const auto within = [&](int32_t x, int32_t y) { return WithinFarBox({x * pixel.width, y * pixel.height}); };
  const bool on_frame = framing.inset > 0 && within(frame.left, frame.top) && within(frame.right, frame.bottom);
  if (on_frame) arc.rect = FrameOfDevice(frame, pixel);
  // The arc's geometry takes ends that meet for the whole ellipse.
  if (!AimAtOutlinePixels(mapping, record, pixel, frame, on_frame, arc) && SweepsNoPixel(arc, pixel)) {
    arc.end = arc.start;
  }
  PictureElement element(type);
  element.data = arc;
  return element;
}

std::optional<PictureElement> MakePolyElement(HDC dc, ElementType type, const MetafileRecord& record) {
  return MakePath(dc, type, record, 1, record[0]);
}

std::optional<PictureElement> MakeRingElement(HDC dc, const MetafileRecord& record) {
  PictureElement element(ElementType::ClosedCompound);
  ElementList& polygons = element.As<CompoundData>()->children;
  size_t at = 1 + size_t{record.Word(0)};
  for (size_t i = 1; i <= record.Word(0) && at < record.size(); at += 2 * size_t{record.Word(i++)}) {
    if (auto polygon = MakePath(dc, ElementType::Polygon, record, at, record[i]))
      polygons.push_back(*std::move(polygon));
  }
  if (polygons.empty()) return std::nullopt;
  return element;
}

}  // namespace vrt
