/*
 * Lists of shapes are built in memory and then asked for what a caller needs from them: growth,
 * ends, bounds, polylines, hits and bands. The hit tests compare the answers with plain geometry,
 * such as the distance from the centre of two concentric circles. Each test builds its own shapes,
 * so they share no state and may run in any order.
 */
#include "render/shapes/shape_list.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/shapes/shape_scan.h"
#include "support/geometry_printers.h"

namespace vrt {
namespace {

ShapeRecord Line(IntPoint from, IntPoint to) { return InitShape(ShapeKind::Polygon, PointBuffer{from, to}, false); }

TEST(ShapeLists, KeepTheirOrderAndGrowGeometrically) {
  ShapeList list;
  int moves = 0;
  for (int i = 0; i < 5000; ++i) {
    const ShapeRecord* before = list.data();
    list.push_back(Line({i, 0}, {0, 0}));
    moves += list.data() != before;
  }
  // Doubling from one element passes 5000 after 14 allocations; 30 leaves room for a smaller
  // factor but not for growth by a few elements at a time.
  EXPECT_LT(moves, 30);

  const ShapeList copy = list;
  list.clear();
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(copy.size(), 5000u);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(copy[i].points.at(0).x, i);
}

TEST(ShapeLists, FillabilityEndsAndPolylines) {
  const ShapeRecord box = InitRectShape(ShapeKind::Rectangle, {0, 0, 4, 2});
  const ShapeRecord line = Line({1, 1}, {9, 1});
  EXPECT_FALSE(IsFillableShapeList({}));
  EXPECT_FALSE(IsFillableShapeList(ShapeList(line)));
  EXPECT_TRUE(IsFillableShapeList(ShapeList(box)));
  EXPECT_TRUE(IsFillableShapeList(ShapeList{line, line}));

  const ShapeList list{box, line, ShapeRecord()};
  // The closed box and the empty last record have no ends to give, so the line alone supplies
  // them.
  EXPECT_EQ(GetShapeListPathEnds(list), (PathEnds{1800, 0, {1, 1}, {9, 1}}));
  EXPECT_EQ(GetShapeListPathEnds(ShapeList(box)), kNoPathEnds);
  EXPECT_EQ(GetShapeListBounds(list), (IntRect{0, 0, 9, 2}));
  PolylineList polylines;
  EXPECT_TRUE(ShapeListToPolylines(list, polylines));
  // The closed box repeats its first corner at the end, and the empty record yields no polyline.
  EXPECT_EQ(polylines, (PolylineList{{{0, 0}, {0, 2}, {4, 2}, {4, 0}, {0, 0}}, line.points}));
}

TEST(ShapeHits, RingIsHitAsItsRadiiSay) {
  ShapeList ring{InitRectShape(ShapeKind::Ellipse, {-100, -100, 100, 100}),
                 InitRectShape(ShapeKind::Ellipse, {-50, -50, 50, 50})};
  for (int32_t y = -117; y <= 120; y += 13) {
    for (int32_t x = -119; x <= 120; x += 7) {
      SCOPED_TRACE(testing::PrintToString(IntPoint{x, y}));
      const auto hits = [&](ShapeHitMode mode, FillRule rule, int32_t tolerance) {
        return HitTestShapeList(ring, {x, y}, mode, rule, tolerance);
      };
      const double radius = std::hypot(x, y);
      const double from_outline = std::min(std::abs(radius - 100), std::abs(radius - 50));
      ASSERT_EQ(hits(ShapeHitMode::Bounds, FillRule::Alternate, 2), std::abs(x) <= 102 && std::abs(y) <= 102);
      // With a tolerance of 5, distances from 3 to 10 are left out, because rounding and
      // flattening may tip them either way.
      if (from_outline < 3 || from_outline > 10) {
        ASSERT_EQ(hits(ShapeHitMode::Outline, FillRule::Alternate, 5), from_outline < 3);
      }
      if (from_outline < 3) continue;
      // Both circles run the same way round. At (0, 0) the two outlines cancel out under Alternate
      // and leave a hole, but add up under Winding and give a hit.
      ASSERT_EQ(hits(ShapeHitMode::Area, FillRule::Alternate, 0), radius > 50 && radius < 100);
      ASSERT_EQ(hits(ShapeHitMode::Area, FillRule::Winding, 0), radius < 100);
    }
  }
}

TEST(ShapeHits, EdgesCountAndHugeShapesCostNothing) {
  const auto hits = [](const ShapeRecord& shape, IntPoint point, ShapeHitMode mode) {
    ShapeList list(shape);
    return HitTestShapeList(list, point, mode, FillRule::Alternate, 0);
  };
  const ShapeRecord box = InitRectShape(ShapeKind::Rectangle, {0, 0, 10, 10});
  EXPECT_TRUE(hits(box, {10, 10}, ShapeHitMode::Area));
  EXPECT_FALSE(hits(box, {5, 5}, static_cast<ShapeHitMode>(3)));
  EXPECT_TRUE(hits(Line({10, 0}, {0, 0}), {5, 0}, ShapeHitMode::Outline));

  const ShapeRecord half =
      InitShape(ShapeKind::Polygon,
                PointBuffer{{-1000000000, -1000000000}, {1000000000, 1000000000}, {-1000000000, 1000000000}}, true);
  // The long edge lies on y = x and the inside is where y exceeds x, so ten units in x decide the
  // result at a size where products no longer fit 32 bits.
  EXPECT_TRUE(hits(half, {900000000, 900000000}, ShapeHitMode::Outline));
  EXPECT_TRUE(hits(half, {899999990, 900000000}, ShapeHitMode::Area));
  EXPECT_FALSE(hits(half, {900000010, 900000000}, ShapeHitMode::Area));
}

TEST(ShapeLists, DecomposeIntoBandsThatSpanTheShape) {
  const ShapeList list(InitRectShape(ShapeKind::Ellipse, {0, 0, 80, 40}));
  IntRect covered = kEmptyIntRect;
  const auto collect = [&](PointSpan band) {
    ExtendBoundsByPoints(covered, band);
    return true;
  };
  EXPECT_TRUE(DecomposeShapeList(list, collect, {}));
  // The bands may fall short of the box by one unit on any side and pass it by one only at the
  // right and bottom.
  EXPECT_TRUE(covered.Contains(IntRect{1, 1, 79, 39}) && (IntRect{0, 0, 81, 41}).Contains(covered));
}

}  // namespace
}  // namespace vrt
