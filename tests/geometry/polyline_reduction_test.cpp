/*
 * Tests the thinning of polylines in two ways: by exact results for short lines, and by distance
 * for results that may differ in detail. The distance helper supplies the second kind, measuring
 * reduced points against the original line or original points against the reduced one. Only the
 * latter shows that no part of the shape was lost.
 */
#include "geometry/polyline_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/geometry_printers.h"

namespace vrt {
namespace {

// Projects the point onto each leg, clamps the foot to the leg's ends and keeps the smallest gap.
// With fewer than two points there is no leg and the result is infinite, which fails any upper
// limit.
double DistanceToPolyline(IntPoint point, const Polyline& line) {
  double nearest = INFINITY;
  for (size_t i = 1; i < line.size(); ++i) {
    const DoublePoint leg = ToDoublePoint(line[i] - line[i - 1]);
    const DoublePoint to_point = ToDoublePoint(point - line[i - 1]);
    const double along = (leg.x * to_point.x + leg.y * to_point.y) / (leg.x * leg.x + leg.y * leg.y);
    const DoublePoint gap = to_point - leg * std::clamp(along, 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(gap.x, gap.y));
  }
  return nearest;
}

TEST(PolylineReduction, KeepsEndsCornersAndReversals) {
  using enum ReduceMode;
  // Repeats and points within a straight run go, but the turn back from 10 to 4 stays although it
  // lies on the same line. Three equal points shrink to two, not one. At the corner (65536, 0) the
  // product of the legs is 65536 * 65536, which is 0 in 32 bits and would make the corner look
  // straight.
  const struct {
    ReduceMode mode;
    Polyline points, reduced;
  } cases[] = {
      {Vertices, {{0, 0}, {0, 0}, {5, 0}, {10, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
      {Vertices, {{0, 0}, {5, 0}, {10, 0}, {10, 9}}, {{0, 0}, {10, 0}, {10, 9}}},
      {Vertices, {{0, 0}, {10, 0}, {4, 0}}, {{0, 0}, {10, 0}, {4, 0}}},
      {Vertices, {{3, 3}, {3, 3}, {3, 3}}, {{3, 3}, {3, 3}}},
      // Products beyond 32 bits, and offsets beyond what 64 bits could multiply.
      {Vertices, {{0, 0}, {30000, 0}, {65536, 0}, {65536, 65536}}, {{0, 0}, {65536, 0}, {65536, 65536}}},
      {Vertices, {{INT32_MIN, 0}, {0, INT32_MAX}, {INT32_MAX, 0}}, {{INT32_MIN, 0}, {0, INT32_MAX}, {INT32_MAX, 0}}},
      // Sloped legs are jumped, not walked as diagonals.
      {Lattice, {{0, 0}, {10, 1}, {20, 2}}, {{0, 0}, {20, 2}}},
      {Lattice, {{0, 0}, {3, 3}, {6, 6}, {6, 40}}, {{0, 0}, {6, 6}, {6, 40}}},
  };
  for (const auto& c : cases) {
    Polyline points = c.points;
    ReducePolyline(points, c.mode, 1);
    EXPECT_EQ(points, c.reduced) << &c - cases;
  }
}

TEST(PolylineReduction, LatticeWalkMayStopInsideALegButNeverAddsPoints) {
  // The jog from y = 0 to y = 1 is smaller than the tolerance of 2, so points may go. Those left
  // must lie on the old line but need not be its vertices. A tolerance of 0 keeps all five.
  const Polyline step{{0, 0}, {8, 0}, {9, 1}, {14, 1}, {14, 30}};
  Polyline points = step;
  ReducePolyline(points, ReduceMode::Lattice, 2);
  EXPECT_LT(points.size(), step.size());
  for (const IntPoint point : points) EXPECT_LT(DistanceToPolyline(point, step), 1e-9);

  points = step;
  ReducePolyline(points, ReduceMode::Lattice, 0);
  EXPECT_EQ(points, step);
}

TEST(PolylineReduction, ThinsASpiralWithinItsTolerance) {
  Polyline spiral;
  // The angle reaches 10 radians, about 1.6 turns. Neighbouring turns are some 470 units apart, so
  // the nearest leg found below belongs to the right turn. Cutting to whole numbers roughens the
  // curve by up to a unit on each axis, which is why even tolerance 0 is allowed a distance of
  // 1.5.
  for (int i = 0; i < 3000; ++i) {
    const double radius = 300 + i / 4.0;
    spiral.push_back(
        {static_cast<int32_t>(radius * std::cos(i / 300.0)), static_cast<int32_t>(radius * std::sin(i / 300.0))});
  }
  const PointBuffer fine = CreateReducedPointBuffer(spiral, 0);
  const PointBuffer coarse = CreateReducedPointBuffer(spiral, 4);
  EXPECT_LT(fine.size(), spiral.size() / 4);
  EXPECT_LT(coarse.size(), fine.size() / 2);
  for (const IntPoint point : spiral) {
    ASSERT_LE(DistanceToPolyline(point, fine), 1.5);
    ASSERT_LE(DistanceToPolyline(point, coarse), 7.2);
  }
}

}  // namespace
}  // namespace vrt
