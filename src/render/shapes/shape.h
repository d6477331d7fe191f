// The render core's unit of geometry: one outline, given by points or by a rectangle. Only points are on the heap.
#pragma once

#include <cstdint>

#include "geometry/bezier.h"
#include "geometry/path_ends.h"
#include "geometry/point_buffer.h"
#include "geometry/rect.h"
#include "geometry/spline_end_mode.h"
#include "geometry/transform.h"

namespace vrt {

// A stored shape may hold any other value; operations leave such a shape alone and answer false.
enum class ShapeKind : uint16_t {
  Arc = 0,             // Arc, chord (closed) or pie of the ellipse inscribed in `rect`.
  Bezier = 1,          // Pieces of `order` + 1 points that share their ends.
  Spline = 2,          // B-spline of the control points.
  Ellipse = 3,         // Inscribed in `rect`.
  Polygon = 4,         // A polyline when open.
  ParabolaSpline = 5,  // Blended parabolas through the points.
  Rectangle = 6,
  RoundRect = 7,
};

// The other kinds are given by a rectangle.
constexpr bool IsGivenByPoints(ShapeKind kind) {
  return kind == ShapeKind::Bezier || kind == ShapeKind::Spline || kind == ShapeKind::Polygon ||
         kind == ShapeKind::ParabolaSpline;
}

struct ShapeRecord {
  PointBuffer points;
  ShapeKind kind = ShapeKind::Polygon;
  bool closed = false;      // Closed outlines are filled, open ones take line ends.
  bool pie = false;         // An arc that runs to the centre and back.
  bool clockwise = false;   // An arc that runs from `start` to `end` against GDI's default direction.
  bool new_figure = false;  // A glyph contour that begins a figure.
  uint16_t reserved = 0;    // Only carried by the stored forms.
  SplineEndMode spline_mode = SplineEndMode::BothKept;
  uint32_t order = kCubicOrder;  // The degree of a Bezier.
  IntRect rect;
  IntSize corner;  // The ellipse that rounds each corner of a RoundRect.
  IntPoint start;  // An arc's ends lie on the rays from the centre through these two points.
  IntPoint end;

  friend bool operator==(const ShapeRecord&, const ShapeRecord&) = default;
};

// --- Making shapes ---

ShapeRecord InitShape(ShapeKind kind, PointSpan points, bool closed, uint32_t order = kCubicOrder,
                      SplineEndMode spline_mode = SplineEndMode::BothKept);
ShapeRecord InitSplineShape(ShapeKind kind, PointSpan points, bool closed, SplineEndMode spline_mode);
ShapeRecord InitArcShapeRecord(const IntRect& rect, IntPoint start, IntPoint end, bool closed, bool clockwise,
                               bool pie);
// An Ellipse or a Rectangle.
ShapeRecord InitRectShape(ShapeKind kind, const IntRect& rect);
// A Rectangle when either side of the corner is 0.
ShapeRecord InitRoundRectShape(const IntRect& rect, IntSize corner);

// Each replaces the whole record; `points` and `source` may be the record's own.
void SetArcShape(ShapeRecord& shape, const IntRect& rect, IntPoint start, IntPoint end, bool closed, bool clockwise,
                 bool pie);
void SetBezierShape(ShapeRecord& shape, PointSpan points, bool closed, uint32_t order = kCubicOrder);
void SetEllipseShape(ShapeRecord& shape, const IntRect& rect);
void SetPolygonShape(ShapeRecord& shape, PointSpan points, bool closed);
void SetRectShape(ShapeRecord& shape, const IntRect& rect);
void SetRoundRectShape(ShapeRecord& shape, const IntRect& rect, IntSize corner);
// These take their points from geometry/radial_polygons.h; `smooth` makes a ParabolaSpline in place of a Polygon.
bool SetRotatedCopiesShape(ShapeRecord& shape, PointSpan source, IntPoint centre, int32_t copies, bool smooth);
void SetRegularPolygonShape(ShapeRecord& shape, IntPoint centre, IntPoint point, int32_t vertices, bool point_on_side);
void SetStarShape(ShapeRecord& shape, IntPoint centre, IntPoint point, int32_t tips, int32_t inner_radius);

// --- Conversions ---
// They fail, changing nothing, for an unknown kind, a Bezier whose order is too high, and a chord or pie with no sweep.

// In place, to a cubic Bezier.
bool ShapeToBeziers(ShapeRecord& shape);
// In place, to a Polygon. `stepping` flattens by parametric steps instead of adaptively; `raw` merges no points.
bool FlattenShape(ShapeRecord& shape, bool stepping = false, bool raw = false);
// In place, to a kind that is given by points: rectangles become polygons, arcs and the other round kinds Beziers.
bool NormalizeShape(ShapeRecord& shape);

// Appends the Bezier form; a Bezier's points go as they are, whatever its order.
bool AppendShapeBeziers(const ShapeRecord& shape, PointBuffer& out);
bool AppendShapePolygon(const ShapeRecord& shape, PointBuffer& out, uint32_t tolerance);

// --- Queries ---

void ExtendBoundsByShape(const ShapeRecord& shape, IntRect& bounds);
// kNoPathEnds for a closed shape, an ellipse and a shape that lacks its points.
PathEnds GetShapePathEnds(const ShapeRecord& shape);

// --- Mapping ---

// A rotation or shear first normalises the shape. An arc that shrinks to a unit or less may become a Polygon.
void TransformShape(ShapeRecord& shape, const Transform& matrix);
// Moves an arc's two points along their rays onto its ellipse.
void SnapArcEndsToEllipse(ShapeRecord& arc);

}  // namespace vrt
