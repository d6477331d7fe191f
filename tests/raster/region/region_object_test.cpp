/*
 * Builds regions from shape records and checks the point shapes they convert to. Capture feeds
 * shapes to a region one call at a time under the given flags, and Convert turns the region back
 * into shapes. A few tests skip Capture and drive the region directly, because they depend on the
 * order of begin, add and end calls. Expected points are written out by hand, except in the Bezier
 * test, where each shape converted alone serves as the model.
 */
#include "raster/region/region_object.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/geometry_printers.h"

namespace vrt {
namespace {

ShapeRecord Rectangle(const IntRect& rect) { return InitRectShape(ShapeKind::Rectangle, rect); }
ShapeRecord OpenLine(const PointBuffer& points) { return InitShape(ShapeKind::Polygon, points, false); }

RegionObject Capture(Flags<RegionFlag> flags, std::initializer_list<ShapeRecord> shapes,
                     const Transform* transform = nullptr) {
  RegionObject region(flags, RegionMode::Clip);
  for (const ShapeRecord& shape : shapes) region.AddShapesToRegion(ShapeList(shape), transform);
  return region;
}

// A failed conversion is recorded but does not end the test, since the ASSERT macros need a
// function returning void and this one returns the list.
ShapeList Convert(const RegionObject& region, const RegionConversion& conversion = {}) {
  ShapeList shapes;
  EXPECT_TRUE(region.RegionToPointShapes(shapes, conversion));
  return shapes;
}

TEST(RegionObject, FlagsDecideWhichShapesShareASubPathAndWhetherItCloses) {
  const ShapeRecord line = OpenLine({{-9, -9}, {-5, -1}});
  const ShapeList apart = Convert(
      Capture(RegionFlag::Closed | RegionFlag::SeparateShapes, {Rectangle({0, 0, 4, 4}), Rectangle({6, 6, 9, 9})}));
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_TRUE(apart[0].closed && apart[1].closed);
  EXPECT_EQ(apart[1].points, (PointBuffer{{6, 6}, {6, 9}, {9, 9}, {9, 6}, {6, 6}}));

  // Without flags both shapes share one open sub-path: 2 points from the line plus 5 from the
  // rectangle, whose ring repeats its first corner, make 7.
  const ShapeList joined = Convert(Capture({}, {line, Rectangle({0, 0, 4, 4})}));
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_FALSE(joined[0].closed);
  EXPECT_EQ(joined[0].points.size(), 7u);
}

TEST(RegionObject, EndingANestedSubPathReturnsToItsParent) {
  RegionObject region({}, RegionMode::Paint);
  region.BeginRegionPath(false);
  region.BeginRegionPath(true);
  region.AddShapesToRegion(ShapeList(OpenLine({{0, 0}, {5, 0}, {5, 5}})), nullptr);
  EXPECT_EQ(region.EndRegionPath(), 2u);
  EXPECT_EQ(region.EndRegionPath(), 1u);
  // Both begun sub-paths have been ended by now, yet this line comes out as shapes[0], ahead of
  // the one added earlier. Results follow the order of the sub-paths, not the order of adding.
  region.AddShapesToRegion(ShapeList(OpenLine({{1, 1}, {7, 1}, {7, 7}})), nullptr);
  EXPECT_EQ(region.EndRegionPath(), 0u);
  EXPECT_EQ(region.EndRegionPath(), 0u);

  const ShapeList shapes = Convert(region);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].points, (PointBuffer{{1, 1}, {7, 1}, {7, 7}}));
  // The nested path was begun with true, so its first point is repeated at the end; the outer one,
  // begun with false, keeps its three points.
  EXPECT_EQ(shapes[1].points, (PointBuffer{{0, 0}, {5, 0}, {5, 5}, {0, 0}}));
}

