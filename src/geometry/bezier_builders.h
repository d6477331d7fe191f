// Lines, rectangles and ellipses in Bezier form: 3k + 1 points for k cubics, each starting where the last one ended.
// Point arguments must not lie inside the buffer that is appended to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/bezier.h"
#include "geometry/point_buffer.h"
#include "geometry/rect.h"

namespace vrt {

// These continue the chain: a piece's first point is appended only to an empty buffer.
void AppendBezierPiece(PointBuffer& out, const Cubic& piece);
void AppendLineBezier(PointBuffer& out, IntPoint from, IntPoint to);
// A line from the buffer's last point; false when there is none.
bool AppendLineToPoint(PointBuffer& out, IntPoint to);
// Counter-clockwise on the screen between two neighbouring axis points of an ellipse.
void AppendQuarterEllipse(PointBuffer& out, IntPoint from, IntPoint to);

// Closed outlines, counter-clockwise on the screen. The rectangle need not be normalised.
void AppendRectBeziers(PointBuffer& out, const IntRect& rect);
void AppendEllipseBeziers(PointBuffer& out, const IntRect& rect);
// The corner size is that of the whole corner ellipse, twice the radii.
void AppendRoundRectBeziers(PointBuffer& out, const IntRect& rect, int32_t corner_width, int32_t corner_height);

// Starts a curve at `first`. A chain already in the buffer is linked to it by a piece that heads for `towards`.
void StartLinkedCurve(PointBuffer& out, IntPoint towards, IntPoint first);

// One straight piece for each leg, linked to what the buffer holds. Fewer than two points append nothing.
void AppendPolylineBeziers(PointBuffer& out, PointSpan points);

// Converts a chain of pieces of `piece_length` points (the degree plus one) to cubics. False, with nothing appended,
// for no points or a length outside 2..kMaxBezierPiecePoints.
[[nodiscard]] bool AppendBezierAsCubics(PointBuffer& out, PointSpan points, size_t piece_length);

}  // namespace vrt
