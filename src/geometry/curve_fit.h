// Replacing a polyline by a chain of cubics that follows it and keeps its corners.
#pragma once

#include <cstdint>

#include "geometry/point_buffer.h"

namespace vrt {

// Level 0 makes every leg a straight cubic; higher levels find fewer corners, and this one none.
inline constexpr uint32_t kSmoothestFitLevel = 20;

// The Bezier form of a curve that strays about `max_error` from the points at most; empty only for no points.
// Equal neighbours should be removed first, since they count as corners.
PointBuffer FitBeziersToPoints(PointSpan points, uint32_t level, int32_t max_error);
// The same after thinning the points with CreateReducedPointBuffer.
PointBuffer FitBeziersToPolyline(PointSpan points, int32_t reduction_tolerance, uint32_t level, int32_t max_error);

// Appends the four points of the one cubic that best follows two or more points.
void FitSingleCubic(PointBuffer& out, PointSpan points);

}  // namespace vrt
