// Outlines that repeat around a centre: regular polygons, stars and rotated copies.
//
// Each generator closes a buffer of three or more points by repeating the buffer's first point. Repeats lie at
// least a tenth of a degree apart, so of those beyond 3600, which all retrace the first, only one is made.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/point_buffer.h"

namespace vrt {

// `point` is the first vertex or, with `point_on_side`, the middle of a side. Fewer than three vertices or a radius
// of 0 give the line from the centre to the point.
void AppendRegularPolygon(PointBuffer& buffer, IntPoint centre, IntPoint point, int32_t vertices, bool point_on_side);

// `point` is the first tip. Degenerates as the polygon does.
void AppendStarPolygon(PointBuffer& buffer, IntPoint centre, IntPoint point, int32_t tips, int32_t inner_radius);

// The points that `repeats` copies of a motif of `motif_points` make around a centre, without the closing one; 0 for
// fewer than three copies.
size_t CountRepeatedPoints(size_t motif_points, int32_t repeats);

// The most points that AppendRotatedCopies makes.
inline constexpr size_t kMaxRotatedPoints = size_t{1} << 16;

// Every point is rebuilt from its rounded distance and angle, so even the first copy may differ from `source`. False,
// with nothing appended, for fewer than three copies, an empty source or too many points.
bool AppendRotatedCopies(PointBuffer& buffer, PointSpan source, IntPoint centre, int32_t copies);

}  // namespace vrt
