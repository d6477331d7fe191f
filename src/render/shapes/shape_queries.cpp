// The bounds and the ends of a shape.
#include "geometry/curve_bounds.h"
#include "geometry/flatten.h"
#include "render/shapes/shape.h"

namespace vrt {
namespace {

// Kinds given by a rectangle answer with it directly, polygons and curves with a bounds function
// for their points. The cases that break fill `flattened` and are measured as plain points at the
// end.
IntRect GetShapeBounds(const ShapeRecord& shape) {
  PointBuffer flattened;
  switch (shape.kind) {
    case ShapeKind::Ellipse:
    case ShapeKind::Rectangle:
    case ShapeKind::RoundRect: return shape.rect;
    case ShapeKind::Polygon: return ComputePointBounds(shape.points);
    case ShapeKind::ParabolaSpline: return GetClosedSplineBounds(shape.points);
    case ShapeKind::Bezier:
      // Up to kCubicOrder points are flattened and measured as points instead.
      if (shape.points.size() > kCubicOrder) return GetPolyBezierBounds(shape.points);
      FlattenBezierPoints(flattened, shape.points, kCubicOrder);
      break;
    // The rectangle of an arc spans its whole ellipse, so the bounds come from the outline that is
    // really covered.
    case ShapeKind::Arc:
    case ShapeKind::Spline: AppendShapePolygon(shape, flattened, /*tolerance=*/1); break;
  }
  return ComputePointBounds(flattened);
}

}  // namespace

void ExtendBoundsByShape(const ShapeRecord& shape, IntRect& bounds) {
  bounds = UnionIntRect(bounds, GetShapeBounds(shape));
}

PathEnds GetShapePathEnds(const ShapeRecord& shape) {
  // A closed shape has no ends, whatever its kind; an ellipse has none even when it is not marked
  // closed.
  if (shape.closed) return kNoPathEnds;
  switch (shape.kind) {
    case ShapeKind::Arc: return GetArcEnds(shape.rect, shape.start, shape.end, shape.clockwise);
    case ShapeKind::Bezier: return GetBezierEnds(shape.points);
    case ShapeKind::Spline: return GetPolyBezierEnds(shape.points);
    case ShapeKind::Polygon: return GetPolylineEnds(shape.points);
    case ShapeKind::ParabolaSpline: return GetSplineEnds(shape.points);
    case ShapeKind::Rectangle: return GetRectEnds(shape.rect);
    case ShapeKind::RoundRect: return GetRoundRectEnds(shape.rect, shape.corner.width, shape.corner.height);
    case ShapeKind::Ellipse: break;
  }
  return kNoPathEnds;
}

}  // namespace vrt
