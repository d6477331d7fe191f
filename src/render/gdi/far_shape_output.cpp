#include "render/gdi/far_shape_output.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/handles.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_shape_output.h"
#include "render/gdi/safe_box.h"

namespace vrt {
namespace {

// How far a chord may stray from its arc, in pixels.
constexpr double kTolerance = 0.25;

// The nearest and farthest that a point of one rectangle lies from one of the other.
std::pair<double, double> DistancesBetween(const DoubleRect& a, const DoubleRect& b) {
  const double gap_x = std::max({0.0, a.left - b.right, b.left - a.right});
  const double gap_y = std::max({0.0, a.top - b.bottom, b.top - a.bottom});
  const double span_x = std::max(a.right - b.left, b.right - a.left);
  const double span_y = std::max(a.bottom - b.top, b.bottom - a.top);
  return {std::hypot(gap_x, gap_y), std::hypot(span_x, span_y)};
}

// The arc from `from` to `to`, which turns through a quarter at most, lies within the triangle of its ends and the
// point where their tangents meet: whether that may reach the box, or bear the edge of its stroke across the view.
bool NeedsFinePieces(DoublePoint centre, DoublePoint radii, double from, double to, const FineFlattening& fine) {
  const double half = (to - from) / 2;
  const DoublePoint corner = OnEllipse(centre, radii * (1 / std::cos(half)), from + half);
  const DoublePoint start = OnEllipse(centre, radii, from), end = OnEllipse(centre, radii, to);
  const auto [left, right] = std::minmax({start.x, end.x, corner.x});
  const auto [top, bottom] = std::minmax({start.y, end.y, corner.y});
  const DoubleRect hull{left, top, right, bottom};
  if (ToDoubleRect(fine.box).Overlaps(hull)) return true;
  if (fine.pen_reach <= 0) return false;
  // Within a pixel of the edge, for the pixels' centres.
  const auto [nearest, farthest] = DistancesBetween(hull, ToDoubleRect(fine.view));
  return nearest <= fine.pen_reach + 1 && farthest >= fine.pen_reach - 1;
}

void AppendArcPiece(FarOutline& out, DoublePoint centre, DoublePoint radii, double from, double to,
                    const FineFlattening& fine) {
  const double half = std::abs(to - from) / 2;
  const double sagitta = std::max(radii.x, radii.y) * 2 * std::pow(std::sin(half / 2), 2);
  // Halving the angle a few dozen times brings any arc that a device can hold within a pixel.
  if (half > 1e-12 && sagitta > kTolerance && NeedsFinePieces(centre, radii, from, to, fine)) {
    const double middle = (from + to) / 2;
    AppendArcPiece(out, centre, radii, from, middle, fine);
    AppendArcPiece(out, centre, radii, middle, to, fine);
    return;
  }
  out.push_back(OnEllipse(centre, radii, to));
}

struct Segment {
  DoublePoint from;
  DoublePoint to;
};

// The span of x over which the row at `y` lies within `radius` of the segment: the discs about its ends and the band
// along it. Empty where the first exceeds the second.
std::pair<double, double> RowWithinReach(const Segment& segment, double y, double radius) {
  double low = DBL_MAX, high = -DBL_MAX;
  const auto take = [&](double from, double to) {
    if (from > to) return;
    low = std::min(low, from);
    high = std::max(high, to);
  };
  for (const DoublePoint end : {segment.from, segment.to}) {
    const double down = y - end.y;
    if (std::abs(down) > radius) continue;
    const double half = std::sqrt(radius * radius - down * down);
    take(end.x - half, end.x + half);
  }
  const DoublePoint along = segment.to - segment.from;
  const double length = std::hypot(along.x, along.y);
  if (length == 0) return {low, high};
  const DoublePoint unit = along * (1 / length);
  // Where lowest <= slope * (x - from.x) + offset <= highest, within the band so far.
  double band_low = -DBL_MAX, band_high = DBL_MAX;
  const auto within = [&](double slope, double offset, double lowest, double highest) {
    if (slope == 0) {
      if (offset < lowest || offset > highest) band_low = DBL_MAX;
      return;
    }
    const auto [first, second] = std::minmax({(lowest - offset) / slope, (highest - offset) / slope});
    band_low = std::max(band_low, segment.from.x + first);
    band_high = std::min(band_high, segment.from.x + second);
  };
  const double down = y - segment.from.y;
  within(unit.x, down * unit.y, 0, length);
  within(-unit.y, down * unit.x, -radius, radius);
  take(band_low, band_high);
  return {low, high};
}

// The edges of the figures that come within `radius` of the box.
std::vector<Segment> SegmentsWithinReach(std::span<const FarOutline> figures, bool closed, double radius,
                                         const IntRect& box) {
  const DoubleRect reach{box.left - radius, box.top - radius, box.right + radius, box.bottom + radius};
  std::vector<Segment> close_by;
  for (const FarOutline& figure : figures) {
    const size_t edges = figure.size() < 2 ? 0 : closed && figure.size() > 2 ? figure.size() : figure.size() - 1;
    for (size_t i = 0; i < edges; ++i) {
      const Segment segment{figure[i], figure[(i + 1) % figure.size()]};
      const auto [left, right] = std::minmax(segment.from.x, segment.to.x);
      const auto [top, bottom] = std::minmax(segment.from.y, segment.to.y);
      if (reach.Overlaps(DoubleRect{left, top, right, bottom})) close_by.push_back(segment);
    }
  }
  return close_by;
}

double DistanceToSegment(DoublePoint point, const Segment& segment) {
  const DoublePoint along = segment.to - segment.from, from = point - segment.from;
  const double length = along.x * along.x + along.y * along.y;
  const double share = length > 0 ? std::clamp((from.x * along.x + from.y * along.y) / length, 0.0, 1.0) : 0;
  const DoublePoint apart = from - along * share;
  return std::hypot(apart.x, apart.y);
}

// Whether every pixel of the box lies within `radius` of one edge: the farthest pixel centres from an edge are among
// the box's corners.
bool CoversTheBox(std::span<const Segment> segments, double radius, const IntRect& box) {
  const DoublePoint corners[] = {{box.left + 0.5, box.top + 0.5},
                                 {box.right - 0.5, box.top + 0.5},
                                 {box.left + 0.5, box.bottom - 0.5},
                                 {box.right - 0.5, box.bottom - 0.5}};
  return std::ranges::any_of(segments, [&](const Segment& segment) {
    return std::ranges::all_of(corners,
                               [&](DoublePoint corner) { return DistanceToSegment(corner, segment) <= radius; });
  });
}

// Runs of pixels on a row, first and last included.
using Runs = std::vector<std::pair<int32_t, int32_t>>;

Runs RunsOnRow(std::span<const Segment> segments, int32_t row, double radius, const IntRect& view) {
  std::vector<std::pair<double, double>> spans;
  for (const Segment& segment : segments) {
    const auto [low, high] = RowWithinReach(segment, row + 0.5, radius);
    if (low <= high && high >= view.left && low <= view.right) spans.push_back({low, high});
  }
  std::ranges::sort(spans);
  Runs runs;
  for (const auto& [low, high] : spans) {
    // The pixels whose centres lie in the span.
    const int32_t first = std::max(view.left, static_cast<int32_t>(std::max(std::ceil(low - 0.5), -1.0 * INT32_MAX)));
    const int32_t last =
        std::min(view.right - 1, static_cast<int32_t>(std::min(std::floor(high - 0.5), 1.0 * INT32_MAX)));
    if (first > last) continue;
    if (!runs.empty() && first <= runs.back().second + 1) {
      runs.back().second = std::max(runs.back().second, last);
    } else {
      runs.push_back({first, last});
    }
  }
  return runs;
}

}  // namespace

size_t StrokeFarFigures(HDC dc, std::span<const FarOutline> figures, bool closed, double width, COLORREF colour,
                        const IntRect& view) {
  const double radius = width / 2;
  const std::vector<Segment> segments = SegmentsWithinReach(figures, closed, radius, view);
  if (segments.empty() || view.IsEmpty()) return 0;
  // Rows with the same runs make one rectangle for each run.
  PointBuffer corners;
  const auto add_band = [&](const Runs& runs, int32_t top, int32_t bottom) {
    for (const auto& [first, last] : runs) {
      corners.insert(corners.end(), {{first, top}, {last + 1, top}, {last + 1, bottom}, {first, bottom}});
    }
  };
  if (CoversTheBox(segments, radius, view)) {
    add_band({{view.left, view.right - 1}}, view.top, view.bottom);
  } else {
    if (!ScopedWorkAllowance::SpendOnFarStroke(static_cast<size_t>(view.Height()), segments.size())) return 0;
    Runs band;
    int32_t band_top = view.top;
    for (int32_t row = view.top; row < view.bottom; ++row) {
      Runs runs = RunsOnRow(segments, row, radius, view);
      if (runs == band) continue;
      add_band(band, band_top, row);
      band = std::move(runs);
      band_top = row;
    }
    add_band(band, band_top, view.bottom);
  }
  if (corners.empty()) return 0;
  const std::vector<INT> counts(corners.size() / 4, 4);
  // GDI strokes in the nearest colour that the device has; a brush would dither it.
  const UniqueBrush brush(CreateSolidBrush(GetNearestColor(dc, colour)));
  const ScopedSelection pen(dc, GetStockObject(NULL_PEN));
  const ScopedSelection fill(dc, brush.get());
  PolyPolygon(dc, AsGdiPoints(corners), counts.data(), static_cast<int>(counts.size()));
  return corners.size();
}

DoublePoint OnEllipse(DoublePoint centre, DoublePoint radii, double angle) {
  return {centre.x + radii.x * std::cos(angle), centre.y + radii.y * std::sin(angle)};
}

void AppendFarArc(FarOutline& out, DoublePoint centre, DoublePoint radii, double from, double to,
                  const FineFlattening& fine) {
  const int quarters = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / (std::numbers::pi / 2))));
  const double step = (to - from) / quarters;
  for (int i = 0; i < quarters; ++i) {
    AppendArcPiece(out, centre, radii, from + i * step, i + 1 == quarters ? to : from + (i + 1) * step, fine);
  }
}

size_t DrawFarFigures(HDC dc, std::span<const FarOutline> figures, bool closed, const IntRect& box) {
  PointBuffer cut;
  std::vector<INT> counts;
  const size_t fewest = closed ? 3 : 2;
  for (const FarOutline& figure : figures) {
    const size_t added = ClipFarOutlineToBox(cut, figure, closed ? OutlineClosure::Closed : OutlineClosure::Open, box);
    if (added >= fewest) {
      counts.push_back(static_cast<INT>(added));
    } else {
      cut.resize(cut.size() - added);
    }
  }
  if (counts.empty()) return 0;
  if (closed) {
    PolyPolygon(dc, AsGdiPoints(cut), counts.data(), static_cast<int>(counts.size()));
  } else {
    const std::vector<DWORD> lengths(counts.begin(), counts.end());
    PolyPolyline(dc, AsGdiPoints(cut), lengths.data(), static_cast<DWORD>(lengths.size()));
  }
  return cut.size();
}

}  // namespace vrt
