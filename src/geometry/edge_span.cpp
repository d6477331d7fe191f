#include "geometry/edge_span.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"

namespace vrt {

EdgeRowSpan GetEdgeRowSpan(IntPoint from, IntPoint to, int32_t row, bool crossing_only) {
  const int32_t left = std::min(from.x, to.x);
  const int32_t right = std::max(from.x, to.x);
  if (from.y == to.y) return {left, right};

  // An edge that runs up is measured from its left end, and one that runs down from its right end.
  const bool up = to.y < from.y;
  const bool measured_from_start = up ? to.x > from.x : to.x < from.x;
  const double rows = std::abs(static_cast<double>(row) - (measured_from_start ? from.y : to.y));
  const double dx = static_cast<double>(right) - left;
  const double dy = std::abs(static_cast<double>(to.y) - from.y);

  // MulDivRound, for differences that may need 33 bits.
  const auto scale = [](double a, double b, double c) { return std::floor(a * b / c + 0.5); };
  const bool one_pixel = dy >= dx || crossing_only;
  const double low = one_pixel ? scale(rows, dx, dy) : scale(rows, dx + 1, dy + 1);
  const double high = one_pixel ? low : scale(rows + 1, dx + 1, dy + 1) - 1;
  if (up) return {TruncateToInt32(left + low), TruncateToInt32(left + high)};
  return {TruncateToInt32(right - high), TruncateToInt32(right - low)};
}

}  // namespace vrt
