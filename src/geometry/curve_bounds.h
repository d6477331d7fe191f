// Bounds of cubic Beziers and parabola splines, from their extrema rather than by flattening.
#pragma once

#include <span>

#include "geometry/point_buffer.h"
#include "geometry/rect.h"

namespace vrt {

// Of a chain of 3k + 1 points; the empty rectangle for fewer than 4.
IntRect GetPolyBezierBounds(PointSpan points);
// Grows `bounds` by the cubic's start and extrema; `reverse` runs the curve from its other end.
void ExtendBoundsByBezierAxis(IntRect& bounds, std::span<const IntPoint, 4> cubic, bool reverse);

// Of the parabola spline through the points, which closes when the last equals the first.
IntRect GetClosedSplineBounds(PointSpan points);
IntRect GetParabolaPieceBounds(std::span<const IntPoint, 3> piece);
void ExtendBoundsByParabolaExtrema(IntRect& bounds, std::span<const IntPoint, 3> piece, bool reverse);

}  // namespace vrt