TEST(RegionObject, DegenerateSubPathsBecomeOpenOrEmpty) {
  // Two equal points span nothing, so the shape stays in the list with no points. Two distinct
  // points survive below, but are not marked closed despite the flag.
  EXPECT_TRUE(Convert(Capture(RegionFlag::Closed, {OpenLine({{3, 3}, {3, 3}})}))[0].points.empty());
  const ShapeRecord two = Convert(Capture(RegionFlag::Closed, {OpenLine({{3, 3}, {8, 3}})}))[0];
  EXPECT_EQ(two.points.size(), 2u);
  EXPECT_FALSE(two.closed);
}

TEST(RegionObject, ATransformIsAppliedOnRequestAndOnlyOnce) {
  const Transform shift{1, 0, 0, 1, 100, 0};
  RegionObject region = Capture({}, {OpenLine({{0, 0}, {5, 5}})}, &shift);
  EXPECT_EQ(Convert(region, {.apply_transforms = false})[0].points[0].x, 0);
  EXPECT_EQ(Convert(region)[0].points[0].x, 100);
  // Converting takes the region by const reference, so the transform was still pending until here.
  // Once it is applied to the region, a default conversion must give 100 again and not 200.
  region.ApplyRegionTransforms();
  EXPECT_EQ(Convert(region)[0].points[0].x, 100);
}

TEST(RegionObject, BezierFormJoinsEveryKindIntoWholePieces) {
  const ShapeRecord kinds[] = {
      Rectangle({100, 100, 160, 160}),
      Rectangle({160, 160, 100, 100}),
      InitRectShape(ShapeKind::Ellipse, {100, 100, 160, 160}),
      InitRoundRectShape({100, 100, 160, 160}, {20, 20}),
      InitArcShapeRecord({100, 100, 160, 160}, {160, 130}, {100, 130}, false, false, false),
      InitArcShapeRecord({100, 100, 160, 160}, {160, 130}, {130, 100}, false, true, false),
      InitShape(ShapeKind::Bezier, PointBuffer{{100, 100}, {120, 90}, {140, 90}, {160, 100}}, false),
      OpenLine({{100, 100}, {160, 100}}),
  };
  const RegionConversion beziers{.form = RegionForm::Beziers};
  for (const ShapeRecord& shape : kinds) {
    SCOPED_TRACE(ToNumber(shape.kind));
    PointBuffer alone;
    AppendShapeBeziers(shape, alone);
    // The empty line leaves no current point, so no joining piece may precede the shape and the
    // result equals the shape alone.
    EXPECT_EQ(Convert(Capture({}, {OpenLine({}), shape}), beziers)[0].points, alone);

    const PointBuffer points =
        Convert(Capture(RegionFlag::Closed, {OpenLine({{0, 0}, {9, 0}}), shape}), beziers)[0].points;
    // The line is one piece of 4 points. The joining piece adds 2 control points and ends on the
    // shape's own first point, so the shape starts at index 6. Closing adds 3 more, ending on the
    // start. For a shape of 4 points that makes 13, which is 1 + 3 * 4 and so four whole pieces.
    ASSERT_EQ(points.size(), 4 + 2 + alone.size() + 3);
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), points.begin() + 6));
    EXPECT_EQ(points.back(), points.front());
  }
  EXPECT_TRUE(Convert(Capture(RegionFlag::Closed, {OpenLine({})}), beziers)[0].points.empty());
  // A Bezier without points adds no piece that leads to it.
  const ShapeRecord line = OpenLine({{0, 0}, {9, 0}});
  PointBuffer line_alone;
  AppendShapeBeziers(line, line_alone);
  EXPECT_EQ(Convert(Capture({}, {line, InitShape(ShapeKind::Bezier, PointBuffer{}, false)}), beziers)[0].points,
            line_alone);

  ShapeList mixed;
  // The form is decided for each sub-path, so the rectangle stays a polygon although Beziers were
  // asked for. SeparateShapes keeps the two apart, and the indexes rely on the order of the kinds
  // table.
  Capture(RegionFlag::SeparateShapes, {kinds[6], kinds[0]}).RegionToPointShapesIfBezier(mixed, beziers);
  EXPECT_EQ(mixed[0].kind, ShapeKind::Bezier);
  EXPECT_EQ(mixed[1].kind, ShapeKind::Polygon);
}

}  // namespace
}  // namespace vrt
