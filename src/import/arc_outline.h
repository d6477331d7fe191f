// Where GDI starts and ends an arc, chord or pie on the pixels of its ellipse's outline, worked out in whole pixels as
// GDI rounds the box and the ends before it takes their rays.
#pragma once

#include <optional>

#include "geometry/point.h"
#include "geometry/rect.h"

namespace vrt {

// Directions upwards and to the right from the pixel that GDI measures rays from, the box's left plus half its width
// cut down and its top plus half its height, whose rays pick the outline's pixels that GDI picks for the ends given, as
// far as may be from the rays that pick the pixels beside them; along the same axis where an end lies on one, or at
// that pixel, which GDI takes for the x axis.
struct ArcRays {
  bool whole = false;  // both ends pick the same pixel, and GDI draws the whole ellipse; the directions are then none
  DoublePoint start, end;
};

// For an arc in the box of pixels whose right and bottom sides GDI leaves out, from the pixel `start` round to the
// pixel `end` counterclockwise. None where the box is less than two pixels across, or so large that its outline is
// not worth counting pixel by pixel.
std::optional<ArcRays> TakeArcRays(const IntRect& box, IntPoint start, IntPoint end);

}  // namespace vrt
