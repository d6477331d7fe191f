/*
 * Checks the fitting of cubic Béziers to lists of points. Small inputs have exact expected chains
 * or counts, while a wave, rings and a single cubic are sampled, rounded by Digitise and then
 * compared with the fitted curve through PathGap. A long zigzag tests an input that needs very
 * many pieces.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "geometry/curve_fit.h"
#include "support/geometry_printers.h"
#include "support/true_curves.h"

namespace vrt::test {
namespace {

// Rounding moves a point by up to half a unit on each axis, so the input of the fits is already
// slightly off the true curve.
PointBuffer Digitise(const TruePath& path) {
  PointBuffer points;
  for (const DoublePoint p : path) {
    points.push_back({static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))});
  }
  return points;
}

TEST(CurveFit, FewPointsAndLevelZero) {
  EXPECT_TRUE(FitBeziersToPoints({}, 10, 800).empty());
  EXPECT_EQ(FitBeziersToPoints(PointBuffer(1, {3, 4}), 10, 800), PointBuffer(1, {3, 4}));
  EXPECT_EQ(FitBeziersToPoints(PointBuffer(2, {3, 4}), 10, 800), PointBuffer(4, {3, 4}));
  EXPECT_EQ(FitBeziersToPoints(PointBuffer(20, {0, 0}), 20, -5), PointBuffer(4, {0, 0}));
  // At level zero nothing is smoothed: each leg becomes its own straight cubic with handles at its
  // thirds, here 10 and 20 of 30.
  EXPECT_EQ(FitBeziersToPoints(PointBuffer{{0, 0}, {30, 0}, {30, 30}}, 0, 800),
            (PointBuffer{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}, {30, 30}}));
}

TEST(CurveFit, SharpTurnsAndUnevenLegsAreCorners) {
  // The second leg starts at (100, 0). A right angle splits the chain at level 10 but no longer at
  // 14. On a straight line the leg lengths decide: 399 against 100 stays one piece, while 400
  // against 100, a ratio of 4, makes a corner.
  const struct {
    IntPoint after;
    uint32_t level;
    size_t pieces;
  } cases[] = {{{100, 100}, 10, 2}, {{100, 100}, 14, 1}, {{200, 50}, 10, 1},
               {{499, 0}, 10, 1},   {{500, 0}, 10, 2},   {{5000, 0}, 20, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(FitBeziersToPoints(PointBuffer{{0, 0}, {100, 0}, c.after}, c.level, 800).size(), 1 + 3 * c.pieces)
        << c.after.x << " at level " << c.level;
  }
}

TEST(CurveFit, StaysWithinTheErrorWithFarFewerPoints) {
  const PointBuffer wave = Digitise(Sample([](double t) {
    return DoublePoint{200'000 * t, 20'000 * std::sin(15 * t)};
  }));
  for (const int32_t error : {800, 50}) {
    for (const PointBuffer& chain : {FitBeziersToPoints(wave, 10, error), FitBeziersToPolyline(wave, 5, 10, error)}) {
      EXPECT_LT(chain.size(), wave.size() / 2);
      EXPECT_LT(PathGap(TraceChain(chain, 3, 40), ToTruePath(wave)), error);
    }
  }
}

TEST(CurveFit, ARingIsSmoothAcrossItsSeam) {
  const PointBuffer circle = Digitise(Sample(
      [](double t) {
        return DoublePoint{std::cos(t * 2 * std::acos(-1)), std::sin(t * 2 * std::acos(-1))} * 30'000;
      },
      64));
  PointBuffer dented = circle;
  // The dent is about half-way round, so it forces extra pieces far from the seam, which must stay
  // smooth.
  dented[32].x += 9000;
  for (const PointBuffer& ring : {circle, dented}) {
    const PointBuffer chain = FitBeziersToPoints(ring, 10, 100);
    // The ring starts and ends at (30000, 0), where its tangent is vertical. Handles with that
    // same x on both sides of the seam mean there is no kink.
    EXPECT_EQ(chain[1].x, 30'000);
    EXPECT_EQ(chain[chain.size() - 2].x, 30'000);
    EXPECT_LT(PathGap(TraceChain(chain, 3, 40), ToTruePath(ring)), 150);
  }
}

TEST(CurveFit, ASingleCubicComesClose) {
  const PointBuffer cubic{{0, 0}, {3000, 3000}, {7000, 3000}, {10000, 0}};
  PointBuffer fitted;
  FitSingleCubic(fitted, Digitise(TraceChain(cubic, 3, 50)));
  ASSERT_EQ(fitted.size(), 4u);
  EXPECT_LT(PathGap(TraceChain(fitted), TraceChain(cubic)), 150);  // Chord lengths only estimate the parameters.
}

TEST(CurveFit, ALongRunThatAlwaysSplitsNearItsEndIsStillFitted) {
  PointBuffer zigzag;
  // The swings grow with i, so the largest are at the end. A split there removes little of the
  // run, and one nested call for each split could become tens of thousands deep.
  for (int32_t i = 0; i < 60'000; ++i) zigzag.push_back({i * 10, i % 2 == 0 ? 0 : i * 100});
  const PointBuffer chain = FitBeziersToPoints(zigzag, 20, 1);
  EXPECT_GT(chain.size(), zigzag.size() / 3);
  EXPECT_EQ(chain.back(), zigzag.back());
}

}  // namespace
}  // namespace vrt::test
