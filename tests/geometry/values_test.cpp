/*
 * Covers the small value types the rest of the geometry builds on: rounding, rectangles, point
 * buffers, lists of polylines and the value stack. The tests concentrate on edges: halves, NaN,
 * results beyond 32 bits, division by zero, empty containers, and a container given to a function
 * as both source and target. Several run a chain of calls on one object, so an expected value
 * depends on the order of the steps before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/point_buffer.h"
#include "geometry/rounding.h"
#include "geometry/value_stack.h"
#include "support/geometry_printers.h"

namespace vrt {
namespace {

TEST(Rounding, HalvesGoAwayFromZeroAndTheRestIsClamped) {
  // 2147483647.75 would round to one more than an int32_t can hold, so it has to be clamped. NaN
  // has no nearest number and becomes 0.
  const std::pair<double, int32_t> cases[] = {{2.5, 3},
                                              {-2.5, -3},
                                              {-0.4, 0},
                                              {2147483647.0, INT32_MAX},
                                              {2147483647.75, INT32_MAX},
                                              {-3e9, INT32_MIN},
                                              {INFINITY, INT32_MAX},
                                              {NAN, 0},
                                              {-2147483648.0, INT32_MIN}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundToInt32(value), rounded) << value;
}

TEST(Rounding, MulDivRoundsHalvesUpward) {
  for (int a = -20; a <= 20; ++a) {
    // Halves go up here, not away from zero: -1 * 3 / 2 = -1.5 gives -1, where RoundToInt32 would
    // give -2. Negative divisors follow the same rule.
    for (const int c : {-4, -3, 1, 2, 6}) EXPECT_EQ(MulDivRound(a, 3, c), std::floor(a * 3.0 / c + 0.5));
  }
  // The product needs 64 bits before the division brings it back into range.
  EXPECT_EQ(MulDivRound(INT32_MAX, INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(MulDivRound(INT32_MIN, 5, 1), INT32_MIN);
  // Division by zero gives the limit on the side of the numerator's sign, and 0 over 0 gives 0.
  EXPECT_EQ(MulDivRound(-1, 1, 0), INT32_MIN);
  EXPECT_EQ(MulDivRound(0, 1, 0), 0);
}

TEST(Rect, SidesAreIncludedAndTheEmptyOneIsNeutral) {
  // Rectangles that share only a corner meet in one point, which is not empty. One unit further
  // apart they give the empty rectangle.
  EXPECT_EQ(IntersectIntRect({0, 0, 10, 10}, {10, 10, 20, 20}), (IntRect{10, 10, 10, 10}));
  EXPECT_EQ(IntersectIntRect({0, 0, 10, 10}, {11, 0, 20, 10}), kEmptyIntRect);
  EXPECT_EQ(IntersectDoubleRect({0, 0, 1, 1}, {0, 1.5, 1, 2}), kEmptyDoubleRect);
  EXPECT_EQ(UnionIntRect(kEmptyIntRect, {5, 6, 7, 8}), (IntRect{5, 6, 7, 8}));
  EXPECT_EQ(UnionDoubleRect({-1, 7, 6, 9}, {5, 6, 7, 8}), (DoubleRect{-1, 6, 7, 9}));
  EXPECT_TRUE(UnionIntRect(kEmptyIntRect, kEmptyIntRect).IsEmpty());
  // Sides already at the limits of 32 bits stay there instead of wrapping around.
  EXPECT_EQ(InflateIntRect({INT32_MIN, 0, INT32_MAX, 0}, 5, 2), (IntRect{INT32_MIN, -2, INT32_MAX, 2}));
}

TEST(Rect, AnchorTakesUnknownCodesForTheMiddle) {
  const IntRect rect{-3, -7, 0, 0};
  // The low hex digit chooses top, middle or bottom and the next one left, middle or right; in
  // 0x120 the third digit has no effect. The middles -1.5 and -3.5 come out as -1 and -3.
  EXPECT_EQ(GetRectAnchor(rect, 0x11), (IntPoint{-1, -3}));
  EXPECT_EQ(GetRectAnchor(rect, 0x02), (IntPoint{-3, 0}));
  EXPECT_EQ(GetRectAnchor(rect, 0x120), (IntPoint{0, -7}));
  // Both 7 and 3 mean the middle. Adding left and right in 32 bits would overflow here.
  EXPECT_EQ(GetRectAnchor({INT32_MAX, 0, INT32_MAX, 8}, 0x73), (IntPoint{INT32_MAX, 4}));
}

TEST(PointBuffers, AppendTheirOwnPointsAndGrowGeometrically) {
  PointBuffer buffer{{1, 2}, {3, 4}};
  // The source lies in the buffer that grows, so its storage may move while it is still being
  // read.
  AppendPoints(buffer, buffer);
  EXPECT_EQ(buffer, (PointBuffer{{1, 2}, {3, 4}, {1, 2}, {3, 4}}));

  int moves = 0;
  for (int i = 0; i < 50000; ++i) {
    const size_t capacity = buffer.capacity();
    AppendPoints(buffer, PointSpan(buffer).first(1));
    moves += buffer.capacity() != capacity;
  }
  // Growing by a constant factor moves the storage a few dozen times at most, while growing by a
  // fixed small step would do so thousands of times.
  EXPECT_LT(moves, 30);
}

TEST(PolylineLists, CopiesSkipEmptyPolylinesButAdoptionKeepsThem) {
  PolylineList list;
  PointBuffer points{{1, 2}, {-7, 4}};
  AdoptPolyline(list, points);
  // The first call took the points and left the buffer empty, so this one adds an empty polyline.
  // Appending the list to itself then copies just the one that has points.
  AdoptPolyline(list, points);
  AppendPolylineListCopy(list, list);
  EXPECT_EQ(list, (PolylineList{{{1, 2}, {-7, 4}}, {}, {{1, 2}, {-7, 4}}}));

  // The given rectangle is extended, not replaced: top stays 0 although the smallest y in the list
  // is 2.
  IntRect bounds{0, 0, 0, 0};
  GetPolylineListBounds(list, bounds);
  EXPECT_EQ(bounds, (IntRect{-7, 0, 1, 4}));
}

TEST(PolylineLists, ArithmeticTruncatesAndNeverTraps) {
  // The points go to (3, 6), (-21, 12), then (13, 7), (-11, 13), then (13, 5), (-11, 11), and
  // swapped to (5, 13), (11, -11). Halving cuts towards zero, -11 to -5, and the last step
  // reverses their order.
  PolylineList list{{{1, 2}, {-7, 4}}};
  ScalePolylineList(list, 3);
  OffsetPolylineListXY(list, 10, 1);
  SubtractPolylineListOffset(list, {0, 2});
  SwapPolylineListXY(list);
  DividePolylineList(list, 2);
  ReversePolylineList(list);
  EXPECT_EQ(list, (PolylineList{{{5, -5}, {2, 6}}}));

  // The quotient INT32_MIN / -1 does not fit and stays INT32_MIN, while 1 becomes -1. Dividing by
  // 0 then changes nothing.
  list = {{{INT32_MIN, 1}}};
  DividePolylineList(list, -1);
  DividePolylineList(list, 0);
  EXPECT_EQ(list[0][0], (IntPoint{INT32_MIN, -1}));
}

TEST(ValueStacks, AnswerZeroWhenEmpty) {
  ValueStack<int> stack;
  // With nothing to replace, setting the top pushes the value. The 1 is therefore still there when
  // the 3 has been popped.
  SetTopStackValue(stack, 1);
  PushStackValue(stack, 2);
  SetTopStackValue(stack, 3);
  EXPECT_EQ(PeekStackValue(stack), 3);
  for (const int expected : {3, 1, 0}) EXPECT_EQ(PopStackValue(stack), expected);
}

}  // namespace
}  // namespace vrt
