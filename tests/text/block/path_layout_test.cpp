/*
 * Checks the matrices that place glyphs along an open polygon. Along builds a layout from points
 * and a placement word, whose low bits choose where the run lies on the path and whose bits from
 * 0x10 choose how glyphs are oriented. Place then sets the advances and computes one matrix per
 * glyph, with the glyph's origin in dx and dy. Expected positions are worked out by plain
 * geometry, and the last tests cover paths and advances at the limits.
 */
#include "text/block/path_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace vrt {
namespace {

constexpr uint32_t kForward = 0, kBackward = 1, kCentred = 2, kSpread = 3, kRotated = 0x10;

TextPathLayout Along(const PointBuffer& points, uint32_t placement) {
  return {InitShape(ShapeKind::Polygon, points, false), placement, 0};
}

// The layout is taken by value, so the caller's object keeps its own advances. A refused layout
// makes value() throw, which fails the test.
std::vector<Transform> Place(TextPathLayout layout, const std::vector<int32_t>& advances) {
  layout.SetGlyphAdvances(advances);
  return layout.ComputeGlyphMatrices().value();
}

TEST(PathLayout, PlacesGlyphsOnALineInEveryMode) {
  // The path is 10000 long and the advances add up to 4000, so a backward run starts at 6000 and a
  // centred one at 3000. Spreading spaces the starts evenly, not the gaps: the last glyph starts
  // at 9000 to end with the path, and the middle one at 4500.
  const struct {
    uint32_t mode;
    std::vector<double> starts;
  } cases[] = {{kForward, {0, 1000, 3000}},
               {kBackward, {6000, 7000, 9000}},
               {kCentred, {3000, 4000, 6000}},
               {kSpread, {0, 4500, 9000}}};
  for (const auto& [mode, starts] : cases) {
    SCOPED_TRACE(mode);
    // In the direction (0.6, 0.8), with a vertex on the way.
    const auto matrices = Place(Along({{0, 0}, {1500, 2000}, {6000, 8000}}, mode | kRotated), {1000, 2000, 1000});
    for (size_t i = 0; i < starts.size(); ++i) {
      EXPECT_NEAR(matrices[i].dx, starts[i] * 0.6, 3);
      EXPECT_NEAR(matrices[i].dy, starts[i] * 0.8, 3);
      EXPECT_NEAR(matrices[i].m11, 0.6, 0.002);
      EXPECT_NEAR(matrices[i].m21, -0.8, 0.002);
    }
  }
}

TEST(PathLayout, GlyphsOnACircleAreItsChords) {
  constexpr double kRadius = 100000;
  constexpr int32_t kAdvance = 9000;
  PointBuffer circle;
  constexpr int kSides = 361;  // odd: from a middle on a vertex, the search for a distance of 0 would go 100 units
  // The last point repeats the first, which closes the circle although the polygon is open.
  for (int side = 0; side <= kSides; ++side) {
    const double angle = 2 * std::numbers::pi * side / kSides;
    circle.push_back({RoundToInt32(kRadius * std::cos(angle)), RoundToInt32(kRadius * std::sin(angle))});
  }
  // A glyph spans a chord, so both ends of its baseline lie on the circle. Measuring 9000 along
  // the arc instead would lose about 3 units per glyph, some 118 by the fortieth, well over the
  // tolerance of 60.
  const double step = 2 * std::asin(kAdvance / (2 * kRadius));
  const std::pair<uint32_t, double> first_angles[] = {
      {kForward, 0}, {kBackward, -40 * step}, {kCentred, std::numbers::pi - 20 * step}};
  for (const auto& [mode, first] : first_angles) {
    const auto matrices = Place(Along(circle, mode | kRotated), std::vector(40, kAdvance));
    for (int i = 0; i < 40; ++i) {
      const double angle = first + i * step;
      EXPECT_NEAR(matrices[i].dx, kRadius * std::cos(angle), 60) << mode << ' ' << i;
      EXPECT_NEAR(matrices[i].dy, kRadius * std::sin(angle), 60) << mode << ' ' << i;
      // A chord runs parallel to the tangent at its middle, hence the half step.
      EXPECT_NEAR(matrices[i].m12, std::cos(angle + step / 2), 0.003) << mode << ' ' << i;
    }
  }
}

TEST(PathLayout, OrientationAndOffsetShapeTheMatrix) {
  const std::pair<uint32_t, LinearTransform> cases[] = {
      {0, {1, 0, 0, 1}}, {0x10, {0.6, 0.8, -0.8, 0.6}}, {0x20, {1, 0.8, 0, 1}}, {0x30, {1, 0, -0.8, 1}}};
  for (const auto& [orientation, linear] : cases) {
    TextPathLayout layout = Along({{0, 0}, {600, 800}}, orientation);
    layout.baseline_offset = 10;
    // The offset moves the origin at right angles to the path: 10 times (-0.8, 0.6) is (-8, 6),
    // whatever the orientation. The orientation changes only the linear part: 0x20 slants the
    // baseline and keeps the uprights, 0x30 does the reverse.
    EXPECT_EQ(Place(layout, {500}).front(), Transform(linear, -8, 6)) << orientation;
  }
}

TEST(PathLayout, StartsOnTheSegmentNearestToTheStartPointAndRunsOnBeyondTheEnd) {
  TextPathLayout layout = Along({{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}}, kForward);
  // This point lies on the third segment, 500 before the end. The first advance of 750 passes the
  // end by 250, and the second glyph continues in the direction of that segment.
  layout.SetPathStartPoint({1500, 1000});
  const auto matrices = Place(layout, {750, 750});
  EXPECT_EQ(matrices[0], Transform::Translation(1500, 1000));
  EXPECT_EQ(matrices[1], Transform::Translation(2250, 1000));
}

TEST(PathLayout, RefusesPathsWithoutASegmentAndTooManyGlyphs) {
  for (const PointBuffer& points : {PointBuffer{}, PointBuffer{{5, 5}}}) {
    TextPathLayout layout = Along(points, kBackward);
    layout.SetPathStartPoint({1, 1});
    EXPECT_FALSE(layout.ComputeGlyphMatrices());
  }
  TextPathLayout layout = Along({{0, 0}, {10, 0}}, kForward);
  // 1364 glyphs are the most that a layout accepts. They may run far past this path of 10 units.
  EXPECT_EQ(Place(layout, std::vector(1364, 1)).size(), 1364u);
  layout.SetGlyphAdvances(std::vector(1365, 1));
  EXPECT_FALSE(layout.ComputeGlyphMatrices());
}

TEST(PathLayout, DegeneratePathsAndExtremeAdvancesGiveFiniteMatrices) {
  // Zero is listed twice to make coinciding points more frequent. The fixed seed repeats the same
  // cases on each run.
  const int32_t values[] = {0, 0, 1, -1, 1000, INT32_MAX, INT32_MIN};
  std::mt19937 random(1);
  const auto any = [&] { return values[random() % std::size(values)]; };
  for (uint32_t round = 0; round < 4000; ++round) {
    // The round number serves as the placement word, so the modes and orientations all come up,
    // along with higher bits.
    TextPathLayout layout = Along({{any(), any()}, {any(), any()}, {any(), any()}}, round);
    if (round % 3 == 0) layout.SetPathStartPoint({any(), any()});
    for (const Transform& m : Place(layout, {any(), any(), any()})) {
      // An infinity or a NaN in one term makes the whole sum non-finite, so one check covers all
      // six.
      ASSERT_TRUE(std::isfinite(m.m11 + m.m12 + m.m21 + m.m22 + m.dx + m.dy)) << round;
    }
  }
}

}  // namespace
}  // namespace vrt
