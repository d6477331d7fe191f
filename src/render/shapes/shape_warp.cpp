#include "render/shapes/shape_warp.h"

#include <utility>

#include "geometry/point_merge.h"

namespace vrt {
namespace {

constexpr uint32_t kRefitLevel = 10;
constexpr int32_t kRefitMaxError = 800;  // In drawing units.
// Subdividing multiplies points by up to 34, and a shape that has this many is fine enough as it is.
constexpr size_t kMaxSubdividedPoints = 16384;

// Unlike plain flattening, this also puts points along straight edges, which a cubic warp will bend.
bool SubdivideShape(ShapeRecord& shape) {
  if (shape.points.size() > kMaxSubdividedPoints) return false;
  if (!ShapeToBeziers(shape) || !FlattenShape(shape, /*stepping=*/true, /*raw=*/true)) return false;
  RemoveDuplicatePoints(shape.points);
  return true;
}

}  // namespace

void WarpShapeWithRecord(const WarpRecord& record, ShapeRecord& shape, const Transform& matrix, bool flatten) {
  if (record.points.empty()) return TransformShape(shape, matrix);
  if (record.mode == WarpMode::Bilinear || (flatten && !SubdivideShape(shape))) NormalizeShape(shape);
  WarpPointsWithRecord(record, shape.points, matrix);
}

void WarpShape(const WarpArray& warps, ShapeRecord& shape, const Transform& matrix, bool flatten) {
  if (warps.empty()) TransformShape(shape, matrix);
  for (const WarpRecord& record : warps) WarpShapeWithRecord(record, shape, matrix, std::exchange(flatten, false));
}

void MapShapeThroughEntry(ShapeRecord& shape, const TransformEntry& entry, bool flatten) {
  TransformShape(shape, entry.transform);
  if (entry.HasWarps()) WarpShape(entry.warps, shape, kIdentityTransform, flatten);
}

void MapShapeListThroughEntry(ShapeList& shapes, const TransformEntry& entry, bool flatten, bool refit) {
  for (ShapeRecord& shape : shapes) MapShapeThroughEntry(shape, entry, flatten);
  if (refit && entry.HasWarps()) RefitShapeListAsBeziers(shapes, kRefitLevel, kRefitMaxError);
}

}  // namespace vrt
