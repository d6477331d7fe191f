// Arcs, chords and pies of an upright ellipse in Bezier form.
#pragma once

#include "geometry/point_buffer.h"
#include "geometry/rect.h"

namespace vrt {

struct EllipseArc {
  IntRect rect;  // Around the whole ellipse; need not be normalised.
  // Only their directions from the centre count. Equal points mean the whole ellipse.
  IntPoint start;
  IntPoint end;
  bool pie = false;        // A line to the centre follows the arc.
  bool closed = false;     // A line back to the first point ends the outline.
  bool clockwise = false;  // On the screen.
};

// Continues the buffer's chain: the arc's first point is appended only to an empty buffer. Two different ends on the
// same half axis leave no arc; that gives a straight piece between them or, for a pie or a closed arc, false.
[[nodiscard]] bool AppendEllipseArcBeziers(PointBuffer& out, const EllipseArc& arc);

}  // namespace vrt
