// Single lines and the small rectangle operations of the engine.
#include "textengine/line.h"
#include "layout_fixture.h"
#include "textengine/rect.h"

namespace vrt::test {
namespace {

using LineObjects = LayoutTest;

TEST(TlRects, EdgesCountAndEmptyRectanglesAddNothing) {
  // An empty rectangle is left out of a union, so its origin at 0, 0 does not pull the result
  // there.
  EXPECT_EQ(TlUnionRects({0, 0, 0, 5}, {10, 10, 2, 2}), (TlRect{10, 10, 2, 2}));
  EXPECT_EQ(TlUnionRects({10, 10, 2, 2}, {0, 0, 5, 0}), (TlRect{10, 10, 2, 2}));
  EXPECT_EQ(TlUnionRects({0, 0, 1, 1}, {10, 10, 2, 2}), (TlRect{0, 0, 12, 12}));

  // Rectangles that share just an edge meet in one of width 0; a gap of one unit gives none. In
  // the last case y runs from -3 to 2 and is cut to 0 to 2.
  EXPECT_EQ(TlIntersectRects({0, 0, 10, 10}, {10, 0, 5, 5}), (TlRect{10, 0, 0, 5}));
  EXPECT_EQ(TlIntersectRects({0, 0, 10, 10}, {11, 0, 5, 5}), std::nullopt);
  EXPECT_EQ(TlIntersectRects({0, 0, 10, 10}, {2, -3, 5, 5}), (TlRect{2, 0, 5, 2}));

  const TlRect box{0, 0, 10, 5};
  for (const TlPoint inside : {TlPoint{0, 0}, TlPoint{10, 5}, TlPoint{10, 0}}) EXPECT_TRUE(TlPointInRect(inside, box));
  for (const TlPoint outside : {TlPoint{11, 0}, TlPoint{0, -1}}) EXPECT_FALSE(TlPointInRect(outside, box));

  // A vertical line turns (x, y) into (W - y, x).
  EXPECT_EQ(TlLineToFramePoint({30, 200}, kTlVertical, 1000), (TlPoint{800, 30}));
  EXPECT_EQ(TlFrameToLinePoint({800, 30}, kTlVertical, 1000), (TlPoint{30, 200}));
  EXPECT_EQ(TlLineToFramePoint({30, 200}, kTlHorizontal, 1000), (TlPoint{30, 200}));
}

TEST_F(LineObjects, NeighboursAcrossFramesPassFramesWithoutLines) {
  // A height of 1300 holds one line and 0 holds none, so the walk between the lines has to pass
  // over the middle frame.
  const std::vector<TlTextFrame*> frames = Chain({{500, 1300}, {500, 0}, {500, 1300}});
  Fill(*frames[0], "aaaa bbbb");
  ASSERT_EQ(LinesOf(*frames[0]), Lines{"aaaa "});
  ASSERT_TRUE(frames[1]->lines.empty());
  ASSERT_EQ(LinesOf(*frames[2]), Lines{"bbbb"});

  TlLine& first = *frames[0]->first_line();
  TlLine& last = *frames[2]->first_line();
  EXPECT_EQ(TlNextLineAcross(first), &last);
  EXPECT_EQ(TlPrevLineAcross(last), &first);
  EXPECT_EQ(TlNextLineAcross(last), nullptr);
  EXPECT_EQ(TlPrevLineAcross(first), nullptr);
  EXPECT_EQ(TlLastLineOfStory(frames[0]->story), &last);
}

TEST_F(LineObjects, OnlyLinesThatKeepAnAlignmentAreRealigned) {
  TlLine& line = *Set("ab", 1000).first_line();
  ASSERT_FALSE(line.alignment.has_value());
  const TlLineLayout before = line;
  TlRealignLine(context, line, 3000);
  // The cast compares the layout part alone.
  EXPECT_EQ(static_cast<const TlLineLayout&>(line), before);

  const std::pair<TlAlignment, int32_t> cases[] = {
      {TlAlignment::Left, 0}, {TlAlignment::Centre, 1400}, {TlAlignment::Right, 2800}};
  for (const auto& [alignment, x] : cases) {
    line.alignment = alignment;
    // Both values are reset because each pass has to start from 0; a width of 200 in 3000 then
    // gives 1400 centred and 2800 at the right, and the box moves along with the line.
    line.x = line.box.x = 0;
    TlRealignLine(context, line, 3000);
    EXPECT_EQ(line.x, x);
    EXPECT_EQ(line.box.x, x);
  }
}

}  // namespace
}  // namespace vrt::test
