// Shapes that were drawn and kept, so that they hide later output.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "raster/clip/stored_outline.h"

namespace vrt {

inline constexpr size_t kMaxPaintedRegions = 65'279;

// The shape being drawn, or a painted region. That covers its edges and, inside them, everything or its hatch lines.
struct RegionStoreRecord {
  IntRect bounds;
  StoredOutline outline;
  std::optional<StoredOutline> hatch;
  bool interior_covered = true;
};

class RegionStore {
 public:
  // False when the store is full.
  bool InsertRegionRecord(RegionStoreRecord record);
  // The records that overlap `bounds`, by left edge. They live as long as the store.
  std::vector<RegionStoreRecord*> FindRegionRecords(const IntRect& bounds);

 private:
  std::multimap<int32_t, RegionStoreRecord> by_left_edge_;
};

}  // namespace vrt
