/*
 * Lays text along lines, polygons and a circle and checks the resulting path, the picture and the
 * bounds. The fixture builds a block and its path layout without painting; a separate draw call
 * then puts it on the actual canvas. Where GDI can draw the same text in a straight line, that
 * goes on the expected canvas and the two are compared, which also clears both for the next case.
 */
#include <cmath>

#include "symbols/outlines/arc_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/path_geometry.h"
#include "text/block/rich_text_fixture.h"

namespace vrt::test {
namespace {

class TextOnPath : public RichTextOnCanvas {
 protected:
  RefPtr<CTextBlock> OnPath(std::string_view text, RefPtr<CGeometry> geometry, PathSettings settings,
                            PathOrientation orientation = PathOrientation::Fixed) {
    const RefPtr<CTextBlock> block = Block(text, nullptr);
    // Has to be in place before the layout is built, because the build reads it and may replace it
    // with the orientation it settles on.
    block->content.path.orientation = orientation;
    BuildTextPathLayout(block->content, *block->host, geometry, settings);
    return block;
  }
  static RefPtr<CGeometry> Line(IntPoint from, IntPoint to) { return MakeRef<CLineGeometry>(from, to); }
  static RefPtr<CGeometry> Polygon(PointBuffer points) { return MakeRef<CPathGeometry>(kPathPlain, points, true); }
};

TEST_F(TextOnPath, EachSideOfALineMatchesGdi) {
  const TEXTMETRICA gdi = GdiMetrics(4000);
  // Distances from the line to the baseline, with y growing downwards. An offset of 250 is a
  // percentage of the ascent: for an ascent of 3600 it gives 3600 - 9000 = -5400, a baseline 5400
  // above the line.
  const std::pair<PathSide, int32_t> baselines[] = {{PathSide::Above, -gdi.tmDescent},
                                                    {PathSide::Below, gdi.tmAscent},
                                                    {PathSide::Baseline, 0},
                                                    {PathSide::Offset, gdi.tmAscent - gdi.tmAscent * 250 / 100}};
  for (const auto& [side, baseline] : baselines) {
    const auto block = OnPath("Kelp bed", Line({5000, 20000}, {35000, 20000}), {.side = side, .offset = 250});
    EXPECT_TRUE(block->DrawTextBlock(state, {}));
    GdiText({5000, 20000 + baseline}, "Kelp bed", 4000);
    ExpectSamePicture(1);
  }
}

TEST_F(TextOnPath, AParagraphMarkIsASpace) {
  OnPath("a\rb", Line({5000, 20000}, {35000, 20000}), {.side = PathSide::Baseline})->DrawTextBlock(state, {});
  GdiText({5000, 20000}, "a b", 4000);
  ExpectSamePicture(1);
}

TEST_F(TextOnPath, GlyphsOnACircleFormARingThatTheBoundsHold) {
  // The circle has its centre at 20000 and a radius of 12000, which at 100 units to the pixel is
  // pixel 200 and 120 pixels.
  const auto block = OnPath(std::string(22, 'H'), MakeRef<CArcGeometry>(IntRect{8000, 8000, 32000, 32000}),
                            {.placement = 0x10, .side = PathSide::Baseline});
  block->DrawTextBlock(state, {});
  // The starting 1000 is beyond any distance on the canvas, whose corners lie about 283 pixels
  // from the centre.
  double nearest = 1000, farthest = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (actual.At(x, y) != kBlack) continue;
      nearest = std::min(nearest, std::hypot(x - 200, y - 200));
      farthest = std::max(farthest, std::hypot(x - 200, y - 200));
    }
  }
  // One edge of the ring is the circle, and a capital is 28 pixels tall.
  EXPECT_NEAR(farthest - nearest, 28, 3);
  // The letters may stand inside or outside the circle, so either edge of the ring may be the one
  // at 120.
  EXPECT_NEAR(std::min(std::abs(nearest - 120), std::abs(farthest - 120)), 0, 2.5);
  const IntRect bounds =
      TransformRect(state.drawing_transform(), block->GetTextBlockBounds(state, BoundsMode::Mode1, {}));
  EXPECT_TRUE(bounds.Contains(BoxOf(actual, kBlack)));
  // Holding the ink is not enough, since a huge box would do that too. The bounds must also stay
  // close to it.
  EXPECT_TRUE(IsNear(bounds, BoxOf(actual, kBlack), 16));
}

