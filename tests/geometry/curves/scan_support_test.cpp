/*
 * Checks the helpers for rotating points and for scanning polygons and edges row by row. Rotation
 * is compared with the floating-point formula and then pinned where results round or overflow. The
 * chain and edge tests instead check properties that must hold for every input, such as each
 * polygon edge being used once and the rows of an edge sharing out its width.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "geometry/angles.h"
#include "geometry/edge_span.h"
#include "geometry/monotone_chains.h"
#include "geometry/rotation.h"
#include "support/geometry_printers.h"

namespace vrt::test {
namespace {

TEST(Rotation, MatchesTheGeneralFormulaAtAnyAspect) {
  const IntPoint centre{-300, 7000};
  // The last aspect is a ratio of 0.5 with terms close to the 32-bit limit. Together with the
  // large offset it exposes products that are too narrow, while the results themselves still fit.
  for (const RotationAspect aspect : {RotationAspect{1, 1}, {3, 2}, {1'000'000'000, 2'000'000'000}}) {
    for (const IntPoint offset : PointBuffer{{1000, -370}, {-500'000'000, 400'000'000}}) {
      for (AngleTenths angle = -3600; angle <= 7200; angle += 75) {
        const double ratio = static_cast<double>(aspect.numerator) / aspect.denominator;
        const double c = CosTenths(angle) / 16384.0;
        const double s = SinTenths(angle) / 16384.0;
        const IntPoint turned = RotatePointTenths(centre + offset, centre, angle, aspect) - centre;
        ASSERT_NEAR(turned.x, offset.x * c - offset.y * s / ratio, 1.25) << angle;
        ASSERT_NEAR(turned.y, offset.y * c + offset.x * s * ratio, 1.25) << angle;
      }
    }
  }
}

TEST(Rotation, RoundingWholeTurnsAndOverflow) {
  // An ideal quarter turn gives (20, -10); the pinned -11 is within the 1.25 allowed above. A
  // whole turn must return the point unchanged.
  EXPECT_EQ(RotatePointTenths({10, 20}, {}, 900), (IntPoint{20, -11}));
  EXPECT_EQ(RotatePointTenths({-10, 20}, {}, 3600), (IntPoint{-10, 20}));
  // Results beyond 32 bits stop at the limits instead of wrapping: x would be about 1.41 *
  // INT_MAX. A zero denominator likewise ends at a limit.
  EXPECT_EQ(RotatePointTenths({INT_MAX, INT_MAX}, {}, 450, {INT_MAX, INT_MAX}), (IntPoint{INT_MAX, 0}));
  EXPECT_EQ(RotatePointTenths({INT_MIN, 0}, {}, 900, {INT_MAX, 1}), (IntPoint{0, INT_MAX}));
  EXPECT_EQ(RotatePointTenths({5, 0}, {}, 900, {1, 0}), (IntPoint{0, INT_MIN}));
}

TEST(MonotoneChains, HorizontalEdgesStayWithTheChainBeforeThem) {
  // The chain from 3 to 1 passes the end of the array: the edge from 3 to 0 moves in y, and the
  // level edge from 0 to 1 stays with it. A polygon without any height has no chains.
  EXPECT_EQ(FindMonotoneChains(PointBuffer{{0, 0}, {9, 0}, {9, 9}, {0, 9}}), (MonotoneChainList{{3, 1}, {1, 3}}));
  EXPECT_TRUE(FindMonotoneChains(PointBuffer{{0, 4}, {9, 4}, {3, 4}}).empty());
  EXPECT_TRUE(FindMonotoneChains({}).empty());
}

TEST(MonotoneChains, GoOnceAroundAndAlternate) {
  std::mt19937 random(5);
  for (int round = 0; round < 500; ++round) {
    PointBuffer polygon(2 + random() % 12);
    // Only four different heights, so level edges and repeated heights are frequent.
    for (IntPoint& point : polygon) point.y = static_cast<int32_t>(random() % 4);
    const MonotoneChainList chains = FindMonotoneChains(polygon);
    size_t edges = 0;
    int previous_rise = 0;
    for (size_t c = 0; c < chains.size(); ++c) {
      ASSERT_EQ(chains[c].last, chains[(c + 1) % chains.size()].first);
      const int rise = polygon[chains[c].last].y - polygon[chains[c].first].y;
      // A chain must change height, and neighbours must go opposite ways. The product is zero only
      // for the first chain, which has no predecessor.
      ASSERT_TRUE(rise != 0 && rise * previous_rise <= 0);
      for (size_t i = chains[c].first; i != chains[c].last; i = (i + 1) % polygon.size(), ++edges) {
        ASSERT_GE((polygon[(i + 1) % polygon.size()].y - polygon[i].y) * rise, 0);
      }
      previous_rise = rise;
    }
    // As the chains join end to end, a total equal to the number of points means that no edge is
    // missed or used twice.
    ASSERT_EQ(edges, ComputePointBounds(polygon).Height() == 0 ? 0 : polygon.size());
  }
}

TEST(EdgeRowSpan, CrossingsAreNearestPixelsAndShallowEdgesShareOutTheirWidth) {
  for (int32_t dx = -12; dx <= 12; ++dx) {
    for (int32_t dy = -6; dy <= 6; ++dy) {
      if (dy == 0) continue;
      const IntPoint from{100, -50};
      const IntPoint to = from + IntPoint{dx, dy};
      int covered = 0;
      for (int32_t row = std::min(from.y, to.y); row <= std::max(from.y, to.y); ++row) {
        const EdgeRowSpan crossing = GetEdgeRowSpan(from, to, row, true);
        // With true as the last argument a sloped edge yields a single pixel in each row, the one
        // nearest to the exact crossing.
        ASSERT_EQ(crossing.x1, crossing.x2);
        ASSERT_NEAR(crossing.x1, from.x + static_cast<double>(row - from.y) * dx / dy, 0.5);
        const EdgeRowSpan span = GetEdgeRowSpan(from, to, row, false);
        ASSERT_TRUE(span.x1 - 1 <= crossing.x1 && crossing.x1 <= span.x2 + 1);
        covered += span.x2 - span.x1 + 1;
      }
      // An edge with dx 12 and dy 3 has four rows that share 13 pixels; one with dx 2 and dy 6 has
      // seven rows of one pixel each.
      ASSERT_EQ(covered, std::max(std::abs(dx), std::abs(dy)) + 1);
    }
  }
  // A level edge has no single crossing, so even this mode returns its full width, ordered from
  // left to right.
  EXPECT_EQ(GetEdgeRowSpan({9, 3}, {2, 3}, 3, true), (EdgeRowSpan{2, 9}));
  EXPECT_EQ(GetEdgeRowSpan({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 5, false), (EdgeRowSpan{5, 5}));
}

}  // namespace
}  // namespace vrt::test
