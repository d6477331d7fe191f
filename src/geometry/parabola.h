// Parabolas through three points, and the spline that blends neighbouring ones so as to pass through every point.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/bezier.h"
#include "geometry/point_merge.h"
#include "geometry/spline_end_mode.h"

namespace vrt {

// One coordinate of the parabola that is a at t = 0, b at 512 and c at 1024. Negative results come out one too high.
int32_t EvalParabolaCoord(CurveT1024 t, int32_t a, int32_t b, int32_t c);
IntPoint EvalParabolaFixed(std::span<const IntPoint, 3> points, CurveT1024 t);
IntPoint EvalParabolaFixed3(IntPoint p0, IntPoint p1, IntPoint p2, CurveT1024 t);

// One coordinate of the spline between q1 (t = 512) and q2 (t = 1024), truncated toward zero.
int32_t BlendParabolasAt(CurveT1024 t, int32_t q0, int32_t q1, int32_t q2, int32_t q3);

// Appends the spline through three or more points in equal parameter steps. With `skip_ends` it runs from the second
// point to the last but one.
void StepParabolicSpline(SteppingContext context, PointSpan points, bool skip_ends);
// The same with each end chosen by itself.
void StepParabolicSplineEnds(SteppingContext context, PointSpan points, SplineEndMode ends);

}  // namespace vrt
