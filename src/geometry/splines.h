// The two kinds of spline: B-splines, which follow their control polygon loosely, and blended parabolas, which pass
// through its points. The Bezier forms are linked by a straight piece to a chain that the buffer already holds.
// `points` must not lie inside the buffer.
#pragma once

#include <span>

#include "geometry/point_buffer.h"
#include "geometry/spline_end_mode.h"

namespace vrt {

// The uniform cubic B-spline from the first point to the last, in Bezier form.
void AppendBSplineBeziers(PointBuffer& out, PointSpan points);
// The same with floating ends. Fewer than three points are appended as they are.
void AppendSplineModeBeziers(PointBuffer& out, PointSpan points, SplineEndMode ends);
// The clamped cubic B-spline with n - 2 breakpoints for its n points; up to three points are appended as they are.
// False, with nothing appended, when breakpoints are missing or so many coincide that the curve is undefined.
[[nodiscard]] bool AppendNonUniformBSplineBeziers(PointBuffer& out, PointSpan points,
                                                  std::span<const double> breakpoints);

// The blended-parabola spline as a polyline; `raw` keeps every point instead of merging. With both ends kept, a
// control polygon that ends on its first point gives a curve without a corner there.
void AppendClosedSpline(PointBuffer& out, PointSpan points, bool raw, SplineEndMode ends);
// The same spline in Bezier form. With `closed`, an open one ends with a line to the buffer's first point.
void AppendClosedSplineBeziers(PointBuffer& out, PointSpan points, bool closed);

}  // namespace vrt
