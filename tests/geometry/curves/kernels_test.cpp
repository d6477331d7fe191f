/*
 * Pins the arithmetic of the small routines that curve drawing rests on: evaluating and stepping
 * Béziers, parabolas, merging points, scaling, intersecting lines and flattening fixed-point
 * paths. Most expectations are exact, because the rounding direction and the behaviour at the
 * limits of 32 bits are part of the result. DeCasteljau serves as the floating-point reference
 * where whole curves are compared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "geometry/bezier.h"
#include "geometry/bezier_stepping.h"
#include "geometry/fixed_path.h"
#include "geometry/parabola.h"
#include "geometry/point_math.h"
#include "geometry/point_merge.h"
#include "support/geometry_printers.h"
#include "support/true_curves.h"

namespace vrt::test {
namespace {

TEST(Bezier, EvaluationTruncatesTowardZero) {
  // Half-way the value is (3 * 3 + 3) / 8 = 1.5, cut to 1, and -1.5 is cut to -1, where rounding
  // down would give -2.
  EXPECT_EQ(EvaluateBezierAt(Cubic{{{0, 0}, {0, 0}, {3, -3}, {3, -3}}}, 512), (IntPoint{1, -1}));
}

TEST(BezierStepping, StepsGrowWithTheControlPolygon) {
  const struct {
    int32_t extent;
    int intervals;
    size_t points;
  } cases[] = {{0, 3, 4}, {2, 3, 4}, {3, 5, 6}, {8, 9, 10}, {16, 17, 18}, {17, 33, 35}, {INT_MIN, 33, 35}};
  for (const auto& c : cases) {
    // With three points at the origin, the length of the control polygon is just the magnitude of
    // extent. INT_MIN has no positive counterpart in 32 bits but must still get the largest count.
    const Cubic cubic{{{0, 0}, {0, 0}, {0, 0}, {0, c.extent}}};
    EXPECT_EQ(ComputeStepCount(cubic), c.intervals) << c.extent;
    // The division is cut: 65536 / 33 gives 1985, and 33 such steps reach only 65505. Those rows
    // have 35 points, where the others have one more than their intervals.
    EXPECT_EQ(ComputeFixedStep(cubic), 65536 / c.intervals) << c.extent;
    PointBuffer out;
    FlattenBezierByStepping({out, true}, cubic);
    EXPECT_EQ(out.size(), c.points) << c.extent;
  }
}

TEST(BezierStepping, PointsAreTheRoundedPointsOfTheCurve) {
  for (const PointBuffer& piece : {PointBuffer{{-70, 5}, {300, -411}, {90, 77}},
                                   PointBuffer{{INT_MIN, 9}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, -4}}}) {
    PointBuffer out;
    ParametricStepBezier({out, true}, piece);
    for (size_t i = 0; i < out.size(); ++i) {
      // Rounding to the nearest whole number moves each coordinate by at most 0.5, so a point
      // moves by at most the square root of 0.5, about 0.7071.
      EXPECT_LT(Length(ToDoublePoint(out[i]) - DeCasteljau(piece, i / 33.0)), 0.71) << i;
    }
  }
}

TEST(Parabola, KeepsItsRoundingAndItsRange) {
  // The first argument runs to 1024, and the middle value is a point on the curve at 512, not a
  // control point. Nearly a half is added before cutting toward zero, so -5 becomes -4 and -1
  // becomes 0.
  EXPECT_EQ(EvalParabolaCoord(0, -5, 0, 0), -4);
  EXPECT_EQ(EvalParabolaCoord(1024, 0, 0, -1), 0);
  // At a quarter the weights are 3/8, 3/4 and -1/8: 75 - 25 = 50. In the last check, 3/4 of
  // 1,000,000,000 needs an intermediate product wider than 32 bits.
  EXPECT_EQ(EvalParabolaCoord(256, 0, 100, 200), 50);
  EXPECT_EQ(EvalParabolaCoord(256, 0, 1, 2), 0);  // An exact half falls just short.
  EXPECT_EQ(EvalParabolaCoord(256, 0, 1'000'000'000, 0), 750'000'000);
}

TEST(PointMerge, BothDirectionsFollowTheSameRules) {
  const struct {
    PointBuffer in;
    PointBuffer out;
  } cases[] = {
      {{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {9, 0}}, {{0, 0}, {9, 0}}},
      {{{0, 0}, {0, -4}, {0, -5}, {0, -2}}, {{0, 0}, {0, -5}, {0, -2}}},
      {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {2, 2}, {3, 3}}},
      {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
      {{{INT_MIN, 0}, {INT_MAX, 0}, {0, 0}}, {{INT_MIN, 0}, {INT_MAX, 0}, {0, 0}}},
  };
  // A repeated point is dropped, and a point that continues a horizontal or vertical run replaces
  // the last one. A step back, as from -5 to -2, is kept. On the diagonal (1, 1) gives way to (2,
  // 2), but (2, 2) stays when (3, 3) follows.
  for (const auto& c : cases) {
    PointBuffer forward;
    AppendPointsMerged(forward, c.in);
    EXPECT_EQ(forward, c.out);

    PointBuffer storage(8);
    size_t count = 0;
    for (const IntPoint point : c.in) count = PrependPointMerged(storage, count, point);
    // Prepending fills the storage from its back and returns the new count. Reading backwards
    // therefore gives the points in the order they were added.
    EXPECT_EQ(PointBuffer(storage.rbegin(), storage.rbegin() + count), c.out);
  }
}

TEST(PointMath, ScaleAndOffsetIntoAnotherArrayOrInPlace) {
  const PointBuffer source{{3, -4}, {INT_MAX, 1}};
  PointBuffer scaled(2);
  ScalePoints(scaled, source, -2, 3);
  EXPECT_EQ(scaled, (PointBuffer{{-6, -12}, {2, 3}}));  // -2 * INT_MAX wraps to 2.
  PointBuffer moved = source;
  OffsetPoints(moved, moved, {10, -1});
  EXPECT_EQ(moved, (PointBuffer{{13, -5}, {INT_MIN + 9, 0}}));
}

TEST(IntersectLines, MeetsEveryKindOfLineInEitherOrder) {
  // Vertical, horizontal and two sloped lines through (6, -4).
  const IntPoint lines[][2] = {{{6, 0}, {6, 9}}, {{0, -4}, {1, -4}}, {{0, 2}, {1, 1}}, {{8, 0}, {10, 4}}};
  for (const auto& a : lines) {
    for (const auto& b : lines) {
      // Comparing addresses finds the pairs where a line meets itself, which have no single
      // crossing.
      const std::optional<IntPoint> expected = &a == &b ? std::nullopt : std::optional(IntPoint{6, -4});
      EXPECT_EQ(IntersectLines(a[0], a[1], b[0], b[1]), expected);
    }
  }
  // The lines cross at (-1.5, 1.5), which is cut toward zero on both axes.
  EXPECT_EQ(IntersectLines({0, 0}, {-3, 3}, {-3, 0}, {0, 3}), (IntPoint{-1, 1}));
}

// Coordinates carry 16 fraction bits, so 65536 stands for one unit.
FixedPathPoint At(double x, double y, FixedPointType type = FixedPointType::Line) {
  return {static_cast<int32_t>(x * 65536), static_cast<int32_t>(y * 65536), type};
}

TEST(FixedPath, ControlPairsBecomeFifteenWholePoints) {
  using enum FixedPointType;
  const FixedPath path{At(-9.5, 0, ContourStart),
                       At(-10, 160, Control),
                       At(5.9, 160, Control),
                       At(5, 0),
                       At(7, 7, Control),
                       At(0, 0, End),
                       At(1, 1)};
  const FixedPath flat = FlattenFixedPath(path).value();
  // The start, fifteen computed points, then (5, 0), the lone control point and the end point. The
  // point after End is dropped.
  ASSERT_EQ(flat.size(), 19u);
  EXPECT_EQ(flat[0], path[0]);
  for (int k = 1; k < 16; ++k) {
    // The fractions are rounded down before the curve is evaluated: -9.5 becomes -10 and 5.9
    // becomes 5. The results are rounded down again.
    const DoublePoint exact = DeCasteljau(Cubic{{{-10, 0}, {-10, 160}, {5, 160}, {5, 0}}}, k / 16.0);
    EXPECT_EQ(flat[k], At(std::floor(exact.x), std::floor(exact.y))) << k;
  }
  EXPECT_TRUE(std::equal(flat.begin() + 16, flat.end(), path.begin() + 3));
}

TEST(FixedPath, APairWithoutAPointOnEachSideIsNoCubic) {
  using enum FixedPointType;
  // The first path has no point before its control pair, the second none after it. Both yield an
  // empty optional.
  EXPECT_FALSE(FlattenFixedPath(FixedPath{At(0, 0, Control), At(1, 1, Control), At(2, 2, End)}));
  EXPECT_FALSE(FlattenFixedPath(FixedPath{At(0, 0), At(1, 1, Control), At(2, 2, Control)}));
}

}  // namespace
}  // namespace vrt::test
