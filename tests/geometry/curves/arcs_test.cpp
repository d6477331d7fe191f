/*
 * Checks ellipse arcs and arcs through three points against curves computed in floating point.
 * TrueArc samples the exact arc with sine and cosine, the Build overloads collect what the append
 * functions produce, and PathGap compares the two. The other tests pin exact points and counts,
 * where a chain of n joined cubics has 3n + 1 points. The last test feeds extreme coordinates and
 * checks only that the chains keep that shape.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <random>

#include "geometry/ellipse_arc.h"
#include "geometry/flatten.h"
#include "geometry/three_point_arc.h"
#include "support/geometry_printers.h"
#include "support/true_curves.h"

namespace vrt::test {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// Only the directions of start and end from the centre count, so neither has to lie on the
// ellipse. Dividing by the radii first turns the ellipse into a circle, which makes the angles the
// parameters that the cosine and sine below expect. The signs of y are flipped because y grows
// downwards.
TruePath TrueArc(DoublePoint centre, double rx, double ry, DoublePoint start, DoublePoint end, bool clockwise) {
  const auto angle_of = [&](DoublePoint p) { return std::atan2((centre.y - p.y) / ry, (p.x - centre.x) / rx); };
  const double sense = clockwise ? -1 : 1;
  double sweep = sense * (angle_of(end) - angle_of(start));
  // Brings the sweep into one positive turn. From 90 to 0 degrees counter-clockwise the difference
  // is -90 and becomes 270; equal directions give 0 and become the whole ellipse.
  if (sweep <= 0) sweep += kTurn;
  return Sample(
      [&](double t) {
        const double angle = angle_of(start) + sense * sweep * t;
        return centre + DoublePoint{rx * std::cos(angle), -ry * std::sin(angle)};
      },
      120);
}

// The buffer comes in by value, so a test can pass earlier points and see how the arc joins them.
// EXPECT is used because the ASSERT macros cannot stand in a function that returns a value.
PointBuffer Build(const EllipseArc& arc, PointBuffer out = {}) {
  EXPECT_TRUE(AppendEllipseArcBeziers(out, arc));
  return out;
}

TEST(EllipseArc, FollowsTheEllipseBetweenAnyTwoDirections) {
  // On each axis, just off it on both sides, and well inside each quadrant.
  PointBuffer directions;
  for (IntPoint v : PointBuffer{{10000, 0}, {10000, 5}, {10000, -5}, {9000, 3000}, {2000, 7000}}) {
    // Each step is a quarter turn, (10000, 0) to (0, -10000) and so on, so five seeds give 20
    // directions and the loops below run 800 arcs.
    for (int i = 0; i < 4; ++i, v = {v.y, -v.x}) directions.push_back(v);
  }
  const IntPoint centre{70'000, -300};
  // Half the width and half the height are the radii 10000 and 8000 that TrueArc is given; the two
  // must be changed together.
  const IntRect rect = IntRect{-10000, -8000, 10000, 8000}.Translated(centre);
  for (const IntPoint from : directions) {
    for (const IntPoint to : directions) {
      for (const bool clockwise : {false, true}) {
        const EllipseArc arc{.rect = rect, .start = centre + from, .end = centre + to, .clockwise = clockwise};
        const TruePath exact =
            TrueArc(ToDoublePoint(centre), 10000, 8000, ToDoublePoint(arc.start), ToDoublePoint(arc.end), clockwise);
        PointBuffer flat;
        ASSERT_TRUE(AppendArcPoints(flat, arc));
        SCOPED_TRACE(testing::PrintToString(PointBuffer{from, to}) + (clockwise ? " clockwise" : ""));
        // The middle of a sweep is cut to whole tenths, which bends a short piece by up to 1 % of the radius.
        ASSERT_LT(PathGap(TraceChain(Build(arc), 3, 20), exact), 100);
        ASSERT_LT(PathGap(ToTruePath(flat), exact), 100);
      }
    }
  }
}

TEST(EllipseArc, EvenSweepsAreAccurateInEveryQuadrant) {
  // 8660 and 5000 are 10000 times the cosine and sine of 30 degrees. The arcs therefore sweep 30
  // degrees counter-clockwise or 330 clockwise, and the loop turns both ends by a quarter each
  // time.
  IntPoint at_30{8660, -5000};
  IntPoint at_60{5000, -8660};
  for (int i = 0; i < 4; ++i, at_30 = {at_30.y, -at_30.x}, at_60 = {at_60.y, -at_60.x}) {
    for (const bool clockwise : {false, true}) {
      const EllipseArc arc{
          .rect = {-10000, -10000, 10000, 10000}, .start = at_30, .end = at_60, .clockwise = clockwise};
      const TruePath exact = TrueArc({}, 10000, 10000, ToDoublePoint(at_30), ToDoublePoint(at_60), clockwise);
      // Half of either sweep is a whole number of degrees, so nothing is lost to tenths and the
      // limit can be far tighter than the 100 used above.
      EXPECT_LT(PathGap(TraceChain(Build(arc), 3, 40), exact), 8) << i;
    }
  }
}

TEST(EllipseArc, AShortClockwiseArcStillBeginsAtItsStart) {
  PointBuffer flat;
  ASSERT_TRUE(
      AppendArcPoints(flat, {.rect = {0, 0, 100, 100}, .start = {100, 45}, .end = {100, 50}, .clockwise = true}));
  // (100, 45) lies slightly outside the circle of radius 50, yet the first point must be exactly
  // the given start, not its projection onto the curve.
  EXPECT_EQ(flat.front(), (IntPoint{100, 45}));
  EXPECT_EQ(flat.back(), (IntPoint{100, 50}));
}

TEST(EllipseArc, PieIsClosedOnItselfAndLeavesEarlierPointsAlone) {
  EllipseArc arc{.rect = {0, 0, 100, 100}, .start = {100, 50}, .end = {50, 0}, .pie = true, .closed = true};
  const PointBuffer pie = Build(arc);
  // Three cubics: the quarter arc, the line to the centre and the line back to the start. Their
  // joints are at indices 0, 3, 6 and 9.
  ASSERT_EQ(pie.size(), 10u);
  EXPECT_EQ((PointBuffer{pie[0], pie[3], pie[6], pie[9]}), (PointBuffer{{100, 50}, {50, 0}, {50, 50}, {100, 50}}));

  arc.clockwise = true;
  PointBuffer expected = Build(arc);
  // When the buffer already holds points, its last one takes the place of the chain's first. The
  // expected result is thus the clockwise pie with (2, 2) in its first slot and (1, 1) before it.
  expected.front() = {2, 2};
  expected.insert(expected.begin(), {1, 1});
  EXPECT_EQ(Build(arc, {{1, 1}, {2, 2}}), expected);
}

// Pieces are cut at the axes, so each quarter that the arc touches costs three points on top of
// the first. From (98, 36) round to (100, 50) that is a partial quarter and three full ones, 1 + 3
// * 4 = 13. A chord adds one more cubic.
TEST(EllipseArc, QuartersAndPartialPiecesBetweenTheEnds) {
  const struct {
    IntPoint start;
    IntPoint end;
    bool closed;
    size_t points;
  } cases[] = {
      // On the circle of radius 50 about (50, 50).
      {{100, 50}, {50, 0}, false, 4},     // One quarter between two axis points.
      {{100, 50}, {100, 50}, false, 13},  // The whole ellipse.
      {{100, 50}, {98, 36}, false, 4},    // From the axis to a point of its quarter.
      {{98, 36}, {100, 50}, false, 13},   // Nearly the whole way round.
      {{98, 36}, {90, 20}, false, 4},     // Within one quarter.
      {{100, 50}, {50, 0}, true, 7},      // A chord.
  };
  for (const auto& c : cases) {
    const PointBuffer chain = Build({.rect = {0, 0, 100, 100}, .start = c.start, .end = c.end, .closed = c.closed});
    EXPECT_EQ(chain.size(), c.points) << c.start.y << " to " << c.end.y;
    EXPECT_EQ(chain.front(), c.start);
    EXPECT_EQ(chain.back(), c.closed ? c.start : c.end);
  }
}

TEST(EllipseArc, EndsOnOneHalfAxisLeaveNoArc) {
  EllipseArc arc{.rect = {0, 0, 100, 100}, .start = {60, 50}, .end = {70, 50}};
  // Both ends lie to the right of the centre (50, 50), so their directions are equal although the
  // points differ. Unlike identical ends, which give the whole ellipse, this gives one straight
  // cubic whose handles sit on its ends.
  EXPECT_EQ(Build(arc), (PointBuffer{{60, 50}, {60, 50}, {70, 50}, {70, 50}}));
  arc.closed = true;
  PointBuffer out;
  // Called directly, since Build would report the expected refusal as a failure.
  EXPECT_FALSE(AppendEllipseArcBeziers(out, arc));
}

TEST(EllipseArc, OddSizesReachPastTheLeftAndStopShortOfTheBottom) {
  // Identical ends ask for the whole ellipse. The bounds are those of the chain's points, and they
  // pin x from -1 to 5 and y from 0 to 4 for a rectangle that runs from 0 to 5 both ways.
  EXPECT_EQ(ComputePointBounds(Build({.rect = {0, 0, 5, 5}, .start = {5, 2}, .end = {5, 2}})), (IntRect{-1, 0, 5, 4}));
}

// Braced calls further down reach this overload through member names such as .through, which
// EllipseArc does not have.
PointBuffer Build(const ThreePointArc& arc) {
  PointBuffer out;
  AppendArcThroughPoints(out, arc);
  return out;
}

TEST(ThreePointArc, PassesTheThirdPointOrTakesTheOtherWay) {
  const DoublePoint centre{50'000, -7};
  const auto on_circle = [&](int degrees) {
    return IntPoint{static_cast<int32_t>(std::lround(centre.x + 1000 * std::cos(degrees * kTurn / 360))),
                    static_cast<int32_t>(std::lround(centre.y - 1000 * std::sin(degrees * kTurn / 360)))};
  };
  for (int from = 0; from < 360; from += 45) {
    // Here the pieces are counted from the arc's own start and not from the axes: 90 degrees is
    // one cubic even when it begins at 45, and 250 degrees needs three.
    for (const auto& [sweep, pieces] : {std::pair{90, 1u}, {130, 2u}, {180, 2u}, {250, 3u}}) {
      const IntPoint a = on_circle(from);
      const IntPoint b = on_circle(from + sweep);
      const IntPoint inside = on_circle(from + sweep / 2);
      const IntPoint outside = on_circle(from + sweep / 2 + 180);
      const TruePath exact = TrueArc(centre, 1000, 1000, ToDoublePoint(a), ToDoublePoint(b), false);
      // Three descriptions of the same path: the ends in order, the ends swapped, and a third
      // point on the far side with the opposite way requested. All must match the one
      // counter-clockwise arc from a to b.
      for (const ThreePointArc& arc : {ThreePointArc{a, b, inside}, ThreePointArc{b, a, inside},
                                       ThreePointArc{.start = a, .end = b, .through = outside, .opposite = true}}) {
        const PointBuffer chain = Build(arc);
        EXPECT_EQ(chain.size(), 1 + 3 * pieces);
        EXPECT_LT(PathGap(TraceChain(chain, 3, 40), exact), 4) << from << " + " << sweep;
      }
    }
  }
}

TEST(ThreePointArc, RunsCounterClockwiseFromWhicheverEndThatNeeds) {
  // On the screen the lower half runs counter-clockwise from the left end, the upper half from the right end.
  for (const auto& [opposite, first, middle] :
       {std::tuple{false, IntPoint{-100, 0}, IntPoint{0, 100}}, {true, IntPoint{100, 0}, IntPoint{0, -100}}}) {
    // With opposite unset the arc is the lower half, so the chain begins at (-100, 0), which was
    // passed as the end. A caller cannot rely on the chain beginning at .start.
    const PointBuffer chain = Build({.start = {100, 0}, .end = {-100, 0}, .through = {0, 100}, .opposite = opposite});
    ASSERT_EQ(chain.size(), 7u);
    EXPECT_EQ((PointBuffer{chain[0], chain[3], chain[6]}), (PointBuffer{first, middle, {-first.x, 0}})) << opposite;
  }
}

TEST(ThreePointArc, ClosingPiecesBoundsAndTheLineWhereNoCircleFits) {
  const PointBuffer pie =
      Build({.start = {100, 0}, .end = {-100, 0}, .through = {0, 100}, .closed = true, .pie = true});
  // The half circle fills indices 0 to 6. The two lines through the centre follow as cubics whose
  // handles coincide with their ends, hence the repeated points.
  EXPECT_EQ(PointBuffer(pie.begin() + 6, pie.end()),
            (PointBuffer{{100, 0}, {100, 0}, {0, 0}, {0, 0}, {0, 0}, {-100, 0}, {-100, 0}}));
  // The bounds cover the full circle, although the arc itself is only its lower half.
  EXPECT_EQ(GetArcThroughPointsBounds({100, 0}, {-100, 0}, {0, 100}), (IntRect{-100, -100, 100, 100}));

  // A third point on either end or on the line between them defines no circle. The result is then
  // just the two ends, and asking for closure adds nothing.
  for (const IntPoint through : PointBuffer{{0, 0}, {10, 5}, {20, 10}}) {
    EXPECT_EQ(Build({.start = {0, 0}, .end = {20, 10}, .through = through, .closed = true}),
              (PointBuffer{{0, 0}, {20, 10}}));
    EXPECT_EQ(GetArcThroughPointsBounds({0, 0}, {20, 10}, through), (IntRect{0, 0, 20, 10}));
  }
}

TEST(Arcs, ExtremeCoordinatesStillGiveWholePieces) {
  // The fixed seed makes a failing case repeatable.
  std::mt19937 random(4);
  const auto point = [&] {
    constexpr int32_t kValues[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 2, 70'000, INT_MAX - 1, INT_MAX};
    // Braced initialisers are evaluated from left to right, so x is drawn before y with every
    // compiler.
    return IntPoint{kValues[random() % 9], kValues[random() % 9]};
  };
  for (int i = 0; i < 5000; ++i) {
    const IntPoint a = point(), b = point(), c = point(), d = point();
    EXPECT_EQ(Build(EllipseArc{.rect = {a.x, a.y, b.x, b.y}, .start = c, .end = d}).size() % 3, 1u);
    const size_t count = Build(ThreePointArc{a, b, c}).size();
    // Two points are the straight line used when no circle fits; other counts must be complete
    // chains.
    EXPECT_TRUE(count == 2 || count % 3 == 1);
  }
}

}  // namespace
}  // namespace vrt::test
