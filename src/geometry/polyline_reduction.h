// Thins long point chains before they go to a device or a scan converter.
#pragma once

#include <cstdint>

#include "geometry/point_buffer.h"

namespace vrt {

enum class ReduceMode {
  Vertices = 0,
  // For chains traced from pixels: also visits the points between the ends of short axis-parallel and diagonal legs.
  Lattice = 1,
};

// Drops the points that lie within `tolerance` half units of a straight leg. Keeps both ends, and never adds points.
void ReducePolyline(Polyline& points, ReduceMode mode, int32_t tolerance);
void ReducePolylineList(PolylineList& list, ReduceMode mode, int32_t tolerance);

// A copy thinned twice to half a unit and then, unless `tolerance` is 0, to that many whole units.
PointBuffer CreateReducedPointBuffer(PointSpan points, int32_t tolerance);

}  // namespace vrt
