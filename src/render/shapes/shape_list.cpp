/*
 * Moves a shape list from its inline slot to a vector as it grows, and applies the operations on
 * one shape to whole lists. Operations on a mutable list work in place, while the conversion to
 * polylines flattens copies.
 */
#include "render/shapes/shape_list.h"

#include <algorithm>

#include "geometry/curve_fit.h"
#include "geometry/point_merge.h"

namespace vrt {

void ShapeList::push_back(ShapeRecord shape) {
  if (empty()) {
    single_ = std::move(shape);
    has_single_ = true;
    return;
  }
  // The second shape moves the first one into the vector, which then holds both in order.
  // `has_single_` must be cleared, since size() and data() go by it.
  if (has_single_) {
    many_.reserve(2);
    many_.push_back(std::move(single_));
    has_single_ = false;
  }
  many_.push_back(std::move(shape));
}

bool IsFillableShapeList(const ShapeList& shapes) {
  return shapes.size() > 1 || (!shapes.empty() && shapes.front().closed);
}

void ExtendBoundsByShapeList(const ShapeList& shapes, IntRect& bounds) {
  for (const ShapeRecord& shape : shapes) ExtendBoundsByShape(shape, bounds);
}

IntRect GetShapeListBounds(const ShapeList& shapes) {
  IntRect bounds = kEmptyIntRect;
  ExtendBoundsByShapeList(shapes, bounds);
  return bounds;
}

PathEnds GetShapeListPathEnds(const ShapeList& shapes) {
  const auto open = std::ranges::find(shapes, false, &ShapeRecord::closed);
  return open == shapes.end() ? kNoPathEnds : GetShapePathEnds(*open);
}

bool FlattenShapeList(ShapeList& shapes, bool stepping, bool raw) {
  for (ShapeRecord& shape : shapes) {
    // Shapes ahead of the failing one stay flattened.
    if (!FlattenShape(shape, stepping, raw)) return false;
  }
  return true;
}

bool ShapeListToPolylines(const ShapeList& shapes, PolylineList& out) {
  for (const ShapeRecord& shape : shapes) {
    if (shape.kind == ShapeKind::Polygon) {
      AppendPolylineCopy(out, shape.points);
      continue;
    }
    // The list is const, so a copy is flattened. On failure `out` keeps the outlines appended
    // before.
    ShapeRecord flattened = shape;
    if (!FlattenShape(flattened)) return false;
    AdoptPolyline(out, flattened.points);
  }
  return true;
}

void RefitShapeListAsBeziers(ShapeList& shapes, uint32_t level, int32_t max_error) {
  for (ShapeRecord& shape : shapes) {
    RemoveDuplicatePoints(shape.points);
    if (shape.points.empty()) continue;
    // Put back after SetBezierShape, so that refitting leaves it as it was.
    const bool new_figure = shape.new_figure;
    SetBezierShape(shape, FitBeziersToPoints(shape.points, level, max_error), shape.closed);
    shape.new_figure = new_figure;
  }
}

void TransformShapeList(ShapeList& shapes, const Transform& matrix) {
  for (ShapeRecord& shape : shapes) TransformShape(shape, matrix);
}

}  // namespace vrt
