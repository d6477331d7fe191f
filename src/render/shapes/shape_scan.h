// Shape lists as pixels: outlines walked in runs, areas cut into rectangles or simple polygons, and hit tests.
//
// Each flattens the shapes first, up to one that cannot be flattened, and answers false when the callback stopped it.
#pragma once

#include <cstdint>

#include "geometry/fill_rule.h"
#include "raster/scan/line_walker.h"
#include "raster/scan/polygon_sweeps.h"
#include "render/shapes/shape_list.h"

namespace vrt {

bool WalkShapeListRuns(const ShapeList& shapes, const RunCallback& callback, const WalkWindow& window = {});
bool ScanShapeListSpans(const ShapeList& shapes, const RectCallback& callback, const ScanOptions& options);
bool DecomposeShapeList(const ShapeList& shapes, const BandCallback& callback, const ScanOptions& options);

// Any other value hits nothing.
enum class ShapeHitMode : uint32_t { Bounds = 0, Area = 1, Outline = 2 };

// Whether the square that reaches `tolerance` from the point meets the shapes. All modes but Bounds flatten them in
// place.
bool HitTestShapeList(ShapeList& shapes, IntPoint point, ShapeHitMode mode, FillRule rule, int32_t tolerance);

}  // namespace vrt
