// Collects the shapes drawn during a region capture, and turns them into one outline for each sub-path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/flags.h"
#include "geometry/transform.h"
#include "render/shapes/shape_list.h"

namespace vrt {

enum class RegionFlag : uint32_t {
  Closed = 0x1,          // The first sub-path is closed, as all later ones are anyway.
  SeparateShapes = 0x2,  // Every closed shape gets a sub-path of its own.
  DeviceClipOnly = 0x4,  // Never clip to this region in software.
};
void EnableFlags(RegionFlag);

// What becomes of the region when its capture ends.
enum class RegionMode { Paint = 0, Clip = 1 };

enum class RegionForm { Polylines = 0, Beziers = 1 };

struct RegionConversion {
  RegionForm form = RegionForm::Polylines;
  bool apply_transforms = true;
  uint32_t tolerance = 1;  // of flattening
};

struct RegionShapeCopy {
  ShapeRecord shape;
  std::optional<Transform> transform;  // still to be applied to the shape
};

struct RegionSubPath {
  size_t parent = 0;
  uint32_t parent_nesting = 0;
  std::vector<RegionShapeCopy> shapes;
};

// `transform` may be null.
void AddShapeListToSubPath(RegionSubPath& sub_path, const ShapeList& shapes, const Transform* transform);

class RegionObject {
 public:
  // Opens the first sub-path, so the depth starts at 1.
  RegionObject(Flags<RegionFlag> flags, RegionMode mode);

  Flags<RegionFlag> flags() const { return flags_; }
  RegionMode mode() const { return mode_; }
  uint32_t depth() const { return depth_; }
  const std::vector<RegionSubPath>& sub_paths() const { return sub_paths_; }

  // Nests one level deeper: in a new sub-path with `force`, else in the current one.
  void BeginRegionPath(bool force);
  // Answers the depth that remains.
  uint32_t EndRegionPath();

  // Copies the shapes, each with `transform` unless that is null.
  void AddShapesToRegion(const ShapeList& shapes, const Transform* transform);
  // Maps every shape by its transform, and drops the transforms.
  void ApplyRegionTransforms();

  // Appends a polygon or a cubic Bezier for each sub-path that holds shapes; a degenerate one may have no points.
  // Stops with false at a shape that cannot be converted.
  bool RegionToPointShapes(ShapeList& out, const RegionConversion& conversion = {}) const;
  // The same, but only sub-paths made of Beziers alone take the Bezier form.
  bool RegionToPointShapesIfBezier(ShapeList& out, const RegionConversion& conversion) const;

 private:
  bool AppendSubPathShape(size_t index, const RegionConversion& conversion, ShapeList& out) const;

  Flags<RegionFlag> flags_;
  RegionMode mode_;
  uint32_t depth_ = 0;
  uint32_t nesting_ = 0;  // the begin calls that the current sub-path has absorbed
  size_t current_ = 0;
  std::vector<RegionSubPath> sub_paths_;
};

}  // namespace vrt
