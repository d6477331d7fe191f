// Making shapes. The other operations are in shape_conversion.cpp, shape_queries.cpp and shape_transform.cpp.
#include "render/shapes/shape.h"

#include <utility>

#include "geometry/radial_polygons.h"

namespace vrt {
namespace {

// Stored as the order of spline records, where other records default to kCubicOrder.
constexpr uint32_t kSplineOrder = 2;

}  // namespace

// Copies the points, so the span need only last for the call. The rectangle, corner and arc fields
// keep their defaults.
ShapeRecord InitShape(ShapeKind kind, PointSpan points, bool closed, uint32_t order, SplineEndMode spline_mode) {
  ShapeRecord shape;
  shape.points.assign(points.begin(), points.end());
  shape.kind = kind;
  shape.closed = closed;
  shape.order = order;
  shape.spline_mode = spline_mode;
  return shape;
}

ShapeRecord InitSplineShape(ShapeKind kind, PointSpan points, bool closed, SplineEndMode spline_mode) {
  return InitShape(kind, points, closed, kSplineOrder, spline_mode);
}

ShapeRecord InitArcShapeRecord(const IntRect& rect, IntPoint start, IntPoint end, bool closed, bool clockwise,
                               bool pie) {
  ShapeRecord shape = InitRectShape(ShapeKind::Arc, rect);
  shape.start = start;
  shape.end = end;
  // Overrides the true that InitRectShape has set, since an arc may be open.
  shape.closed = closed;
  shape.clockwise = clockwise;
  shape.pie = pie;
  return shape;
}

ShapeRecord InitRectShape(ShapeKind kind, const IntRect& rect) {
  ShapeRecord shape;
  shape.kind = kind;
  shape.closed = true;
  shape.rect = rect;
  return shape;
}

ShapeRecord InitRoundRectShape(const IntRect& rect, IntSize corner) {
  // A corner of 10 by 0 gives a Rectangle whose `corner` keeps its default, so the record compares
  // equal to one from InitRectShape with the same rectangle.
  const bool rounded = corner.width != 0 && corner.height != 0;
  ShapeRecord shape = InitRectShape(rounded ? ShapeKind::RoundRect : ShapeKind::Rectangle, rect);
  if (rounded) shape.corner = corner;
  return shape;
}

void SetArcShape(ShapeRecord& shape, const IntRect& rect, IntPoint start, IntPoint end, bool closed, bool clockwise,
                 bool pie) {
  shape = InitArcShapeRecord(rect, start, end, closed, clockwise, pie);
}

void SetBezierShape(ShapeRecord& shape, PointSpan points, bool closed, uint32_t order) {
  // The new record is complete before it is assigned, which is why `points` may view the old
  // record's buffer.
  shape = InitShape(ShapeKind::Bezier, points, closed, order);
}

void SetEllipseShape(ShapeRecord& shape, const IntRect& rect) { shape = InitRectShape(ShapeKind::Ellipse, rect); }

void SetPolygonShape(ShapeRecord& shape, PointSpan points, bool closed) {
  shape = InitShape(ShapeKind::Polygon, points, closed);
}

void SetRectShape(ShapeRecord& shape, const IntRect& rect) { shape = InitRectShape(ShapeKind::Rectangle, rect); }

void SetRoundRectShape(ShapeRecord& shape, const IntRect& rect, IntSize corner) {
  shape = InitRoundRectShape(rect, corner);
}

bool SetRotatedCopiesShape(ShapeRecord& shape, PointSpan source, IntPoint centre, int32_t copies, bool smooth) {
  // Built apart from `shape`, because `source` may view shape.points and has to stay intact while
  // the copies are appended. The record is replaced even when the result is false.
  ShapeRecord made = InitShape(smooth ? ShapeKind::ParabolaSpline : ShapeKind::Polygon, {}, /*closed=*/true);
  const bool succeeded = AppendRotatedCopies(made.points, source, centre, copies);
  shape = std::move(made);
  return succeeded;
}

void SetRegularPolygonShape(ShapeRecord& shape, IntPoint centre, IntPoint point, int32_t vertices, bool point_on_side) {
  // Resets the record first, as the append would otherwise add to the old points. The centre and
  // point are passed by value, so they survive the reset even when they come from the record.
  SetPolygonShape(shape, {}, /*closed=*/true);
  AppendRegularPolygon(shape.points, centre, point, vertices, point_on_side);
}

void SetStarShape(ShapeRecord& shape, IntPoint centre, IntPoint point, int32_t tips, int32_t inner_radius) {
  SetPolygonShape(shape, {}, /*closed=*/true);
  AppendStarPolygon(shape.points, centre, point, tips, inner_radius);
}

}  // namespace vrt
