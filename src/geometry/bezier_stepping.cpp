#include "geometry/bezier_stepping.h"

#include <algorithm>
#include <cstdlib>

#include "geometry/distance.h"
#include "geometry/rounding.h"

namespace vrt {
namespace {

// Each row gives one coefficient, highest power first, from the control points.
constexpr int kCubicPowerBasis[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
constexpr int kQuadraticPowerBasis[3][3] = {{1, -2, 1}, {-2, 2, 0}, {1, 0, 0}};

constexpr int kMaxEvenSteps = 32;

}  // namespace

PowerBasisCurve SetupPowerBasis(PointSpan piece) {
  // The sums are whole numbers far below 2^53, so doubles hold them exactly.
  PowerBasisCurve curve{.degree = static_cast<int>(piece.size()) - 1, .coefficients = {}};
  for (size_t row = 0; row < piece.size(); ++row) {
    const int* weights = curve.degree == 2 ? kQuadraticPowerBasis[row] : kCubicPowerBasis[row];
    DoublePoint& sum = curve.coefficients[row];
    for (size_t i = 0; i < piece.size(); ++i) sum = sum + ToDoublePoint(piece[i]) * weights[i];
  }
  return curve;
}

IntPoint EvaluatePowerBasis(const PowerBasisCurve& curve, double t) {
  DoublePoint value = curve.coefficients[0];
  for (int k = 1; k <= curve.degree; ++k) value = curve.coefficients[k] + value * t;
  return {RoundToInt32(value.x), RoundToInt32(value.y)};
}

int ComputeStepCount(PointSpan piece) {
  int64_t along_x = 0;
  int64_t along_y = 0;
  for (size_t i = 1; i < piece.size(); ++i) {
    along_x += std::abs(int64_t{piece[i].x} - piece[i - 1].x);
    along_y += std::abs(int64_t{piece[i].y} - piece[i - 1].y);
  }
  int steps = 2;
  while (steps < kMaxEvenSteps && steps < std::max(along_x, along_y)) steps *= 2;
  return steps + 1;
}

int32_t ComputeFixedStep(PointSpan piece) { return kFixed16One / ComputeStepCount(piece); }

void ParametricStepBezier(SteppingContext context, PointSpan piece) {
  const PowerBasisCurve curve = SetupPowerBasis(piece);
  const double step = 1.0 / ComputeStepCount(piece);
  // Thirty-three steps add up to just under 1, which gives one more point, on or next to the end.
  for (double t = 0; t < 1; t += step) AppendSteppedPoint(context, EvaluatePowerBasis(curve, t));
}

void FlattenBezierByStepping(SteppingContext context, PointSpan piece) {
  ParametricStepBezier(context, piece);
  AppendSteppedPoint(context, piece.back());
}

}  // namespace vrt
