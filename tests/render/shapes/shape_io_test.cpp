/*
 * Hand-built byte sequences go through the tagged and positional readers, and the results are
 * compared with records built in memory. StoredShape is the record that both layouts encode, apart
 * from the clockwise flag of the positional one. Streams that end too early show what a failed
 * read leaves behind.
 */
#include "render/shapes/shape_io.h"

#include <gtest/gtest.h>

#include "support/test_streams.h"

namespace vrt {
namespace {

using test::Bytes;
using test::PositionalStream;
using test::TaggedStream;

ShapeRecord StoredShape() {
  ShapeRecord shape = InitShape(ShapeKind::Spline, PointBuffer{{11, -12}}, true, 6, SplineEndMode::BothFloating);
  shape.reserved = 1;
  shape.rect = {1, 2, 3, 4};
  shape.corner = {5, 6};
  shape.start = {7, 8};
  shape.end = {9, 10};
  return shape;
}

TEST(ShapeReaders, TaggedShapeKeepsItsKindUntilReadWhole) {
  const Bytes stored = Bytes().U16(2, 1, 3, 6, 1, 0).I32(1, 2, 3, 4, 5, 6, 7, 8, 9, 10).U16(1).I32(11, -12);
  ShapeRecord shape = InitShape(ShapeKind::Polygon, PointBuffer(3), false);
  // The two missing bytes belong to the y of the only point, so the read fails at its very end:
  // the old kind must still stand, while the three old points are gone.
  TaggedStream cut(stored.First(stored.size() - 2));
  EXPECT_FALSE(ReadShapeRecord(cut, shape));
  EXPECT_TRUE(shape.points.empty() && shape.kind == ShapeKind::Polygon);

  TaggedStream whole(stored);
  EXPECT_TRUE(ReadShapeRecord(whole, shape));
  EXPECT_EQ(shape, StoredShape());
}

TEST(ShapeReaders, PositionalListHoldsOnlyTheShapesReached) {
  const Bytes shape = Bytes().U8(0x0D, 2, 3).U16(6).I32(5, 6, 7, 8, 9, 10, 1, 2, 3, 4).Number(1).I32(11, -12);
  // The second count announces 1073741823 shapes with one behind it, so the read must fail without
  // growing the list to that count.
  PositionalStream stream(Bytes().Number(1).Append(shape).Number(0x3FFFFFFF).Append(shape));
  ShapeList list;
  ASSERT_TRUE(ReadShapeListPositional(stream, list));
  ShapeRecord expected = StoredShape();
  expected.clockwise = true;
  EXPECT_EQ(list.back(), expected);

  EXPECT_FALSE(ReadShapeListPositional(stream, list));
  EXPECT_EQ(list.size(), 2u);
}

TEST(ShapeReaders, TransformEntryInBothForms) {
  // The three warps must be replaced, not added to.
  TransformEntry entry{{}, WarpArray(3)};
  TaggedStream tagged(Bytes().U8(0x10).F64(5).U16(1).Fill(24));
  EXPECT_TRUE(ReadTransformEntry(tagged, entry) && tagged.AtEnd());
  EXPECT_TRUE(entry.transform == Transform::Translation(5, 0) && entry.warps.size() == 1);

  PositionalStream positional(Bytes().U8(0x20).F64(6).Number(0));
  EXPECT_TRUE(ReadTransformBlock(positional, entry) && positional.AtEnd());
  EXPECT_TRUE(entry.transform == Transform::Translation(0, 6) && entry.warps.empty());
}

}  // namespace
}  // namespace vrt
