/*
 * Walks once round each closed polygon and cuts it wherever y turns from growing to shrinking or
 * back. The walk starts at the first edge that is not horizontal, whose direction is the first one
 * to compare with. Each chain gets its end when the next one opens.
 */
#include "geometry/monotone_chains.h"

namespace vrt {
namespace {

// -1, 0 or 1 for the edge that leaves the vertex.
int EdgeYDirection(PointSpan polygon, size_t vertex) {
  const int32_t from = polygon[vertex].y;
  const int32_t to = polygon[vertex + 1 == polygon.size() ? 0 : vertex + 1].y;
  return (from > to) - (from < to);
}

}  // namespace

MonotoneChainList FindMonotoneChains(PointSpan polygon) {
  const size_t count = polygon.size();
  size_t first_sloped = 0;
  while (first_sloped < count && EdgeYDirection(polygon, first_sloped) == 0) ++first_sloped;
  if (first_sloped == count) return {};

  MonotoneChainList chains;
  int direction = EdgeYDirection(polygon, first_sloped);
  // One full turn that ends on the starting edge again, since a cut may lie there. For y values 0,
  // 4, 8 the chains are {2, 0} and {0, 2}, the second found only at i = 3.
  for (size_t i = first_sloped + 1; i <= first_sloped + count; ++i) {
    const auto vertex = static_cast<uint32_t>(i < count ? i : i - count);
    // A horizontal edge gives 0, which is never -direction, so it stays in the current chain.
    if (EdgeYDirection(polygon, vertex) != -direction) continue;
    direction = -direction;
    if (!chains.empty()) chains.back().last = vertex;
    // Ending at the first chain's start is right for the last chain; the others are corrected at
    // the next cut.
    chains.push_back({vertex, chains.empty() ? vertex : chains.front().first});
  }
  return chains;
}

std::vector<MonotoneChainList> FindPolygonMonotoneChains(std::span<const PointSpan> polygons) {
  std::vector<MonotoneChainList> lists;
  lists.reserve(polygons.size());
  for (const PointSpan polygon : polygons) lists.push_back(FindMonotoneChains(polygon));
  return lists;
}

}  // namespace vrt
