/*
 * Checks the turning of Bézier chains into points and the builders that make chains or outlines
 * for ellipses, rounded rectangles and polylines. Curves are compared with a direct evaluation
 * from TraceChain or with sampled formulas, while degenerate input has exact expected points.
 * Flatten gives each call a fresh buffer, and the few tests that start with a filled one check how
 * new points join it. Random input comes from fixed seeds, so failures repeat.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "geometry/bezier_builders.h"
#include "geometry/bezier_subdivision.h"
#include "geometry/flatten.h"
#include "geometry/point_math.h"
#include "support/geometry_printers.h"
#include "support/true_curves.h"

namespace vrt::test {
namespace {

PointBuffer Flatten(PointSpan chain, uint32_t degree = 3, const FlattenOptions& options = {}) {
  PointBuffer out;
  FlattenBezierPoints(out, chain, degree, options);
  return out;
}

// Only x is moved by the origin. The remainder is unsigned and must be cast before a negative
// origin is added to it.
PointBuffer RandomPiece(std::mt19937& random, size_t count, int32_t origin, int32_t spread) {
  PointBuffer piece(count);
  for (IntPoint& p : piece)
    p = {origin + static_cast<int32_t>(random() % spread), static_cast<int32_t>(random() % spread)};
  return piece;
}

TEST(Flatten, StaysCloseToCurvesOfEveryDegreeNearAndFar) {
  std::mt19937 random(1);
  for (const int32_t origin : {-500, 40'000, -2'000'000'000}) {
    for (uint32_t degree = 2; degree <= 10; ++degree) {
      for (int i = 0; i < (degree == 3 ? 40 : 3); ++i) {
        // Two pieces that share their middle point: for degree 3, seven points.
        const PointBuffer chain = RandomPiece(random, 2 * degree + 1, origin, 1000);
        // Halving in whole units drifts by a little at every level.
        const double allowed = degree <= 3 && origin != -500 ? 8 : 2.5;
        EXPECT_LT(PathGap(ToTruePath(Flatten(chain, degree)), TraceChain(chain, degree)), allowed)
            << "degree " << degree << " at " << origin;
      }
    }
  }
}

TEST(Flatten, SeesAnSCurveAtLargeCoordinates) {
  // The handles lie 3000 to either side of the chord, so the curve crosses it half-way: y is
  // (40000 + 3 * 43000 + 3 * 37000 + 40000) / 8 = 40000. A flatness test of the middle alone would
  // take this piece for a line.
  const Cubic s{{{40000, 40000}, {42000, 43000}, {44000, 37000}, {46000, 40000}}};
  EXPECT_LT(PathGap(ToTruePath(Flatten(s)), TraceChain(s)), 5);
}

TEST(Flatten, AStraightPieceAtLargeCoordinatesStaysOneChord) {
  std::mt19937 random(2);
  for (int i = 0; i < 200; ++i) {
    const PointBuffer ends = RandomPiece(random, 2, 100'000, 90'000);
    PointBuffer line;
    AppendLineBezier(line, ends[0], ends[1]);
    // The handles are whole numbers and so may lie slightly off the line. That must not start a
    // subdivision, which would soon exceed six points.
    EXPECT_LE(Flatten(line).size(), 6u);
  }
}

TEST(Flatten, EndsWithNoTolerance) {
  const Cubic arch{{{0, 0}, {0, 100}, {100, 100}, {100, 0}}};
  // Getting a result at all also shows that the halving ends when the tolerance is zero.
  EXPECT_LT(PathGap(ToTruePath(Flatten(arch, 3, {.tolerance = 0})), TraceChain(arch)), 1);
}

TEST(Flatten, ShortAndDegenerateChains) {
  const PointBuffer straight{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {9, 0}};
  // One cubic uses the first four points and the fifth is passed on as it is. The cubic's end
  // appears twice.
  const PointBuffer expected{{0, 0}, {3, 3}, {3, 3}, {9, 0}};
  // Degrees 0 and 11 are outside the supported range and are treated like 3.
  for (const uint32_t degree : {0u, 3u, 11u}) EXPECT_EQ(Flatten(straight, degree), expected) << degree;
  // Degree 1 is a polyline whose points are merged, which drops (1, 1); raw output in the next
  // check keeps every point.
  EXPECT_EQ(Flatten(straight, 1), (PointBuffer{{0, 0}, {2, 2}, {3, 3}, {9, 0}}));
  EXPECT_EQ(Flatten(straight, 1, {.raw = true}), straight);
  EXPECT_EQ(Flatten(PointBuffer(4, {7, 7})), PointBuffer(3, {7, 7}));
  EXPECT_EQ(Flatten(PointBuffer(1, {7, 7})), PointBuffer(3, {7, 7}));
  EXPECT_TRUE(Flatten({}).empty());
}

TEST(Flatten, ManyHugePiecesGiveABoundedNumberOfPoints) {
  std::mt19937 random(3);
  // 3001 is 3 * 1000 + 1 and also 10 * 300 + 1, so the chain divides into whole pieces for both
  // degrees.
  PointBuffer chain(3001);
  for (IntPoint& p : chain) p = {static_cast<int32_t>(random()), static_cast<int32_t>(random())};
  for (const uint32_t degree : {3u, 10u}) {
    const PointBuffer flat = Flatten(chain, degree);
    // The limit is for the whole chain, not for each piece, so the output cannot grow with the
    // size of the coordinates.
    EXPECT_LT(flat.size(), 2 * kMaxFineChords);
    EXPECT_EQ(flat.back(), chain.back());
  }
}

TEST(Flatten, AHighDegreePieceOfNoLengthGivesItsEndsOnce) {
  PointBuffer out{{1, 2}};
  EXPECT_EQ(FlattenBezierHighDegree(out, PointBuffer(5, {7, 7})), 1u);
  EXPECT_EQ(out, (PointBuffer{{1, 2}, {7, 7}, {7, 7}}));
}

TEST(BezierAsCubics, FollowsHighDegreesAtDrawingCoordinates) {
  const PointBuffer piece{{200'000, 0},       {210'000, 30'000}, {230'000, 40'000},
                          {250'000, -20'000}, {270'000, 0},      {280'000, 20'000}};
  PointBuffer cubics;
  // The last argument is the number of points, 6, while TraceChain below takes the degree, 5.
  ASSERT_TRUE(AppendBezierAsCubics(cubics, piece, 6));
  EXPECT_EQ(cubics.size(), 13u);
  EXPECT_LT(PathGap(TraceChain(cubics), TraceChain(piece, 5)), 100);

  PointBuffer still;
  ASSERT_TRUE(AppendBezierAsCubics(still, PointBuffer(5, {0, 0}), 5));
  EXPECT_EQ(still, PointBuffer(13, {0, 0}));
  // The buffer holds enough points here, so it is the count of 17 that is refused. The next call
  // fails because it has too few points.
  EXPECT_FALSE(AppendBezierAsCubics(still, PointBuffer(40), 17));
  EXPECT_FALSE(AppendBezierAsCubics(still, {}, 5));
}

TEST(Builders, EllipseRunsCounterClockwiseFromTheLeft) {
  PointBuffer chain;
  // The corners are given in swapped order and must be sorted first. The quarter then runs from
  // the left down to the bottom, with handles 0.5523 of the radius long: 50 + 27.6 rounds to 78.
  AppendEllipseBeziers(chain, {100, 100, 0, 0});
  ASSERT_EQ(chain.size(), 13u);
  EXPECT_EQ(PointBuffer(chain.begin(), chain.begin() + 4), (PointBuffer{{0, 50}, {0, 78}, {22, 100}, {50, 100}}));

  for (const int32_t rx : {100, 1000, 50'000}) {
    PointBuffer flat;
    AppendEllipseInRect(flat, {-rx, -rx / 2, rx, rx / 2});
    const TruePath exact = Sample([&](double t) {
      const double angle = t * 2 * std::acos(-1);
      return DoublePoint{-rx * std::cos(angle), rx / 2 * std::sin(angle)};
    });
    // The limit grows with the size: about 1.6 units at a radius of 100 and 31.5 at 50,000.
    EXPECT_LT(PathGap(ToTruePath(flat), exact), 1.5 + rx * 0.0006) << rx;
  }
}

TEST(Builders, OnlyLargeEllipsesAreStepped) {
  const auto flatten = [](int32_t width, bool stepping) {
    PointBuffer out;
    AppendEllipseInRect(out, {0, 0, width, 256}, stepping);
    return out;
  };
  // Up to a width of 256 the flag selects the method; from 257 on both settings give the same
  // points.
  EXPECT_NE(flatten(256, false), flatten(256, true));
  EXPECT_EQ(flatten(257, false), flatten(257, true));
  EXPECT_EQ(flatten(0, false), (PointBuffer{{0, 0}, {0, 256}, {0, 0}}));
}

TEST(Builders, RoundedCornersHaveHalfTheCornerSizeAsRadius) {
  PointBuffer flat;
  // The sign of a corner size does not matter, and sizes of 100 give radii of 50.
  AppendRoundRectPoints(flat, {0, 0, 400, 300}, 100, -100);
  EXPECT_EQ(flat.front(), (IntPoint{50, 0}));
  EXPECT_EQ(flat.back(), flat.front());
  EXPECT_EQ(ComputePointBounds(flat), (IntRect{0, 0, 400, 300}));
  // The rectangle through the four corner centres. Points on the straight sides and on the corners
  // alike are 50 away from it, so one check covers the whole outline.
  const TruePath core{{50, 50}, {50, 250}, {350, 250}, {350, 50}, {50, 50}};
  for (const IntPoint point : flat) EXPECT_NEAR(DistanceToPath(ToDoublePoint(point), core), 50, 1);

  // Corner size 0 still gives all eight pieces, 1 + 3 * 8 = 25. 350 exceeds the height of 300, so
  // two sides vanish and six pieces remain. INT_MIN, whose magnitude does not fit 32 bits, leaves
  // only the four corners.
  for (const auto& [corner, count] : {std::pair{0, 25u}, {350, 19u}, {INT_MIN, 13u}}) {
    PointBuffer chain;
    AppendRoundRectBeziers(chain, {0, 0, 400, 300}, corner, corner);
    EXPECT_EQ(chain.size(), count) << corner;
  }
}

TEST(Builders, PolylineIsLinkedToWhatTheBufferHolds) {
  PointBuffer out{{9, 9}};
  AppendPolylineBeziers(out, PointBuffer{{0, 0}, {-4, 0}});
  // A straight cubic first links (9, 9) to the new start. The thirds of -4 are cut toward zero,
  // giving -1 and -2.
  EXPECT_EQ(out, (PointBuffer{{9, 9}, {9, 9}, {0, 0}, {0, 0}, {-1, 0}, {-2, 0}, {-4, 0}}));
}

}  // namespace
}  // namespace vrt::test
