// The points of one Bezier piece.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "geometry/point_buffer.h"

namespace vrt {

// A curve parameter in 0..kCurveEnd.
using CurveT1024 = int32_t;
inline constexpr CurveT1024 kCurveMiddle = 512;
inline constexpr CurveT1024 kCurveEnd = 1024;

// The degree of a cubic, which shapes store as their order.
inline constexpr uint32_t kCubicOrder = 3;

// Start, two control points, end.
using Cubic = std::array<IntPoint, 4>;
using CubicSpan = std::span<const IntPoint, 4>;

// Coordinates are truncated toward zero.
IntPoint EvaluateBezierAt(CubicSpan cubic, CurveT1024 t);
// For a piece of any degree (two points or more), with t in 0..1.
DoublePoint EvaluateBezierDouble(PointSpan piece, double t);
// The weights of a cubic's four points at t in 0..1.
std::array<double, 4> BernsteinCubicWeights(double t);

// The point `thirds` thirds of the way from `from` to `to`; the distance moved is truncated toward zero.
IntPoint StepThirds(IntPoint from, IntPoint to, int thirds);
// The cubic that traces the quadratic with these three points.
Cubic ElevateQuadraticToCubic(IntPoint start, IntPoint control, IntPoint end);

// Calls `visit` with each piece of a chain. Pieces have degree + 1 points and share their ends; the last may be
// shorter. `degree` is not 0.
template <typename Visit>
void ForEachBezierPiece(PointSpan chain, size_t degree, Visit visit) {
  if (chain.size() == 1) visit(chain);
  for (size_t start = 0; start + 1 < chain.size(); start += degree) {
    visit(chain.subspan(start, std::min(degree + 1, chain.size() - start)));
  }
}

}  // namespace vrt
