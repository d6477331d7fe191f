// Flattening one Bezier piece by halving it again and again, and turning a piece of high degree into cubics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/bezier.h"
#include "geometry/point_buffer.h"

namespace vrt {

// The most points that one piece may have.
inline constexpr size_t kMaxBezierPiecePoints = 16;
inline constexpr int kMaxSubdivisionDepth = 16;

// Appends the start point, the ends of chords that stay within `tolerance` of the curve, and the end point once
// more. Returns the number of chords, as a measure of the work done.
size_t FlattenCubicAdaptive(PointBuffer& out, CubicSpan cubic, uint32_t tolerance);

// Appends the start point and the ends of equal parameter intervals, about as many as the square root of the piece's
// length but no more than 2^max_depth. Returns their number. `piece` has 2 to kMaxBezierPiecePoints points.
size_t FlattenBezierHighDegree(PointBuffer& out, PointSpan piece, int max_depth = kMaxSubdivisionDepth);

// Appends the twelve points of four cubics that follow the piece; its start point is not appended.
void ConvertBezierToCubics(PointBuffer& out, PointSpan piece);

}  // namespace vrt
