// Cuts point lists down to the coordinates that every GDI driver handles.
#pragma once

#include <cstddef>
#include <span>

#include "geometry/point_buffer.h"
#include "geometry/rect.h"
#include "render/device/safe_coordinates.h"

namespace vrt {

enum class OutlineClosure {
  Open,
  Closed,           // The result ends with its first point again.
  ClosedByDrawing,  // Cut like a closed outline, but the first point is not repeated.
};

// Appends the outline to `out` without repeated points and answers the number of points added, none for fewer than
// two. Whatever lies outside the box is led along its edges, so the picture inside the box stays the same.
size_t ClipPolygonToSafeBox(PointBuffer& out, PointSpan points, OutlineClosure closure);
// The same for any box, given inclusive.
size_t ClipPolygonToBox(PointBuffer& out, PointSpan points, OutlineClosure closure, const IntRect& box);
// The same for an outline that may reach further than 32 bits hold: it is cut in doubles, and only what lies in the
// box is rounded to pixels.
size_t ClipFarOutlineToBox(PointBuffer& out, std::span<const DoublePoint> points, OutlineClosure closure,
                           const IntRect& box);

}  // namespace vrt