TEST_F(TextOnPath, AHandDrawnOutlineIsOrientedByItsAreaAndStartsAtTheChosenVertex) {
  const IntPoint a{0, 0}, b{9000, 0}, c{9000, 9000}, d{0, 9000};
  // On the screen a, b, c, d runs clockwise. Forward gives a path against the clock and Backward
  // one with it, however the outline was drawn, so a, b, c, d comes out as c, b, a, d. A vertex of
  // 99 is off the outline and leaves the start alone, and AsDrawn ignores the vertex. A path that
  // starts elsewhere closes on its new first point.
  const struct {
    PointBuffer outline;
    PathDirection direction;
    int32_t vertex;
    PointBuffer path;
  } cases[] = {{{a, d, c, b, a}, PathDirection::Forward, 0, {a, d, c, b, a}},
               {{a, d, c, b, a}, PathDirection::Forward, 2, {c, b, a, d, c}},
               {{a, d, c, b, a}, PathDirection::Forward, 99, {a, d, c, b, a}},
               {{a, b, c, d, a}, PathDirection::Forward, 1, {c, b, a, d, c}},
               {{a, b, c, d, a}, PathDirection::Backward, 0, {b, c, d, a, b}},
               {{a, d, c, b, a}, PathDirection::Backward, 1, {d, a, b, c, d}},
               {{a, b, c, d, a}, PathDirection::FromOppositeVertex, 0, {d, a, b, c, d}},
               {{a, b, c, d, a}, PathDirection::AsDrawn, 2, {a, b, c, d, a}}};
  for (const auto& [outline, direction, vertex, path] : cases) {
    const auto block =
        OnPath("x", Polygon(outline), {.direction = direction, .start_vertex = vertex}, PathOrientation::Undecided);
    EXPECT_EQ(block->content.path.layout->path().points, path) << ToNumber(direction) << ' ' << vertex;
  }
}

TEST_F(TextOnPath, TheOldestFormDecodesItsOffsetAndTakesItsStartFromTheFirstDrawing) {
  // The single number 130 holds both the side and the offset. It splits into Below and 30, and the
  // number itself is kept beside them.
  const auto block = OnPath("ab", Line({30000, 20000}, {5000, 20000}), {.offset = 130}, PathOrientation::OldForm);
  const TextPath& path = block->content.path;
  EXPECT_EQ(path.orientation, PathOrientation::Forward);
  EXPECT_EQ(path.side, PathSide::Below);
  EXPECT_EQ(path.offset, 30);
  EXPECT_EQ(path.offset_code, 130);
  // The start is checked after this call because drawing, not the layout, fills it in.
  block->DrawTextBlock(state, {});
  EXPECT_EQ(path.start, (IntPoint{30000, 20000}));
  EXPECT_EQ(block->content.origin_mode, TextOriginMode::FromMetrics);
}

TEST_F(TextOnPath, RefusesAPathOfOnePointAndTextThatIsTooLong) {
  // One point gives no direction to write along, so the block stays ordinary text.
  EXPECT_FALSE(OnPath("x", MakeRef<CPathGeometry>(kPathPlain, PointBuffer{{1, 1}}), {})->content.IsTextOnPath());
  EXPECT_FALSE(OnPath(std::string(1365, 'x'), Line({0, 9000}, {9000, 9000}), {})->DrawTextBlock(state, {}));
  EXPECT_FALSE(actual.InkBox());
}

}  // namespace
}  // namespace vrt::test
