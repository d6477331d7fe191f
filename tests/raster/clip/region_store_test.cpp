/*
 * Checks the store's overlap query and its capacity on one store that starts with five records.
 * The query runs before the store is filled up.
 */
#include "raster/clip/region_store.h"

#include <gtest/gtest.h>

#include "support/geometry_printers.h"

namespace vrt {
namespace {

RegionStoreRecord Record(const IntRect& bounds) {
  const IntPoint corner = bounds.TopLeft();
  return {bounds, *StoredOutline::StorePolyline({&corner, 1}), std::nullopt};
}

TEST(RegionStore, FindsTheRecordsThatMeetABoxAndRefusesOneTooMany) {
  RegionStore store;
  for (const IntRect& bounds :
       {IntRect{5, 0, 9, 4}, IntRect{5, 10, 9, 14}, IntRect{3, 0, 4, 4}, IntRect{12, 0, 20, 4}, IntRect{0, 0, 2, 20}}) {
    ASSERT_TRUE(store.InsertRegionRecord(Record(bounds)));
  }
  std::vector<IntRect> found;
  for (const RegionStoreRecord* record : store.FindRegionRecords({4, 4, 11, 10})) found.push_back(record->bounds);
  // Edges count: {3, 0, 4, 4} meets the box only at (4, 4). The expected order is the reverse of
  // insertion.
  EXPECT_EQ(found, (std::vector<IntRect>{{3, 0, 4, 4}, {5, 10, 9, 14}, {5, 0, 9, 4}}));

  // Equal bounds still take a place apiece.
  for (size_t count = 5; count < kMaxPaintedRegions; ++count) ASSERT_TRUE(store.InsertRegionRecord(Record({})));
  EXPECT_FALSE(store.InsertRegionRecord(Record({})));
}

}  // namespace
}  // namespace vrt
