// Bezier chains, arcs, ellipses, rectangles and B-splines as polylines. Point arguments must not lie inside the
// buffer that is appended to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/ellipse_arc.h"
#include "geometry/point_buffer.h"
#include "geometry/rect.h"
#include "geometry/spline_end_mode.h"

namespace vrt {

struct FlattenOptions {
  bool stepping = false;   // Cubics are cut in equal parameter steps instead of adaptively.
  bool raw = false;        // No point is merged away; implies stepping.
  uint32_t tolerance = 1;  // How far an adaptive chord may stray from the curve.
};

// One piece can ask for tens of thousands of chords. Once a buffer has cost this many, further pieces get about 32.
inline constexpr size_t kMaxFineChords = size_t{1} << 18;

// Flattens a chain of pieces of `degree` (3 unless it is 1..10) that share their end points; the last piece may be
// shorter. A chain that ends on its first point leaves at least three points in the buffer.
void FlattenBezierPoints(PointBuffer& out, PointSpan points, uint32_t degree, const FlattenOptions& options = {});

// Arcs and ellipses more than 256 units across are always stepped. False where AppendEllipseArcBeziers is.
[[nodiscard]] bool AppendArcPoints(PointBuffer& out, const EllipseArc& arc, bool stepping = false);
void AppendEllipseInRect(PointBuffer& out, const IntRect& rect, bool stepping = false);
// The uniform B-spline.
void AppendSplinePoints(PointBuffer& out, PointSpan points, bool stepping, SplineEndMode ends);
// Five points from (left, top) by way of (left, bottom), with the rectangle taken as it is.
void AppendRectPoints(PointBuffer& out, const IntRect& rect);
// The corner size is that of the whole corner ellipse.
void AppendRoundRectPoints(PointBuffer& out, const IntRect& rect, int32_t corner_width, int32_t corner_height);

}  // namespace vrt
