/*
 * Keeps painted regions sorted by left edge, so that a search can stop at the first one starting
 * right of the box.
 */
#include "raster/clip/region_store.h"

#include <utility>

namespace vrt {

bool RegionStore::InsertRegionRecord(RegionStoreRecord record) {
  if (by_left_edge_.size() == kMaxPaintedRegions) return false;
  const int32_t left = record.bounds.left;
  // Among equal left edges the hint puts the newest record first.
  by_left_edge_.emplace_hint(by_left_edge_.lower_bound(left), left, std::move(record));
  return true;
}

std::vector<RegionStoreRecord*> RegionStore::FindRegionRecords(const IntRect& bounds) {
  std::vector<RegionStoreRecord*> found;
  for (auto& [left, record] : by_left_edge_) {
    if (left > bounds.right) break;
    if (record.bounds.Overlaps(bounds)) found.push_back(&record);
  }
  return found;
}

}  // namespace vrt
