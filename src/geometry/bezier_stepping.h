// Flattening a quadratic or cubic piece by equal parameter steps: quick, and never more than 35 points.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/point_merge.h"

namespace vrt {

// A piece as a polynomial in t.
struct PowerBasisCurve {
  int degree = 3;
  std::array<DoublePoint, 4> coefficients;  // The first degree + 1, highest power first.
};

// `piece` has 3 or 4 points, here and below.
PowerBasisCurve SetupPowerBasis(PointSpan piece);
// Halves are rounded away from zero.
IntPoint EvaluatePowerBasis(const PowerBasisCurve& curve, double t);

// The number of parameter intervals: 3, 5, 9, 17 or 33, growing with the length of the control polygon.
int ComputeStepCount(PointSpan piece);
// One such interval in 16.16 fixed point.
int32_t ComputeFixedStep(PointSpan piece);

// Appends the point at the start of every interval.
void ParametricStepBezier(SteppingContext context, PointSpan piece);
// The same, followed by the end point.
void FlattenBezierByStepping(SteppingContext context, PointSpan piece);

}  // namespace vrt
