/*
 * Turns an outline into horizontal spans by sweeping its edges from top to bottom, with one sample
 * row for each band. The outline is flattened and split into contours, and the edges that are not
 * level are sorted by their top. The sweep keeps the edges that meet the current row, sorts their
 * crossings and joins them in pairs. The region's band_height is only read here, so it must be set
 * and positive beforehand, or the sweep would not move on.
 */
#include "textengine/polygon_region.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/checked.h"

namespace vrt {
namespace {

// Edges that enclose nothing add no spans, so the limit on spans alone would not bound the work.
constexpr size_t kMaxCrossings = 8 * kTlMaxSpans;

using Points = std::span<const TlPathPoint>;

struct TlEdge {
  // The product is taken in double because two 33-bit differences can pass 64 bits. The cast drops
  // the fraction toward zero: with top 0, top_x 100, dx 10 and dy 4, row 3 gives 7.5 and so 107;
  // with dx -10 it gives 93.
  int32_t XAt(int64_t y) const {
    const double along = static_cast<double>(dx) * static_cast<double>(y - top) / static_cast<double>(dy);
    return SaturateToInt32(top_x + static_cast<int64_t>(along));
  }

  int64_t top, bottom;  // both included
  int64_t top_x;
  int64_t dx, dy;  // dy > 0
};

// The first y other than its own that the contour reaches from its first point.
std::optional<int32_t> NextDifferentY(Points contour) {
  const auto other = std::ranges::find_if(contour, [&](const TlPathPoint& point) { return point.y != contour[0].y; });
  return other == contour.end() ? std::nullopt : std::optional(other->y);
}

// Where y runs 0, 10, 20, the first edge ends at 9, so row 10 meets one edge. At a peak or a dip
// both edges keep the vertex, and its row meets two, which leaves the count even.
void AddContourEdges(Points contour, std::vector<TlEdge>& edges) {
  // The last edge has no point after it, so where the outline goes next is taken from the
  // contour's opening.
  std::optional<int32_t> opening_y = NextDifferentY(contour);
  for (size_t i = 0; i + 1 < contour.size(); ++i) {
    const TlPathPoint &from = contour[i], &to = contour[i + 1];
    if (i > 0 && from.type == FixedPointType::ContourStart) opening_y = NextDifferentY(contour.subspan(i));
    // A level edge adds no crossing; NextDifferentY looks past it to find where the outline goes
    // on.
    if (from.y == to.y) continue;
    const bool down = to.y > from.y;
    const TlPathPoint &upper = down ? from : to, &lower = down ? to : from;
    TlEdge edge{upper.y, lower.y, upper.x, int64_t{lower.x} - upper.x, int64_t{lower.y} - upper.y};

    // A vertex that the outline passes straight through belongs to the next edge alone.
    const int32_t next_y = NextDifferentY(contour.subspan(i + 1)).value_or(opening_y.value_or(to.y));
    if (down && next_y > to.y) --edge.bottom;
    if (!down && next_y < to.y) ++edge.top;
    edges.push_back(edge);
  }
}

std::vector<TlEdge> EdgesByTop(Points points) {
  std::vector<TlEdge> edges;
  for (size_t start = 0, i = 0; i < points.size(); ++i) {
    if (points[i].type != FixedPointType::ContourEnd && i + 1 < points.size()) continue;
    AddContourEdges(points.subspan(start, i + 1 - start), edges);
    start = i + 1;
  }
  std::ranges::sort(edges, {}, &TlEdge::top);
  return edges;
}

TlStatus TlEmitBandSpans(TlSpanRegion& region, std::span<const int32_t> crossings, int32_t y) {
  for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
    // Pairs that touch become one span: crossings 2, 5, 5, 9 give a single span from 2 to 9.
    const int32_t left = crossings[i];
    while (i + 3 < crossings.size() && crossings[i + 2] == crossings[i + 1]) i += 2;
    if (const TlStatus status = TlAddSpan(region, left, crossings[i + 1], y); status != TlStatus::Ok) return status;
  }
  return crossings.size() % 2 == 0 ? TlStatus::Ok : TlStatus::NotFound;
}

TlStatus ScanEdges(TlSpanRegion& region, const std::vector<TlEdge>& edges, int64_t last_y) {
  std::vector<TlEdge> active;
  std::vector<int32_t> crossings;
  size_t crossing_count = 0;
  auto waiting = edges.begin();
  for (int64_t y = 0; waiting != edges.end() || !active.empty(); y += region.band_height) {
    // With no edge active, the sweep jumps over the empty rows to the next edge's top.
    if (active.empty()) y = TlSnapToBand(waiting->top, region.band_height, TlSnap::Up);
    if (y > last_y) break;
    for (; waiting != edges.end() && waiting->top <= y; ++waiting) active.push_back(*waiting);
    // Dropping comes after adding, so an edge that lies wholly between two rows is gone before it
    // is counted.
    std::erase_if(active, [y](const TlEdge& edge) { return edge.bottom < y; });

    crossing_count += active.size();
    if (crossing_count > kMaxCrossings) return TlStatus::NoMemory;
    crossings.clear();
    for (const TlEdge& edge : active) crossings.push_back(edge.XAt(y));
    std::ranges::sort(crossings);
    const TlStatus status = TlEmitBandSpans(region, crossings, static_cast<int32_t>(y));
    if (status != TlStatus::Ok) return status;
  }
  return TlStatus::Ok;
}

}  // namespace

TlStatus TlSpanRegionFromPolygon(TlSpanRegion& region, std::span<const TlPathPoint> polygon) {
  TlClearSpanRegion(region);
  const std::optional<FixedPath> flattened = FlattenFixedPath(polygon);
  // This may be a view into flattened, which must therefore live until the scan is over.
  const Points points = flattened ? Points(*flattened) : polygon.first(CountFixedPathPoints(polygon));
  if (points.size() < 2) return TlStatus::Ok;

  // The last point of a closed outline repeats an earlier one, so the bounds do without it.
  const Points corners = points.first(points.size() - 1);
  const auto [leftmost, rightmost] = std::ranges::minmax(corners, {}, &TlPathPoint::x);
  const auto [highest, lowest] = std::ranges::minmax(corners, {}, &TlPathPoint::y);
  region.bounds = TlRectFromEdges(leftmost.x, highest.y, rightmost.x, lowest.y);
  return ScanEdges(region, EdgesByTop(points), lowest.y);
}

TlStatus TlTurnedPolygonRegion(TlSpanRegion& region, std::span<const TlPathPoint> polygon, TlTextDirection direction,
                               int32_t frame_width) {
  FixedPath turned;
  // Each point keeps its type, since the split into contours depends on it.
  for (const TlPathPoint& point : polygon) {
    const TlPoint place = TlFrameToLinePoint({point.x, point.y}, direction, frame_width);
    turned.push_back({place.x, place.y, point.type});
  }
  return TlSpanRegionFromPolygon(region, turned);
}

}  // namespace vrt
