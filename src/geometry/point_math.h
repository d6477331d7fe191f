// Small computations on points: scaling, moving, a quick length, and where two lines meet.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "geometry/point_buffer.h"

namespace vrt {

// `to` has room for all of `from` and may be the same array. The arithmetic wraps around at 32 bits.
void ScalePoints(std::span<IntPoint> to, PointSpan from, int32_t sx, int32_t sy);
void OffsetPoints(std::span<IntPoint> to, PointSpan from, IntPoint offset);

// Sums and differences that stop at the ends of the 32-bit range.
IntPoint AddSaturated(IntPoint a, IntPoint b);
IntPoint SubtractSaturated(IntPoint a, IntPoint b);

constexpr double Dot(DoublePoint a, DoublePoint b) { return a.x * b.x + a.y * b.y; }
// Positive when b turns clockwise from a on the screen.
constexpr double Cross(DoublePoint a, DoublePoint b) { return a.x * b.y - a.y * b.x; }

// Truncated toward zero. The weights are not negative, and not both 0.
IntPoint WeightedAverage(IntPoint a, int32_t a_weight, IntPoint b, int32_t b_weight);

// Toward zero, stopping at the ends of the 32-bit range.
IntPoint TruncatePoint(DoublePoint point);

// The length of a vector, at most a tenth too long, without a square root.
constexpr int64_t OctagonalLength(int64_t dx, int64_t dy) {
  dx = std::max(dx, -dx);
  dy = std::max(dy, -dy);
  const int64_t smaller = std::min(dx, dy);
  return std::max(dx, dy) + (smaller >> 1) - (smaller >> 4);
}

constexpr int64_t OctagonalDistance(IntPoint a, IntPoint b) {
  return OctagonalLength(int64_t{a.x} - b.x, int64_t{a.y} - b.y);
}

// Where the line through p0 and p1 meets the one through p2 and p3, truncated toward zero; nothing for parallel
// lines. Two equal points count as a vertical line.
std::optional<IntPoint> IntersectLines(IntPoint p0, IntPoint p1, IntPoint p2, IntPoint p3);

}  // namespace vrt
