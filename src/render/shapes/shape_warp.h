// Carries shapes through envelope warps and transform entries.
//
// A cubic warp bends straight lines, so `flatten` first turns the shape into a fine polygon. Without it a cubic warp
// moves only the points that the shape already has.
#pragma once

#include "geometry/warp.h"
#include "render/shapes/shape_list.h"
#include "render/shapes/transform_stack.h"

namespace vrt {

// A record without control points applies only the matrix.
void WarpShapeWithRecord(const WarpRecord& record, ShapeRecord& shape, const Transform& matrix, bool flatten);
// Through every record, the first one first (unlike WarpPoints); only that one is given `flatten`.
void WarpShape(const WarpArray& warps, ShapeRecord& shape, const Transform& matrix, bool flatten);

// The entry's matrix, then its warps.
void MapShapeThroughEntry(ShapeRecord& shape, const TransformEntry& entry, bool flatten);
// With `refit`, shapes that went through warps are fitted with cubics afterwards.
void MapShapeListThroughEntry(ShapeList& shapes, const TransformEntry& entry, bool flatten, bool refit);

}  // namespace vrt
