/*
 * Evaluates Bezier curves by repeated interpolation or from Bernstein weights, and places the
 * handles that make a cubic of a quadratic.
 */
#include "geometry/bezier.h"

#include "geometry/point_math.h"

namespace vrt {

IntPoint EvaluateBezierAt(CubicSpan cubic, CurveT1024 t) {
  const double u = static_cast<double>(t) / kCurveEnd;
  std::array<DoublePoint, 4> p;
  std::ranges::transform(cubic, p.begin(), ToDoublePoint);
  for (size_t level = 1; level <= 3; ++level) {
    // Going down from 3 reads p[j - 1] before this level overwrites it, so one array is enough.
    for (size_t j = 3; j >= level; --j) p[j] = p[j - 1] * (1 - u) + p[j] * u;
  }
  return TruncatePoint(p[3]);
}

DoublePoint EvaluateBezierDouble(PointSpan piece, double t) {
  const double s = 1 - t;
  DoublePoint sum = ToDoublePoint(piece.front()) * s;
  double power = 1;
  size_t binomial = 1;
  for (size_t i = 1; i + 1 < piece.size(); ++i) {
    power *= t;
    // Turns C(n, i - 1) into C(n, i) for n = size - 1; the division is exact, giving 3 and 3 for a
    // cubic.
    binomial = binomial * (piece.size() - i) / i;
    sum = (sum + ToDoublePoint(piece[i]) * (static_cast<double>(binomial) * power)) * s;
  }
  return sum + ToDoublePoint(piece.back()) * (power * t);
}

std::array<double, 4> BernsteinCubicWeights(double t) {
  const double s = 1 - t;
  return {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
}

IntPoint StepThirds(IntPoint from, IntPoint to, int thirds) {
  const auto step = [thirds](int64_t a, int64_t b) { return static_cast<int32_t>(a + thirds * (b - a) / 3); };
  return {step(from.x, to.x), step(from.y, to.y)};
}

Cubic ElevateQuadraticToCubic(IntPoint start, IntPoint control, IntPoint end) {
  // Each handle lies two thirds of the way from its end to the control point: start 0 and control
  // 9 give 6.
  return {start, StepThirds(control, start, 1), StepThirds(control, end, 1), end};
}

}  // namespace vrt
