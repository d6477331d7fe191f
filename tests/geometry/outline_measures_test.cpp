/*
 * Checks bounding boxes of curves, the directions in which paths end, and polygons built around a
 * centre. Random curves are compared with densely sampled ones, while the other tests use shapes
 * small enough to work out by hand. Angles are in tenths of a degree, counterclockwise as seen on
 * a screen whose y axis points down, which is why expected y values subtract the sine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/curve_bounds.h"
#include "geometry/path_ends.h"
#include "geometry/radial_polygons.h"
#include "support/geometry_printers.h"

namespace vrt {
namespace {

// Joins 2001 samples, both ends included, into a box that starts from the neutral empty rectangle.
// Samples can miss an extremum by a little, never overshoot it, and the tolerance has to cover
// that gap as well as rounding.
template <typename Curve>
void ExpectBoundsOfSamples(const IntRect& bounds, Curve at, double tolerance) {
  DoubleRect sampled = kEmptyDoubleRect;
  for (int i = 0; i <= 2000; ++i) {
    const DoublePoint p = at(i / 2000.0);
    sampled = UnionDoubleRect(sampled, {p.x, p.y, p.x, p.y});
  }
  EXPECT_NEAR(bounds.left, sampled.left, tolerance);
  EXPECT_NEAR(bounds.top, sampled.top, tolerance);
  EXPECT_NEAR(bounds.right, sampled.right, tolerance);
  EXPECT_NEAR(bounds.bottom, sampled.bottom, tolerance);
}

TEST(CurveBounds, MatchDenseSampling) {
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
    // Odd rounds use small coordinates and even rounds large ones. The tolerance grows along, 3
    // units for a reach of 50000 and 1002 for 50000000.
    const int32_t reach = i % 2 ? 50000 : 50000000;
    std::uniform_int_distribution<int32_t> coordinate(-reach, reach);
    PointBuffer points(4);
    for (IntPoint& p : points) p = {coordinate(random), coordinate(random)};
    const auto p = [&](int index) { return ToDoublePoint(points[index]); };
    const auto cubic = [&](double t) {
      const double u = 1 - t;
      return p(0) * (u * u * u) + p(1) * (3 * u * u * t) + p(2) * (3 * u * t * t) + p(3) * (t * t * t);
    };
    // The weights make the curve pass through its three points at t = 0, 1/2 and 1. At 1/2 they
    // are 0, 1 and 0.
    const auto parabola = [&](double t) {
      return p(0) * ((1 - 2 * t) * (1 - t)) + p(1) * (4 * t * (1 - t)) + p(2) * (t * (2 * t - 1));
    };
    const double tolerance = 2 + reach * 2e-5;
    ExpectBoundsOfSamples(GetPolyBezierBounds(points), cubic, tolerance);
    ExpectBoundsOfSamples(GetClosedSplineBounds(PointSpan(points).first(3)), parabola, tolerance);
  }
}

TEST(CurveBounds, ChainsAndSeams) {
  // The first curve is flat. The second has both inner points at y = -40 and peaks at 3/4 of that,
  // -30. The eighth point completes no further curve and is ignored, and three points alone make
  // no curve at all.
  const PointBuffer chain{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, -40}, {60, -40}, {60, 0}, {999, 999}};
  EXPECT_EQ(GetPolyBezierBounds(chain), (IntRect{0, -30, 60, 0}));
  EXPECT_EQ(GetPolyBezierBounds(PointSpan(chain).first(3)), kEmptyIntRect);
  // Only the parabola across the seam, through x = 800, 0 and 0, swings left of 0.
  EXPECT_NEAR(GetClosedSplineBounds(PointBuffer{{0, 0}, {0, 800}, {400, 800}, {800, 0}, {0, 0}}).left, -100, 1);
}

// Each angle points out of the path, against its direction at the start and along it at the end.
// The hook sets off downwards, so its start angle is 900, and it arrives going up to the right, so
// its end angle is 450. Repeated points at either end give no direction and are passed over. A
// lone point gets 1800 and 0, as if it were a line running to the right.
TEST(PathEnds, PointAwayFromThePath) {
  const PointBuffer hook{{0, 0}, {0, 0}, {0, 100}, {100, 100}, {200, 100}, {300, 0}, {300, 0}};
  EXPECT_EQ(GetBezierEnds(hook), (PathEnds{900, 450, {0, 0}, {300, 0}}));
  EXPECT_EQ(GetPolylineEnds(PointSpan(hook).subspan(1, 3)), (PathEnds{900, 0, {0, 0}, {100, 100}}));
  EXPECT_EQ(GetSplineEnds(PointSpan(hook).last(1)), (PathEnds{1800, 0, {300, 0}, {300, 0}}));
  EXPECT_EQ(GetBezierEnds({}), kNoPathEnds);
  EXPECT_EQ(GetRectEnds({1, 2, 30, 40}), (PathEnds{900, 1800, {1, 2}, {1, 2}}));
  // An eighth of the way along, this parabola stands at (200, 350): 60.3 degrees below the x axis.
  EXPECT_EQ(GetSplineEnds(PointBuffer{{0, 0}, {800, 800}, {1600, 0}}), (PathEnds{1197, 603, {0, 0}, {1600, 0}}));
}

TEST(PathEnds, OfAnArcFollowChordsOfEightDegrees) {
  const IntRect circle{-10000, -10000, 10000, 10000};
  // The ray ends (5, 0) and (0, -5) only give directions; the arc's ends lie on the circle.
  // Counterclockwise, the first chord runs from 0 to 8 degrees and heads for 94, so away from the
  // path is 274. The last chord runs from 82 to 90 degrees and heads for 176.
  EXPECT_EQ(GetArcEnds(circle, {5, 0}, {0, -5}, false), (PathEnds{2740, 1760, {10000, 0}, {0, -10000}}));
  // Clockwise, the first chord heads for 266 degrees, which makes 86 away from the path, and the
  // last one comes in from 98 degrees heading for 4.
  EXPECT_EQ(GetArcEnds(circle, {5, 0}, {0, -5}, true), (PathEnds{860, 40, {10000, 0}, {0, -10000}}));
  // A start on the centre has no direction of its own. It comes out at the top, where the end ray
  // also points.
  EXPECT_EQ(GetArcEnds(circle, {0, 0}, {0, -5}, false).start, (IntPoint{0, -10000}));
}

TEST(RadialPolygons, VerticesLieEvenlyOnTheirCircle) {
  for (const int count : {3, 7, 100, 257}) {
    PointBuffer polygon;
    AppendRegularPolygon(polygon, {50, 60}, {50, -99940}, count, false);
    ASSERT_EQ(polygon.size(), count + 1u);
    EXPECT_EQ(polygon.back(), polygon.front());
    for (int i = 0; i < count; ++i) {
      // Steps are whole tenths of a degree, and the first 3600 % count of them are one tenth
      // longer. Seven vertices take two steps of 515 and five of 514. A tenth is about 175 units
      // on this circle, so a tolerance of 10 notices a misplaced one.
      const double angle = (900 + i * (3600 / count) + std::min(i, 3600 % count)) * std::numbers::pi / 1800;
      ASSERT_NEAR(polygon[i].x, 50 + 100000 * std::cos(angle), 10);
      ASSERT_NEAR(polygon[i].y, 60 - 100000 * std::sin(angle), 10);
    }
  }
}

TEST(RadialPolygons, SquareStarAndCopies) {
  PointBuffer square, star, copies;
  // With true the given point is the middle of a side, not a vertex, so the corners lie outside
  // the circle of radius 100.
  AppendRegularPolygon(square, {}, {100, 0}, 4, true);
  EXPECT_EQ(square, (PointBuffer{{100, -100}, {-100, -100}, {-100, 100}, {100, 100}, {100, -100}}));
  // Inner points lie at radius 14 halfway between the tips, and 14 * cos 45 degrees = 9.9 rounds
  // to 10.
  AppendStarPolygon(star, {}, {100, 0}, 4, 14);
  EXPECT_EQ(star, (PointBuffer{
                      {100, 0}, {10, -10}, {0, -100}, {-10, -10}, {-100, 0}, {-10, 10}, {0, 100}, {10, 10}, {100, 0}}));
  // A tip and the inner point after it, turned four times, give the whole star, closing point
  // included.
  EXPECT_TRUE(AppendRotatedCopies(copies, PointSpan(star).first(2), {}, 4));
  EXPECT_EQ(copies, star);
}

TEST(RadialPolygons, TooFewAndTooManyRepeats) {
  PointBuffer points;
  // Two tips make no star, and what is appended instead is the line from the centre to the given
  // point. The refused copies below leave these two points alone.
  AppendStarPolygon(points, {1, 1}, {9, 9}, 2, 5);
  EXPECT_EQ(points, (PointBuffer{{1, 1}, {9, 9}}));
  EXPECT_FALSE(AppendRotatedCopies(points, PointBuffer(1), {}, 2));
  EXPECT_FALSE(AppendRotatedCopies(points, PointBuffer(60000), {}, 60000));
  EXPECT_EQ(points.size(), 2u);

  points.clear();
  // The count is capped at 3600, one vertex for each tenth of a degree, and the closing point
  // makes 3601.
  AppendRegularPolygon(points, {}, {9000, 0}, INT32_MAX, true);
  EXPECT_EQ(points.size(), 3601u);
  EXPECT_EQ(ComputePointBounds(points), (IntRect{-9000, -9000, 9000, 9000}));
}

}  // namespace
}  // namespace vrt
