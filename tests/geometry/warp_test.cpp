/*
 * Sends points through warp grids and checks the results against weights worked out by hand. A
 * record holds an area and a grid of control points over it: a point's place in the area selects a
 * patch and the weights of that patch's control points, whose blend is the result. Arrays chain
 * such records, and a matrix is applied after the last step. The closing tests cover editing
 * records and arrays.
 */
#include "geometry/warp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/geometry_printers.h"

namespace vrt {
namespace {

constexpr IntRect kArea{-300, 100, 900, 700};

// The expectation inside means this helper suits only grids that can be built; the refused size is
// tested directly.
WarpRecord Grid(WarpMode mode, uint32_t patches_x = 1, uint32_t patches_y = 1, const IntRect& area = kArea) {
  WarpRecord record;
  EXPECT_TRUE(InitWarpRecordGrid(record, area, patches_x, patches_y, mode));
  return record;
}

IntPoint Warped(const WarpArray& warps, IntPoint point, const Transform& matrix = {}) {
  WarpPoints(warps, {&point, 1}, matrix);
  return point;
}

TEST(Warps, RegularGridIsTheIdentityInsideAndClampsOutside) {
  for (const WarpMode mode : {WarpMode::Bilinear, WarpMode::Cubic}) {
    for (const uint32_t patches : {1, 2, 5}) {
      // The grids are 1 by 5, 2 by 4 and 5 by 1 patches, so a mix-up of the two counts is noticed.
      // The sampled points reach 100 units beyond the area on each side.
      const WarpArray warps{Grid(mode, patches, 6 - patches)};
      for (int32_t y = 0; y <= 800; y += 25) {
        for (int32_t x = -400; x <= 1000; x += 20) {
          const IntPoint warped = Warped(warps, {x, y});
          ASSERT_NEAR(warped.x, std::clamp(x, kArea.left, kArea.right), 2);
          ASSERT_NEAR(warped.y, std::clamp(y, kArea.top, kArea.bottom), 2);
        }
      }
    }
  }
}

TEST(Warps, MovedControlPointPullsByItsWeight) {
  WarpArray bilinear{Grid(WarpMode::Bilinear, 2, 1, {0, 0, 2048, 1024})};
  // Three columns and two rows make point 5 the bottom right corner. At a quarter across and half
  // down the second patch its weight is 1/4 * 1/2, so it pulls by 200. The point at x = 1000 lies
  // in the first patch and stays.
  bilinear[0].points[5].y += 1600;
  EXPECT_EQ(Warped(bilinear, {1024 + 256, 512}), (IntPoint{1280, 512 + 1600 / 4 / 2}));
  EXPECT_EQ(Warped(bilinear, {1000, 512}), (IntPoint{1000, 512}));

  WarpArray cubic{Grid(WarpMode::Cubic, 1, 1, {0, 0, 3072, 3072})};
  // Column 1, row 2 of 4 by 4 points. A quarter of the way along, the cubic weights are 27/64
  // across and 9/64 down, and a shift of 64 * 64 leaves the whole number 27 * 9 = 243.
  cubic[0].points[4 * 2 + 1].x += 64 * 64;
  EXPECT_EQ(Warped(cubic, {768, 768}), (IntPoint{768 + 27 * 9, 768}));
  EXPECT_EQ(Warped(cubic, {768, 768}, {0, 2, 1, 0, 5, 0}), (IntPoint{768 + 5, 2 * (768 + 27 * 9)}));
}

TEST(Warps, PointsGoThroughTheLastRecordFirst) {
  WarpArray warps(2, Grid(WarpMode::Bilinear, 1, 1, {0, 0, 1024, 1024}));
  // Only the control points move, not the area, so the record now maps its old area to the scaled
  // one. The point (1, 0) becomes (11, 0) in the last record and (22, 0) in the first; the other
  // order would give 12.
  TransformWarpControlPoints(warps[0], Transform::Scaling(2, 2));
  TransformWarpControlPoints(warps[1], Transform::Translation(10, 0));
  EXPECT_EQ(Warped(warps, {1, 0}), (IntPoint{22, 0}));
  EXPECT_EQ(Warped({}, {1, 0}, Transform::Scaling(3, 3)), (IntPoint{3, 0}));
  EXPECT_EQ(Warped(WarpArray(1), {1, 0}, Transform::Scaling(3, 3)), (IntPoint{3, 0}));
}

TEST(Warps, ExtremeAreas) {
  for (const WarpMode mode : {WarpMode::Bilinear, WarpMode::Cubic}) {
    const WarpArray whole{Grid(mode, 7, 7, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX})};
    for (const int32_t x : {INT32_MIN, -123456789, 2000000000, INT32_MAX}) {
      // The area's width does not fit in an int32_t. The tolerance is one 1024th of a patch.
      EXPECT_NEAR(Warped(whole, {x, x}).x, x, 4294967296.0 / 7 / 1024);
    }
    // An area without size offers no position to divide by, and the point lands on the area
    // itself.
    EXPECT_EQ(Warped({Grid(mode, 3, 3, {5, 5, 5, 5})}, {99, -99}), (IntPoint{5, 5}));
    WarpRecord huge;
    EXPECT_FALSE(InitWarpRecordGrid(huge, kArea, UINT32_MAX, UINT32_MAX, mode));
  }
}

TEST(Warps, EditingAGrid) {
  const WarpRecord regular = Grid(WarpMode::Cubic, 2, 1);
  WarpRecord record = regular;
  // Point 9 is column 2, row 1 of seven columns. A shift of 3 passes a tolerance of 3, so the
  // limit is included.
  record.points[9].y += 3;
  EXPECT_TRUE(IsWarpGridRegular(record, 3));
  EXPECT_FALSE(IsWarpGridRegular(record, 2));
  EXPECT_FALSE(WarpRecordsEqual(record, regular));

  MirrorWarpRecord(record, true, false);
  EXPECT_EQ(record.points.front(), (IntPoint{kArea.right, kArea.top}));
  // Setting the area lays out a regular grid anew, dropping both the shift and the mirroring: 60 *
  // 2 / 6 = 20 and 30 / 3 = 10.
  SetWarpRecordArea(record, {0, 0, 60, 30});
  EXPECT_EQ(record.points[9], (IntPoint{20, 10}));
  SetWarpRecordArea(record, kArea);
  EXPECT_TRUE(WarpRecordsEqual(record, regular));
  EXPECT_TRUE(WarpRecordsEqual({.patches_x = 4}, {}));
}

TEST(Warps, EditingAnArray) {
  WarpArray warps;
  EXPECT_FALSE(PopWarpRecord(warps));
  // Asking for record 7 does not create eight records, as the size of 2 further down shows.
  GetWarpRecord(warps, 7);
  GetWarpRecord(warps, 1);
  EXPECT_TRUE(IsWarpArrayEmpty(warps));
  SetLastWarpRecord(warps, Grid(WarpMode::Bilinear));
  GetWarpRecord(warps, 2);
  // Only empty records at the end go. The one before the grid stays, since removing it would shift
  // the grid's index.
  TrimEmptyWarpRecords(warps);
  EXPECT_EQ(warps.size(), 2u);
  EXPECT_FALSE(IsWarpArrayEmpty(warps));
  EXPECT_TRUE(PopWarpRecord(warps));
  EXPECT_TRUE(IsWarpArrayEmpty(warps));
}

}  // namespace
}  // namespace vrt
