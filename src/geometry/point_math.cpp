/*
 * Does point arithmetic with 32-bit results that wrap, saturate or truncate, depending on the
 * function. Saturated sums and weighted averages are formed in 64 bits before they are narrowed.
 * IntersectLines works in doubles on two Line values and returns to integers only in its last
 * step, through TruncatePoint.
 */
#include "geometry/point_math.h"

#include "base/checked.h"

namespace vrt {
namespace {

// x = origin.x when vertical, else y = slope * x + intercept.
struct Line {
  Line(IntPoint a, IntPoint b) : origin(ToDoublePoint(a)), vertical(a.x == b.x) {
    // A vertical line keeps slope 0, just like a horizontal one, so `vertical` has to be tested
    // before the slope means anything.
    if (!vertical) slope = (origin.y - b.y) / (origin.x - b.x);
    intercept = origin.y - origin.x * slope;
  }

  IntPoint AtX(double x) const { return TruncatePoint({x, x * slope + intercept}); }
  // Needs a slope other than 0.
  IntPoint AtY(double y) const { return TruncatePoint({(y - intercept) / slope, y}); }

  DoublePoint origin;
  bool vertical;
  double slope = 0;
  double intercept = 0;
};

}  // namespace

void ScalePoints(std::span<IntPoint> to, PointSpan from, int32_t sx, int32_t sy) {
  std::ranges::transform(from, to.begin(), [=](IntPoint p) { return IntPoint{p.x * sx, p.y * sy}; });
}

void OffsetPoints(std::span<IntPoint> to, PointSpan from, IntPoint offset) {
  std::ranges::transform(from, to.begin(), [=](IntPoint p) { return p + offset; });
}

IntPoint AddSaturated(IntPoint a, IntPoint b) {
  // Widening one operand first lets the sum pass the 32-bit range, so that there is something to
  // saturate.
  return {SaturateToInt32(int64_t{a.x} + b.x), SaturateToInt32(int64_t{a.y} + b.y)};
}

IntPoint SubtractSaturated(IntPoint a, IntPoint b) {
  return {SaturateToInt32(int64_t{a.x} - b.x), SaturateToInt32(int64_t{a.y} - b.y)};
}

IntPoint WeightedAverage(IntPoint a, int32_t a_weight, IntPoint b, int32_t b_weight) {
  const auto average = [=](int64_t u, int64_t v) {
    // The products are 64-bit, but the weights are added in 32 bits, so their sum must fit there.
    // 0 and 10 with weights 1 and 3 give 30 / 4 = 7.
    return static_cast<int32_t>((u * a_weight + v * b_weight) / (a_weight + b_weight));
  };
  return {average(a.x, b.x), average(a.y, b.y)};
}

IntPoint TruncatePoint(DoublePoint point) { return {TruncateToInt32(point.x), TruncateToInt32(point.y)}; }

std::optional<IntPoint> IntersectLines(IntPoint p0, IntPoint p1, IntPoint p2, IntPoint p3) {
  const Line first(p0, p1);
  const Line second(p2, p3);
  // Comparing the flags keeps a vertical and a horizontal line, both of slope 0, from passing as
  // parallel. Coincident lines give nothing either.
  if (first.vertical == second.vertical && first.slope == second.slope) return std::nullopt;
  // A line along an axis gives its coordinate exactly.
  if (first.vertical) return second.AtX(first.origin.x);
  if (second.vertical) return first.AtX(second.origin.x);
  // Neither line is vertical from here on and the slopes differ, so the other slope is not 0 and
  // AtY can divide by it.
  if (first.slope == 0) return second.AtY(first.origin.y);
  if (second.slope == 0) return first.AtY(second.origin.y);
  // Slopes 1 and -1 with intercepts 0 and 10 meet at x = 10 / 2 = 5.
  return first.AtX((second.intercept - first.intercept) / (first.slope - second.slope));
}

}  // namespace vrt
