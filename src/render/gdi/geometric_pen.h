// The wide pens that a GDI pen of their width draws alike, which a metafile records as such pens.
#pragma once

#include <cstdint>

#include "geometry/transform.h"
#include "styles/attributes/fill_pen.h"

namespace vrt {

// A round nib of one colour with round ends and joins, painted over the fill, strokes as a GDI pen of its width
// does. Recorded as one, it grows with the size the metafile is played at and never draws thinner than a pixel, where
// outlines of the stroke would snap to the metafile's units or vanish between pixels. Its dashes are the engine's.
bool IsGdiGeometricPen(const CFillPen& pen);

// The nib's width across, mapped by `nib_matrix` when there is one, in units of the device and at least one.
int32_t GdiPenWidth(const CFillPen& pen, const Transform* nib_matrix);

}  // namespace vrt
