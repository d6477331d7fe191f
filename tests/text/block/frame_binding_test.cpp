/*
 * Checks that text keeps to the frame its block is bound to, and what clones and changed frames
 * make of that binding. Several tests pour in enough words to fill a shape, draw them, and look
 * for ink outside the permitted pixels. A hundred logical units make one pixel, so the canvas of
 * 400 by 400 pixels spans 40000 units. A frame comes either from the geometry given to Block or
 * from a later call of Shape, which changes the block's existing binding.
 */
#include <cmath>

#include "symbols/outlines/arc_geometry.h"
#include "text/block/rich_text_fixture.h"
#include "text/block/text_attributes.h"

namespace vrt::test {
namespace {

class TextInShapes : public RichTextOnCanvas {
 protected:
  TextInShapes() {
    // Lines of 16 pixels are low enough to follow a curved edge, and the 1500 characters overfill
    // the circle below, as its overflow check confirms.
    font.height = 1600;
    for (int i = 0; i < 300; ++i) words += "kelp ";
  }

  // Whether there is plenty of ink, and all of it where `inside` says, in pixels.
  template <class Inside>
  void ExpectInkOnlyWhere(CTextBlock& block, Inside inside) {
    block.DrawTextBlock(state, {});
    int outside = 0;
    for (int y = 0; y < actual.height(); ++y) {
      for (int x = 0; x < actual.width(); ++x) outside += actual.At(x, y) != kWhite && !inside(x, y);
    }
    EXPECT_EQ(outside, 0);
    EXPECT_LT(actual.Count(kWhite), 400 * 400 - 3000);
    // Tests call this several times on one canvas, so ink left here would count against the next
    // shape.
    actual.Clear();
  }

  static TlStatus Shape(CTextBlock& block, const ShapeList& shapes, const Transform& transform = {}) {
    return SetFrameShapes(*block.content.frame_binding, *block.host, shapes, {transform});
  }

