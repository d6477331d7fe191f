/*
 * Finds, for a line of the device, which columns a quadrilateral covers there and which source
 * points they show. The constructor pairs each corner with a corner of the source and stores the
 * four edges with their upper ends first. `SpanAt` picks the edges that meet the line, has
 * `TraceLinePoints` find their pixels, and interpolates the source between the outermost two.
 * Nothing changes after construction, so lines can be asked for in any order.
 */
#include "raster/bitmaps/quad_scanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/checked.h"

namespace vrt {
namespace {

// Division truncates towards zero, which already rounds a negative quotient up; only a positive
// remainder adds one. So 7 / 4 gives 2 and -7 / 4 gives -1. The divisor must be positive.
int64_t DivideRoundingUp(int64_t dividend, int64_t divisor) { return dividend / divisor + (dividend % divisor > 0); }

}  // namespace

// `bottom` must be lower than `top`, since the height is a divisor, and `y` must not lie above
// `top`, since the product is unsigned. From (0, 0) to (10, 2) the rows get columns 0 to 2, 3 to 7
// and 8 to 10: no gap and no overlap. When the line runs to the left, `first` is the greater
// column.
TracedPoints TraceLinePoints(IntPoint top, IntPoint bottom, int32_t y) {
  const int64_t width = std::abs(int64_t{bottom.x} - top.x);
  const int64_t height = int64_t{bottom.y} - top.y;
  // The true line is `whole` + `rest` / `height` columns along; in this form nothing can overflow.
  const uint64_t product = static_cast<uint64_t>(width) * static_cast<uint64_t>(int64_t{y} - top.y);
  const auto whole = static_cast<int64_t>(product / height);
  const auto rest = static_cast<int64_t>(product % height);
  const auto column = [&](int64_t steps) {
    // The half row added at either end of a flat line would otherwise reach past its end points.
    steps = std::clamp<int64_t>(steps, 0, width);
    return static_cast<int32_t>(bottom.x < top.x ? top.x - steps : top.x + steps);
  };
  if (height >= width) {
    const int32_t nearest = column(whole + (2 * rest >= height));
    return {nearest, nearest};
  }
  // A flat line changes rows half a row above and below.
  return {column(whole + DivideRoundingUp(2 * rest - width, 2 * height)),
          column(whole + DivideRoundingUp(2 * rest + width, 2 * height) - 1)};
}

IntPoint QuadSpan::SourceAt(int64_t offset) const {
  const DoublePoint at = source + source_step * static_cast<double>(offset);
  // Adding a half and taking the floor rounds the same way on both sides of zero: 1.5 becomes 2
  // and -1.5 becomes -1.
  return {TruncateToInt32(std::floor(at.x + 0.5)), TruncateToInt32(std::floor(at.y + 0.5))};
}

QuadSpan QuadSpan::ClippedTo(int32_t low, int32_t high) const {
  const int32_t start = std::max(left, low);
  // The source point moves along with the left end, so the remaining pixels show what they showed
  // before. A span wholly outside the limits ends up with `right` less than `left`, which means
  // empty.
  return {start, std::min(right, high), source + source_step * (static_cast<double>(start) - left), source_step};
}

// Where an edge meets a line.
class QuadScanner::Crossing {
 public:
  Crossing(const Edge& edge, int32_t y) : edge_(&edge), y_(y) {
    const TracedPoints points = TraceLinePoints(edge.top.point, edge.bottom.point, y);
    columns_ = std::minmax(points.first, points.last);
  }

  // The least and the greatest.
  const std::pair<int32_t, int32_t>& columns() const { return columns_; }

  // The source point at `x`, which lies `side` (-1 or 1) of the middle of the edge's pixels on this line.
  DoublePoint SourceAt(int32_t x, int side) const {
    const auto& [top, bottom] = *edge_;
    const DoublePoint length = ToDoublePoint(bottom.point) - ToDoublePoint(top.point);
    const DoublePoint source_length = bottom.source - top.source;
    const DoublePoint middle = top.source + source_length * ((static_cast<double>(y_) - top.point.y) / length.y);
    if (x == top.point.x || x == bottom.point.x || length.x == 0) return middle;
    const double run = static_cast<double>(columns_.second) - columns_.first;
    // On a flat edge the ends of the run lie half a run from the middle. If columns 0 to 10 span
    // source 0 to 100 and the run is 3 to 7 around 50, the left end gets 50 - 100 * 4 / 20 = 30. A
    // steep edge has a run of 0 and stays at the middle.
    return middle + source_length * (side * run / (2 * length.x));
  }

 private:
  // A pointer rather than a reference, so that `SpanAt` can swap two crossings.
  const Edge* edge_;
  int32_t y_;
  std::pair<int32_t, int32_t> columns_;
};

QuadScanner::QuadScanner(const BitmapQuad& quad, const IntRect& source) {
  const DoubleRect from = ToDoubleRect(source);
  // The corners are listed in order around the outline, so that each one and its successor form an
  // edge.
  const Corner corners[] = {{quad[0], {from.left, from.top}},
                            {quad[3], {from.right, from.top}},
                            {quad[2], {from.right, from.bottom}},
                            {quad[1], {from.left, from.bottom}}};
  for (size_t i = 0; i < edges_.size(); ++i) {
    const Corner& start = corners[i];
    const Corner& end = corners[(i + 1) % edges_.size()];
    edges_[i] = start.point.y < end.point.y ? Edge{start, end} : Edge{end, start};
  }
}

std::optional<QuadSpan> QuadScanner::SpanAt(int32_t y) const {
  std::array<const Edge*, 4> active{};
  size_t count = 0;
  for (const Edge& edge : edges_) {
    // The lower end is excluded, so a corner where one edge ends and the next begins counts once.
    // Horizontal edges never match, which also keeps their height of 0 out of the divisions.
    if (y >= edge.top.point.y && y < edge.bottom.point.y) active[count++] = &edge;
  }
  if (count > 2) return std::nullopt;
  if (count < 2) return QuadSpan{};

  Crossing left(*active[0], y);
  Crossing right(*active[1], y);
  if (right.columns() < left.columns()) std::swap(left, right);

  // A flat left edge can reach further right than the right edge does, hence the maximum of both.
  QuadSpan span{left.columns().first, std::max(left.columns().second, right.columns().second)};
  span.source = left.SourceAt(span.left, -1);
  // A span of one pixel keeps a step of zero, as there is no distance to divide by.
  if (span.right > span.left) {
    span.source_step =
        (right.SourceAt(span.right, 1) - span.source) * (1 / (static_cast<double>(span.right) - span.left));
  }
  return span;
}

int32_t QuadScanner::FirstLineWithoutSpan(int32_t y) const {
  // An empty span is still a span here; only a line that meets more than two edges counts as
  // having none.
  if (!SpanAt(y)) return y;
  // Which edges meet a line changes only at a corner.
  int32_t first = INT32_MAX;
  for (const Edge& edge : edges_) {
    for (const Corner& corner : {edge.top, edge.bottom}) {
      if (corner.point.y > y && corner.point.y < first && !SpanAt(corner.point.y)) first = corner.point.y;
    }
  }
  return first;
}

}  // namespace vrt
