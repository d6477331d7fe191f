// Splitting a polygon into runs of edges along which y only grows or only shrinks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point_buffer.h"

namespace vrt {

// Vertex indices. A chain runs forward from `first`, and wraps past the last vertex when `last` is smaller.
struct MonotoneChain {
  uint32_t first = 0;
  uint32_t last = 0;

  friend constexpr bool operator==(MonotoneChain, MonotoneChain) = default;
};

using MonotoneChainList = std::vector<MonotoneChain>;

// The chains of the closed polygon in outline order, each starting where the one before ends. Horizontal edges
// belong to the chain before them; a polygon that has no others has no chains.
MonotoneChainList FindMonotoneChains(PointSpan polygon);
// One list for each polygon.
std::vector<MonotoneChainList> FindPolygonMonotoneChains(std::span<const PointSpan> polygons);

}  // namespace vrt
