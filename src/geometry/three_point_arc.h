// Circular arcs given by their ends and a third point.
#pragma once

#include "geometry/point_buffer.h"
#include "geometry/rect.h"

namespace vrt {

struct ThreePointArc {
  IntPoint start;
  IntPoint end;
  IntPoint through;
  bool closed = false;    // A line back to the first point ends the outline.
  bool opposite = false;  // The rest of the circle: the arc that does not pass `through`.
  bool pie = false;       // A line to the centre follows the arc.
};

// Appends up to three cubics and the closing pieces. They run counter-clockwise on the screen, so they may begin at
// `end`. When no circle passes through the points, only `start` and `end` are appended.
void AppendArcThroughPoints(PointBuffer& out, const ThreePointArc& arc);

// The bounds of the whole circle, or of the three points when there is none.
IntRect GetArcThroughPointsBounds(IntPoint start, IntPoint end, IntPoint through);

}  // namespace vrt
