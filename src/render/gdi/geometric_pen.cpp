/*
 * Judges from a pen's nib and fill, and from the shapes to be drawn, whether a GDI pen can stand
 * in for it, and works out that pen's width.
 */
#include "render/gdi/geometric_pen.h"

#include <algorithm>
#include <cmath>

#include "geometry/rounding.h"
#include "raster/stroke/dash_cursor.h"

namespace vrt {

bool IsGdiGeometricPen(const CFillPen& pen) {
  const PenNib& nib = pen.nib();
  // A height of 0 counts as equal to the width: {5, 0} and {5, 5} pass, {5, 3} does not.
  const bool round_nib = nib.size.height == 0 || nib.size.height == nib.size.width;
  const bool gdi_joins = nib.join == StrokeJoin::Round || nib.join == StrokeJoin::Miter;
  return round_nib && nib.cap == StrokeCap::Round && gdi_joins && !nib.behind_fill && pen.HasFill() &&
         pen.GetPenFill().type() == FillType::Solid;
}

// At width 4 a mitre's corner reaches 0.41 * 2 = 0.83 of a unit further; at 5 it would be 1.04.
bool GdiJoinsAsTheEngine(const CFillPen& pen, int32_t width, const ShapeList& shapes) {
  // The corner of a mitre reaches (sqrt 2 - 1) half widths beyond a round join's: less than a unit up to this width.
  constexpr int32_t kWidestUnseenMitre = 4;
  if (pen.nib().join == StrokeJoin::Round) return true;
  return width <= kWidestUnseenMitre && !DashCursor::HasPattern(pen.dash_index()) &&
         std::ranges::all_of(shapes, [](const ShapeRecord& shape) { return shape.kind == ShapeKind::Rectangle; });
}

// The absolute value keeps the width positive should the mapping swap left and right.
int32_t GdiPenWidth(const CFillPen& pen, const Transform* nib_matrix) {
  const IntSize nib = pen.nib().size;
  const DoubleRect upright{0, 0, 1.0 * nib.width, 1.0 * nib.height};
  const DoubleRect extent = nib_matrix ? TransformVectorRectD(*nib_matrix, upright) : upright;
  return std::max(RoundToInt32(std::abs(extent.right - extent.left)), 1);
}

}  // namespace vrt
