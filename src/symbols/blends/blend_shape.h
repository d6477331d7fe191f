// One end of a blend as a list of point paths, and how a symbol's outline becomes that list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "symbols/outlines/path_geometry.h"

namespace vrt {

// An outline that takes more than this many points to collect is not blended point by point.
inline constexpr size_t kMaxCollectedPoints = size_t{1} << 18;

struct BlendShape {
  // Each has two points or more, and a closed one ends on a repeat of its first point.
  std::vector<CPathGeometry> paths;
  bool compound_closed = true;  // for the compound that holds several paths
  size_t collected_points = 0;  // what collecting cost, even in vain; a point counts each time it is mapped
};

// The outline as `entry` places it, with the open members of a compound joined into one path. No paths when the
// outline is null, or any part of it has no path form.
BlendShape CollectBlendPaths(CGeometry* outline, const TransformEntry& entry);

// The same without forcing paths: a figure keeps its own kind while it is only moved or scaled along the axes, and is
// not joined to another. With `lines_to_curves`, every path that is mapped goes through LinesToCurves.
std::vector<RefPtr<CGeometry>> CollectBlendOutlines(CGeometry* outline, const TransformEntry& entry,
                                                    bool lines_to_curves);

// Makes one path begin elsewhere, and answers whether it did. Positions count from 1 through all paths: a closed one
// has a position for each distinct point, an open one for each end. That of a control point is ignored.
bool ApplyBlendStartPoint(BlendShape& shape, int32_t position);

// The one path, a line for a path of two points, or a compound of several. Null for none and for a line of no length.
RefPtr<CGeometry> GetResultGeometry(BlendShape shape);

// Gives every straight segment two control points, which lie on its ends.
void LinesToCurves(CPathGeometry& path);

// Appends the points from `first` up to, but without, `end`, each with its flag.
void AppendPathRange(CPathGeometry& to, const CPathGeometry& from, size_t first, size_t end);
inline void AppendPathPoint(CPathGeometry& path, IntPoint point, PathFlag flag) {
  path.InsertPathPoint(path.GetPathPointCount(), flag, point);
}

}  // namespace vrt