  std::string words;
};

TEST_F(TextInShapes, TextStaysInACircleAndSoDoesItsCopy) {
  const RefPtr<CTextBlock> block = Block(words, MakeRef<CArcGeometry>(IntRect{5000, 5000, 35000, 35000}));
  // The geometry has its centre at pixel 200 and a radius of 150; the other 6 pixels allow for
  // glyphs that overhang their line.
  const auto in_circle = [](int x, int y) { return std::hypot(x - 200, y - 200) < 156; };
  ExpectInkOnlyWhere(*block, in_circle);
  EXPECT_TRUE(HasFrameOverflow(*block->content.frame_binding));
  ExpectInkOnlyWhere(*block->CloneTextBlock(), in_circle);

  // With the region gone from the source, the clone can keep to the circle only if it gets its
  // shape from something else in the binding.
  block->content.frame_binding->wrap_region.reset();
  ExpectInkOnlyWhere(*block->CloneTextBlock(), in_circle);
}

TEST_F(TextInShapes, BackgroundFillsTheShape) {
  const RefPtr<CTextBlock> block = Block("", MakeRef<CArcGeometry>(IntRect{5000, 5000, 35000, 35000}));
  const CSolidFill green(ColourFromCOLORREF(kGreen));
  SetContentBackgroundFill(*block, &green);
  EXPECT_TRUE(block->DrawTextBlock(state, {}));
  // Without text, the green pixels are just the disc, about 70686 of them.
  EXPECT_NEAR(actual.Count(kGreen), 3.1416 * 150 * 150, 1000);
}

TEST_F(TextInShapes, ATurnedRectangleIsAPolygonAndAnOpenOutlineItsBounds) {
  const RefPtr<CTextBlock> block = Block(words);
  const ShapeList square(InitRectShape(ShapeKind::Rectangle, {-9000, -9000, 9000, 9000}));
  // The matrix turns the square by 45 degrees and stretches it by the root of 2: the corner (9000,
  // 9000) lands on (20000, 38000). That makes a diamond reaching 180 pixels from the centre, and
  // the check allows 190. Text laid out in its bounding box would leave ink in the corners.
  ASSERT_EQ(Shape(*block, square, {1, 1, -1, 1, 20000, 20000}), TlStatus::Ok);
  ExpectInkOnlyWhere(*block, [](int x, int y) { return std::abs(x - 200) + std::abs(y - 200) < 190; });

  const IntPoint diagonal[] = {{4000, 6000}, {30000, 25000}};
  ASSERT_EQ(Shape(*block, ShapeList(InitShape(ShapeKind::Polygon, diagonal, false))), TlStatus::Ok);
  // An open line encloses no area, so the text gets its bounds, pixels 40 to 300 by 60 to 250,
  // with a little slack, most of it at the bottom.
  ExpectInkOnlyWhere(*block, [](int x, int y) { return IntRect{39, 59, 301, 256}.Contains(IntPoint{x, y}); });
}

TEST_F(TextInShapes, SeveralOutlinesLeaveWhatTheyShare) {
  const RefPtr<CTextBlock> block = Block(words);
  ShapeList shapes(InitRectShape(ShapeKind::Rectangle, {0, 0, 30000, 30000}));
  shapes.push_back(InitRectShape(ShapeKind::Rectangle, {10000, 10530, 40000, 40000}));
  ASSERT_EQ(Shape(*block, shapes), TlStatus::Ok);
  // The rectangles share 10000 to 30000 across and 10530 to 30000 down, which is pixels 100 to 300
  // by 105 to 300.
  ExpectInkOnlyWhere(*block, [](int x, int y) { return IntRect{99, 104, 301, 310}.Contains(IntPoint{x, y}); });
}

TEST_F(TextInShapes, ShapesWithoutPointsAreRefused) {
  const RefPtr<CTextBlock> block = Block("kelp");
  const ShapeList nothing(InitShape(ShapeKind::Polygon, {}, true));
  EXPECT_NE(Shape(*block, nothing), TlStatus::Ok);
  EXPECT_NE(Shape(*block, {}), TlStatus::Ok);
  EXPECT_NE(ConstructTextFrameBinding(*block->host, nothing, {}).status, TlStatus::Ok);
  // The refused calls must leave the earlier frame in place.
  EXPECT_EQ(GetFrameRect(*block->content.frame_binding), kWholeCanvas);
}

TEST_F(TextInShapes, ACopyOfAPlainRectangleShowsItsTextAfterTheSourceHasGone) {
  RefPtr<CTextBlock> block = Block("kelp", nullptr);
  block->content.frame_binding->wrap_region.reset();
  const RefPtr<CTextBlock> copy = block->CloneTextBlock();
  // Releasing the source before drawing shows up any pointer from the copy back into it.
  block.Release();
  copy->DrawTextBlock(state, {});
  GdiText({0, Baseline(*copy)}, "kelp", font.height);
  ExpectSamePicture(1);
}

TEST_F(TextInShapes, OnlyABlockBeingEditedTakesTheTextBoundsOfTheUpdates) {
  const RefPtr<CTextBlock> block = Block("kelp");
  TextFrameBinding& binding = *block->content.frame_binding;
  for (const HWND window : {HWND{}, GetDesktopWindow()}) {
    // A new width, so that the text is laid out again.
    const IntRect frame{1000, 2000, window ? 21000 : 22000, 12000};
    // Emptied on each pass, so that bounds found afterwards can only come from this update.
    binding.record.text_bounds = {};
    const ScopedValue editing(block->host->window, window);
    ASSERT_EQ(SetFrameRect(binding, *block->host, frame), TlStatus::Ok);
    const IntRect& bounds = binding.record.text_bounds;
    if (!window) {
      EXPECT_EQ(bounds, IntRect{});
      continue;
    }
    // The relative bounds hold an offset from the frame's corner and a size, while the absolute
    // ones hold four edges.
    const TlRect& relative = binding.record.relative_text_bounds;
    EXPECT_EQ(bounds, (IntRect{frame.left + relative.x, frame.top + relative.y,
                               frame.left + relative.x + relative.width, frame.top + relative.y + relative.height}));
    EXPECT_GT(relative.width, 0);
  }
}

TEST_F(TextInShapes, AnInitialTallerThanTheFrameIsDropped) {
  TextFrameBinding binding;
  // The frame is 1500 high, from 100 to 1600. An initial of 1500 just fits and one of 1501 is
  // dropped, although it is still less than the bottom edge of 1600.
  binding.record.frame_rect = {0, 100, 10, 1600};
  position.font = Font("Arial", 1500);
  EXPECT_TRUE(CCharStyle(Attributes(), &binding).position.font);
  ++position.font->height;
  EXPECT_FALSE(CCharStyle(Attributes(), &binding).position.font);
}

}  // namespace
}  // namespace vrt::test
