// Turns each kind of shape into Bezier form or into a polygon.
#include <utility>

#include "geometry/bezier_builders.h"
#include "geometry/ellipse_arc.h"
#include "geometry/flatten.h"
#include "geometry/splines.h"
#include "render/shapes/shape.h"

namespace vrt {
namespace {

EllipseArc ArcOf(const ShapeRecord& shape) {
  return {.rect = shape.rect,
          .start = shape.start,
          .end = shape.end,
          .pie = shape.pie,
          .closed = shape.closed,
          .clockwise = shape.clockwise};
}

// A straight cubic whose controls sit on its ends would stay straight under a warp, so they move to its thirds.
void SpreadCollapsedControls(PointBuffer& chain) {
  // Neighbouring pieces share a point, hence the step of 3: seven points are handled at i = 0 and
  // i = 3. An incomplete piece at the end is left as it is, and adding to i keeps a short chain
  // from wrapping the unsigned size.
  for (size_t i = 0; i + 3 < chain.size(); i += 3) {
    const IntPoint from = chain[i];
    const IntPoint to = chain[i + 3];
    IntPoint& first = chain[i + 1];
    IntPoint& second = chain[i + 2];
    // Matches both controls on one end, or each on the end next to it. From (0, 0) to (30, 0) with
    // both controls at (0, 0), they move to (10, 0) and (20, 0).
    if ((first == from && (second == to || second == from)) || (first == to && second == to)) {
      first = StepThirds(from, to, 1);
      second = StepThirds(from, to, 2);
    }
  }
}

// `ends` is a parameter because AppendShapePolygon does not use the record's own spline_mode. Of
// the known kinds only an arc can fail.
bool AppendFlattened(const ShapeRecord& shape, PointBuffer& out, const FlattenOptions& options, SplineEndMode ends) {
  switch (shape.kind) {
    case ShapeKind::Arc: return AppendArcPoints(out, ArcOf(shape), options.stepping);
    case ShapeKind::Bezier: FlattenBezierPoints(out, shape.points, shape.order, options); return true;
    case ShapeKind::Spline: AppendSplinePoints(out, shape.points, options.stepping, ends); return true;
    case ShapeKind::Ellipse: AppendEllipseInRect(out, shape.rect, options.stepping); return true;
    case ShapeKind::Polygon: AppendPoints(out, shape.points); return true;
    case ShapeKind::ParabolaSpline: AppendClosedSpline(out, shape.points, options.raw, ends); return true;
    case ShapeKind::Rectangle: AppendRectPoints(out, shape.rect); return true;
    case ShapeKind::RoundRect:
      AppendRoundRectPoints(out, shape.rect, shape.corner.width, shape.corner.height);
      return true;
  }
  // Reached only by a stored kind outside the enum, with nothing appended.
  return false;
}

}  // namespace

bool ShapeToBeziers(ShapeRecord& shape) {
  const bool is_bezier = shape.kind == ShapeKind::Bezier;
  if (is_bezier && shape.order <= kCubicOrder) {
    SpreadCollapsedControls(shape.points);
  } else {
    // A separate buffer, since the conversion reads shape.points and a failure must leave the
    // record whole.
    PointBuffer cubics;
    // A piece of order 5 has 6 points. Widening first keeps the largest order from wrapping to 0
    // where size_t has 64 bits.
    const bool converted = is_bezier ? AppendBezierAsCubics(cubics, shape.points, size_t{shape.order} + 1)
                                     : AppendShapeBeziers(shape, cubics);
    if (!converted) return false;
    shape.points = std::move(cubics);
  }
  // Changed last, as the conversion above still chooses by the old kind. Fields such as `rect`
  // keep their former values.
  shape.kind = ShapeKind::Bezier;
  shape.order = kCubicOrder;
  return true;
}

bool FlattenShape(ShapeRecord& shape, bool stepping, bool raw) {
  // A polygon is left untouched, so repeated points stay even when `raw` is false.
  if (shape.kind == ShapeKind::Polygon) return true;
  PointBuffer polygon;
  if (!AppendFlattened(shape, polygon, {.stepping = stepping, .raw = raw}, shape.spline_mode)) return false;
  shape.points = std::move(polygon);
  shape.kind = ShapeKind::Polygon;
  return true;
}

bool NormalizeShape(ShapeRecord& shape) {
  if (IsGivenByPoints(shape.kind)) return true;
  // An unknown kind also goes to ShapeToBeziers, which rejects it.
  return shape.kind == ShapeKind::Rectangle ? FlattenShape(shape) : ShapeToBeziers(shape);
}

// Unlike ShapeToBeziers, this leaves collapsed controls where they are, and it does not pass
// spline_mode on.
bool AppendShapeBeziers(const ShapeRecord& shape, PointBuffer& out) {
  switch (shape.kind) {
    case ShapeKind::Arc: return AppendEllipseArcBeziers(out, ArcOf(shape));
    case ShapeKind::Bezier: AppendPoints(out, shape.points); return true;
    case ShapeKind::Spline: AppendBSplineBeziers(out, shape.points); return true;
    case ShapeKind::Ellipse: AppendEllipseBeziers(out, shape.rect); return true;
    case ShapeKind::Polygon: AppendPolylineBeziers(out, shape.points); return true;
    case ShapeKind::ParabolaSpline: AppendClosedSplineBeziers(out, shape.points, shape.closed); return true;
    case ShapeKind::Rectangle: AppendRectBeziers(out, shape.rect); return true;
    case ShapeKind::RoundRect:
      AppendRoundRectBeziers(out, shape.rect, shape.corner.width, shape.corner.height);
      return true;
  }
  return false;
}

bool AppendShapePolygon(const ShapeRecord& shape, PointBuffer& out, uint32_t tolerance) {
  const FlattenOptions options{.tolerance = tolerance};
  // Of the kinds handled here, only a Bezier is given the tolerance.
  if (shape.kind != ShapeKind::Spline) return AppendFlattened(shape, out, options, SplineEndMode::BothKept);
  // AppendSplinePoints would not take the tolerance.
  PointBuffer cubics;
  AppendBSplineBeziers(cubics, shape.points);
  FlattenBezierPoints(out, cubics, kCubicOrder, options);
  return true;
}

}  // namespace vrt
