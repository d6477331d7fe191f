/*
 * Compares the spline builders with textbook formulas evaluated in floating point. CatmullRom and
 * UniformBSpline give one segment each and TraceSpline strings the segments together; DeBoor
 * covers uneven knots. The formulas know nothing of end modes, so the tests add outer points to a
 * copy of the control polygon until the plain formula describes the expected curve. Short polygons
 * and links to earlier points are pinned exactly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "geometry/flatten.h"
#include "geometry/parabola.h"
#include "geometry/splines.h"
#include "support/geometry_printers.h"
#include "support/true_curves.h"

namespace vrt::test {
namespace {

const PointBuffer kControls{{0, 0}, {900, -300}, {1200, 900}, {300, 1500}, {-900, 600}, {-600, -600}};

// The spline through q[1] and q[2] that two blended parabolas make.
DoublePoint CatmullRom(const TruePath& q, size_t first, double t) {
  // Reads four points from first on. The result is b at t = 0 and c at t = 1, so the curve passes
  // through its inner points.
  const DoublePoint a = q[first], b = q[first + 1], c = q[first + 2], d = q[first + 3];
  return (b * 2 + (c - a) * t + (a * 2 - b * 5 + c * 4 - d) * (t * t) + (b * 3 - a - c * 3 + d) * (t * t * t)) * 0.5;
}

DoublePoint UniformBSpline(const TruePath& q, size_t first, double t) {
  const double s = 1 - t;
  // The weights add up to 6. At t = 0 they are 1, 4, 1 and 0, so the curve passes near its control
  // points but in general not through them.
  return (q[first] * (s * s * s) + q[first + 1] * (3 * t * t * t - 6 * t * t + 4) +
          q[first + 2] * (3 * s * s * s - 6 * s * s + 4) + q[first + 3] * (t * t * t)) *
         (1.0 / 6);
}

TruePath TraceSpline(const TruePath& controls, DoublePoint (*segment)(const TruePath&, size_t, double)) {
  const size_t segments = controls.size() - 3;
  return Sample([&](double t) {
    // At t = 1 the product equals segments, and the formula would read past the last point. The
    // limit evaluates the last segment at its own end instead.
    const size_t first = std::min(static_cast<size_t>(t * segments), segments - 1);
    return segment(controls, first, t * segments - first);
  });
}

constexpr SplineEndMode kModes[] = {SplineEndMode::BothKept, SplineEndMode::FloatingEnd, SplineEndMode::FloatingStart,
                                    SplineEndMode::BothFloating};

TEST(BSpline, MatchesTheBasisFunctionsInEveryEndMode) {
  for (const SplineEndMode mode : kModes) {
    // A kept end behaves as if the polygon were mirrored there.
    TruePath q = ToTruePath(kControls);
    // The end is added before the start, because inserting in front would shift the indices 4 and
    // 5. Mirroring makes the curve reach the end itself: (q4 + 4 * q5 + 2 * q5 - q4) / 6 = q5.
    if (!EndFloats(mode)) q.push_back(q[5] * 2 - q[4]);
    if (!StartFloats(mode)) q.insert(q.begin(), q[0] * 2 - q[1]);
    PointBuffer flat;
    AppendSplinePoints(flat, kControls, false, mode);
    EXPECT_LT(PathGap(ToTruePath(flat), TraceSpline(q, UniformBSpline)), 2) << static_cast<int>(mode);
  }
}

TEST(BSpline, ThreePointsAndTheLinkToEarlierOnes) {
  const PointBuffer corner{{0, 0}, {30, 0}, {30, 30}};
  PointBuffer out;
  AppendBSplineBeziers(out, corner);
  // The handles lie at the thirds of each leg, and the joint is half-way between (20, 0) and (30,
  // 10), at (25, 5).
  EXPECT_EQ(out, (PointBuffer{{0, 0}, {10, 0}, {20, 0}, {25, 5}, {30, 10}, {30, 20}, {30, 30}}));
  // A floating end stops at the joint of the last but one point, a floating start begins there.
  for (const auto& [mode, expected] :
       {std::pair{SplineEndMode::FloatingEnd, PointBuffer{{0, 0}, {10, 0}, {20, 0}, {25, 5}}},
        {SplineEndMode::FloatingStart, PointBuffer{{25, 5}, {30, 10}, {30, 20}, {30, 30}}},
        {SplineEndMode::BothFloating, PointBuffer{{25, 5}}}}) {
    out.clear();
    AppendSplineModeBeziers(out, corner, mode);
    EXPECT_EQ(out, expected) << static_cast<int>(mode);
  }
  out = {{7, 7}};
  AppendSplineModeBeziers(out, corner, SplineEndMode::BothFloating);
  // One cubic links the earlier point to the joint where the curve begins. Its second handle is
  // the first control point (0, 0).
  EXPECT_EQ(out, (PointBuffer{{7, 7}, {7, 7}, {0, 0}, {25, 5}}));
}

DoublePoint DeBoor(PointSpan points, std::vector<double> knots, double t) {
  // Repeating the outer knots makes the curve start and end on the outer control points. The
  // braces copy the value, since insert must not be given a reference into the vector it changes.
  knots.insert(knots.begin(), 3, double{knots.front()});
  knots.insert(knots.end(), 3, double{knots.back()});
  // k becomes the span that holds t, but no more than the last control point. At the final knot
  // the last real span is therefore used, not an empty one among the repeats.
  size_t k = 3;
  while (k + 1 < points.size() && t >= knots[k + 1]) ++k;
  TruePath d = ToTruePath(points);
  for (size_t level = 1; level <= 3; ++level) {
    // Runs downwards so that d[i - 1] still holds the value of the previous level when d[i] is
    // computed from it.
    for (size_t i = k; i >= k - 3 + level; --i) {
      const double share = (t - knots[i]) / (knots[i + 4 - level] - knots[i]);
      d[i] = d[i - 1] * (1 - share) + d[i] * share;
    }
  }
  return d[k];
}

TEST(BSpline, NonUniformMatchesDeBoor) {
  PointBuffer points = kControls;
  points.push_back({0, -900});
  // There must be two more points than knots, 7 for 5 here. Each pass removes one of both, down to
  // a single cubic with 4 points and 2 knots.
  for (std::vector<double> knots{0, 1, 3.5, 4, 7}; knots.size() >= 2; knots.pop_back(), points.pop_back()) {
    PointBuffer chain;
    ASSERT_TRUE(AppendNonUniformBSplineBeziers(chain, points, knots));
    const TruePath exact = Sample([&](double t) { return DeBoor(points, knots, t * knots.back()); });
    EXPECT_LT(PathGap(TraceChain(chain), exact), 2.5) << points.size();
  }
  PointBuffer none;
  // Four knots fit six points, but repeated inner knots are refused. In the next call the count
  // itself is wrong. Neither may leave points behind.
  EXPECT_FALSE(AppendNonUniformBSplineBeziers(none, kControls, std::vector<double>{0, 0, 0, 1}));
  EXPECT_FALSE(AppendNonUniformBSplineBeziers(none, kControls, std::vector<double>{0, 1, 2}));
  EXPECT_TRUE(none.empty());
}

TEST(ParabolicSpline, OpenFormsPassThroughTheirPoints) {
  for (const SplineEndMode mode : kModes) {
    // A kept end behaves as if its parabola went on for one more point.
    TruePath q = ToTruePath(kControls);
    // The added point makes the third difference zero, which is what continuing a parabola means.
    // As in the B-spline test, the end must be extended before the start.
    if (!EndFloats(mode)) q.push_back((q[5] - q[4]) * 3 + q[3]);
    if (!StartFloats(mode)) q.insert(q.begin(), (q[0] - q[1]) * 3 + q[2]);
    PointBuffer flat;
    AppendClosedSpline(flat, kControls, true, mode);
    // Each segment adds 47 points and the last point closes the count: five segments give 236 when
    // both ends are kept, three give 142 when both float.
    EXPECT_EQ(flat.size(), 47 * (q.size() - 3) + 1);
    EXPECT_LT(PathGap(ToTruePath(flat), TraceSpline(q, CatmullRom)), 2.5) << static_cast<int>(mode);
    if (mode != SplineEndMode::BothKept) continue;

    PointBuffer chain;
    AppendClosedSplineBeziers(chain, kControls, false);
    EXPECT_LT(PathGap(TraceChain(chain), TraceSpline(q, CatmullRom)), 4);
    chain.clear();
    AppendClosedSplineBeziers(chain, kControls, true);
    // Closing joins the last of the six points to the first, so there are six cubics, 1 + 3 * 6
    // points.
    EXPECT_EQ(chain.size(), 19u);
    EXPECT_EQ(chain.back(), chain.front());
  }
}

TEST(ParabolicSpline, ShortPolygonsAndTheirEnds) {
  const PointBuffer three{{0, 0}, {1000, 500}, {0, 1000}};
  PointBuffer out;
  StepParabolicSpline({out, true}, three, /*skip_ends=*/false);
  // 47 steps of 11 for each half, then the last point.
  ASSERT_EQ(out.size(), 95u);
  EXPECT_EQ(out[0], three[0]);
  EXPECT_EQ(out[47], three[1]);
  EXPECT_EQ(out[94], three[2]);
  out.clear();
  StepParabolicSpline({out, true}, three, /*skip_ends=*/true);
  // Without its two end segments a three-point polygon has nothing left to draw but its middle
  // point.
  EXPECT_EQ(out, PointBuffer{three[1]});

  const PointBuffer two{{0, 0}, {9, 3}};
  out.clear();
  AppendClosedSpline(out, two, true, SplineEndMode::BothKept);
  EXPECT_EQ(out, two);
  out.clear();
  AppendClosedSplineBeziers(out, two, true);
  // Two points stay one straight cubic, even though closing is requested.
  EXPECT_EQ(out, (PointBuffer{{0, 0}, {3, 1}, {6, 2}, {9, 3}}));
  out.clear();
  AppendClosedSplineBeziers(out, three, false);
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[3], three[1]);
  EXPECT_EQ(out[6], three[2]);
}

TEST(ParabolicSpline, ARingHasNoCornerAtItsSeamEvenFarOut) {
  PointBuffer ring = kControls;
  ring.push_back(ring[0]);
  for (IntPoint& point : ring) point.x += 5'000'000;
  TruePath q = ToTruePath(ring);
  // The ring repeats its first point at index 6, so ring[1] follows the last point and ring[5]
  // precedes the first. The reference then runs smoothly through the seam, and a corner in the
  // result would show up as a gap.
  q.push_back(ToDoublePoint(ring[1]));
  q.insert(q.begin(), ToDoublePoint(ring[5]));

  PointBuffer flat;
  AppendClosedSpline(flat, ring, false, SplineEndMode::BothKept);
  EXPECT_LT(PathGap(ToTruePath(flat), TraceSpline(q, CatmullRom)), 2.5);
  PointBuffer chain;
  AppendClosedSplineBeziers(chain, ring, true);
  EXPECT_LT(PathGap(TraceChain(chain), TraceSpline(q, CatmullRom)), 4);
}

}  // namespace
}  // namespace vrt::test
