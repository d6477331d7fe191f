/*
 * Points and shapes are sent through matrices and warp grids, alone, stacked and composed into one
 * entry. Grid makes a record that covers kArea, and Arch bends its top edge into a known parabola,
 * so expected positions can be worked out by hand. The tests then look at which kind a mapped
 * shape takes, how many points it gets and in which order several steps apply.
 */
#include "render/shapes/shape_warp.h"

#include <gtest/gtest.h>

#include "support/geometry_printers.h"

namespace vrt {
namespace {

constexpr IntRect kArea{0, 0, 30720, 30720};

WarpRecord Grid(WarpMode mode, const Transform& matrix = {}) {
  WarpRecord record;
  InitWarpRecordGrid(record, kArea, 1, 1, mode);
  TransformWarpControlPoints(record, matrix);
  return record;
}

// Lifts the top edge into a parabola 6000 high.
WarpRecord Arch() {
  // The two inner controls of the top edge have a joint weight of 3t(1 - t), so the edge follows
  // -24000 * t * (1 - t) and reaches -6000 in the middle.
  WarpRecord record = Grid(WarpMode::Cubic);
  record.points[1].y = record.points[2].y = -8000;
  return record;
}

IntPoint Through(std::initializer_list<TransformEntry> pushed, IntPoint point) {
  TransformStack stack;
  for (const TransformEntry& entry : pushed) stack.PushTransformEntry(entry);
  ApplyTransformStackToPoints(stack, {&point, 1});
  return point;
}

TEST(TransformStacks, LastPushedAppliesFirstAndWarpsAreCounted) {
  TransformStack stack;
  EXPECT_FALSE(stack.PopTransformEntry());
  stack.PushTransformEntry({Transform::Scaling(2, 2), WarpArray(1)});
  stack.PushTransformEntry({Transform::Translation(10, 0)});
  // The translation was pushed last and applies first: (1 + 10) * 2 = 22. The other order would
  // give 12.
  EXPECT_EQ(TransformPoint(CompositeTransformStack(stack), {1, 0}), (IntPoint{22, 0}));
  // The first entry does hold a record, but an empty one, and that must not count as a warp.
  EXPECT_FALSE(stack.HasWarps());

  stack.PushTransformEntry({{}, {Arch()}});
  IntPoint top_middle{15360, 0};
  ApplyTransformStackToPoints(stack, {&top_middle, 1});
  // The arch gives (15360, -6000), the translation (15370, -6000), and the scaling doubles both.
  EXPECT_EQ(top_middle, (IntPoint{30740, -12000}));
  EXPECT_TRUE(stack.HasWarps());
  EXPECT_TRUE(stack.PopTransformEntry());
  EXPECT_FALSE(stack.HasWarps());
}

TEST(TransformStacks, ComposedEntryMapsAsTheTwoInTurn) {
  const TransformEntry plain{{0.5, 0, 0, 1, 7680, 0}};
  const TransformEntry warped{Transform::Scaling(2, 2), {Arch()}};
  const TransformEntry with_empty_record{{}, {Arch(), WarpRecord()}};
  const std::pair<TransformEntry, TransformEntry> cases[] = {
      {plain, plain}, {plain, warped}, {warped, plain}, {with_empty_record, plain}};
  for (const auto& [first, second] : cases) {
    // A stack applies its last entry first, so pushing second and then first maps by first and
    // then by second, as the composed entry must.
    EXPECT_EQ(Through({ComposeTransformEntries(first, second)}, {7680, 0}), Through({second, first}, {7680, 0}));
  }
}

TEST(ShapeWarps, CubicWarpBendsStraightEdgesOnlyWhenFlattening) {
  ShapeRecord box = InitRectShape(ShapeKind::Rectangle, kArea);
  MapShapeThroughEntry(box, {{}, {Arch()}}, true);
  EXPECT_EQ(box.kind, ShapeKind::Polygon);
  int lifted = 0;
  for (const IntPoint point : box.points) {
    if (point.y >= 0) continue;
    const double t = point.x / 30720.0;
    EXPECT_NEAR(point.y, -24000 * t * (1 - t), 2);
    ++lifted;
  }
  // The straight top edge has to gain points of its own, or only its corners would be mapped and
  // it would stay flat.
  EXPECT_GT(lifted, 25);

  ShapeRecord line = InitShape(ShapeKind::Polygon, PointBuffer{{0, 0}, {15360, 0}}, false);
  MapShapeThroughEntry(line, {{}, {Arch()}}, false);
  // Without flattening just the given points move, and none are added between them.
  EXPECT_EQ(line.points, (PointBuffer{{0, 0}, {15360, -6000}}));
}

TEST(ShapeWarps, VeryDenseShapeIsNotSubdivided) {
  ShapeRecord zigzag;
  for (int32_t x = 0; x < 20000; ++x) zigzag.points.push_back({x, x % 2 * 30000});
  MapShapeThroughEntry(zigzag, {{}, {Arch()}}, true);
  // Each leg is about 30000 long, so splitting them all would multiply 20000 points; the count
  // must stay as it is.
  ASSERT_EQ(zigzag.points.size(), 20000u);
  EXPECT_EQ(zigzag.points[15360], (IntPoint{15360, -6000}));
}

TEST(ShapeWarps, BilinearWarpsKeepCurvesAndApplyInOrder) {
  const WarpArray warps{Grid(WarpMode::Bilinear, Transform::Scaling(0.5, 0.5)),
                        Grid(WarpMode::Bilinear, Transform::Translation(100, 0))};
  ShapeList list(InitRectShape(ShapeKind::Ellipse, kArea));
  MapShapeListThroughEntry(list, {{}, warps}, true, false);
  EXPECT_EQ(list[0].kind, ShapeKind::Bezier);
  // Halving comes first and the shift by 100 second. In the reverse order the left side would be
  // at 50 instead of 100.
  EXPECT_EQ(GetShapeListBounds(list), (IntRect{100, 0, 15460, 15360}));
}

TEST(ShapeWarps, RefittingGivesFewCubicsOfTheSameOutline) {
  ShapeList list(InitRectShape(ShapeKind::Rectangle, kArea));
  list[0].new_figure = true;
  MapShapeListThroughEntry(list, {}, true, true);
  EXPECT_EQ(list[0].kind, ShapeKind::Rectangle);

  MapShapeListThroughEntry(list, {{}, {Arch()}}, true, true);
  EXPECT_TRUE(list[0].kind == ShapeKind::Bezier && list[0].closed && list[0].new_figure);
  // Fewer than 40 points means at most 12 cubics for the whole outline, where flattening puts more
  // than 25 points on the top edge alone.
  EXPECT_LT(list[0].points.size(), 40u);
  EXPECT_NEAR(GetShapeListBounds(list).top, -6000, 800);
}

}  // namespace
}  // namespace vrt
