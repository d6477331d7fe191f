// The wide pens that a GDI pen of their width draws alike, which a metafile records as such pens.
#pragma once

#include <cstdint>

#include "geometry/transform.h"
#include "render/shapes/shape_list.h"
#include "styles/attributes/fill_pen.h"

namespace vrt {

// A round nib of one colour with round ends, painted over the fill, strokes as a GDI pen of its width does. Recorded
// as one, it grows with the size the metafile is played at and never draws thinner than a pixel, where outlines of
// the stroke would snap to the metafile's units or vanish between pixels. Its dashes are the engine's.
bool IsGdiGeometricPen(const CFillPen& pen);

// GDI's pens join round. A mitred pen of `width` units of the device is left to GDI only on upright rectangles, where
// a picture's own rectangle plays as GDI frames it, and where the mitre would reach less than a unit further; the
// engine strokes it elsewhere.
bool GdiJoinsAsTheEngine(const CFillPen& pen, int32_t width, const ShapeList& shapes);

// The nib's width across, mapped by `nib_matrix` when there is one, in units of the device and at least one.
int32_t GdiPenWidth(const CFillPen& pen, const Transform* nib_matrix);

}  // namespace vrt
