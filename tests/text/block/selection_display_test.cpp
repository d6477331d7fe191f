/*
 * Checks what the selection highlight and the caret paint, for text in a frame and for text along
 * a path. The fixture gives one block's host a window, a render state and an active selection. A
 * test then sets the two selection ends, calls the display functions and looks for black pixels.
 * Expected edges are GDI widths added to the left end of the frame or path, brought down to
 * pixels.
 */
#include "text/block/selection_display.h"

#include "symbols/outlines/line_geometry.h"
#include "text/block/rich_text_fixture.h"
#include "textengine/engine.h"

namespace vrt::test {
namespace {

class SelectionDisplay : public RichTextOnCanvas {
 protected:
  SelectionDisplay() {
    host.render_state = &state;
    host.window = GetDesktopWindow();
    host.flags = TextHostFlag::SelectionActive;
  }
  // Runs before the block is destroyed, so the host no longer holds the borrowed desktop window
  // during its own teardown.
  ~SelectionDisplay() override { host.window = nullptr; }

  void Select(int32_t anchor, int32_t active) {
    TlParagraph& story = *block->story();
    host.selection =
        TlSetCurrentSelectionEnds(host.context(), TlPositionAt(story, anchor), TlPositionAt(story, active));
  }

  RefPtr<CTextBlock> block = Block("Kelp forest", MakeRef<CRectGeometry>(IntRect{5000, 5000, 35000, 35000}));
  TextHost& host = *block->host;
};

TEST_F(SelectionDisplay, HighlightCoversTheSelectedCharactersOnceAndOnlyWhileEditing) {
  Select(1, 4);
  ShowSelectionHighlight(host);
  ShowSelectionHighlight(host);
  const IntRect box = BoxOf(actual, kBlack);
  EXPECT_NEAR(box.left, Pixels(5000 + GdiWidth("K", 4000)), 1);
  EXPECT_NEAR(box.right, Pixels(5000 + GdiWidth("Kelp", 4000)), 1);
  HideSelectionHighlight(host);
  EXPECT_FALSE(actual.InkBox());

  host.window = nullptr;
  ShowSelectionHighlight(host);
  EXPECT_FALSE(actual.InkBox());
}

TEST_F(SelectionDisplay, TheCaretIsALineOrInOverwriteModeABlock) {
  DrawSelectionArea(host, {100, 200, 0, 1}, {10, 20}, *block->engine_frame());
  // The area is a corner and an extent: 100 + 10 and 200 + 20 give the corner, and the zero width
  // becomes one unit.
  EXPECT_EQ(host.caret_line, (IntRect{110, 220, 111, 221}));
  actual.Clear();
  host.flags.Set(TextHostFlag::Overwrite);
  DrawSelectionArea(host, {1000, 1000, 0, 8000}, {}, *block->engine_frame());
  EXPECT_TRUE(IsNear(BoxOf(actual, kBlack), {10, 10, 30, 90}, 1));
}

TEST_F(SelectionDisplay, ASelectionSurvivesANewFrameAndMovesWithItsText) {
  Select(5, 11);
  ShowSelectionHighlight(host);
  // The new frame is too narrow for both words, so "forest" wraps to a second line at the left
  // edge, 20000 / 100 = 200. The old highlight began left of that and must be gone.
  ASSERT_EQ(SetFrameRect(*block->content.frame_binding, host, {20000, 20000, 32000, 40000}), TlStatus::Ok);
  ASSERT_TRUE(host.selection);
  EXPECT_EQ(host.selection->active.offset, 11);
  const IntRect box = BoxOf(actual, kBlack);
  EXPECT_NEAR(box.left, 200, 1);
  EXPECT_GT(box.top, 230);
  EXPECT_EQ(block->content.frame_binding->record.text_bounds.left, 20000);
}

TEST_F(SelectionDisplay, OnAPathItFollowsTheGlyphsLastDrawn) {
  const auto line = MakeRef<CLineGeometry>(IntPoint{5000, 20000}, IntPoint{35000, 20000});
  block->content.path.orientation = PathOrientation::Fixed;
  ASSERT_TRUE(BuildTextPathLayout(block->content, host, line, {}));
  block->DrawTextBlock(state, {});
  actual.Clear();
  // As if the text had grown since.
  block->content.path.glyph_matrices.resize(4);
  block->content.path.glyph_advances.resize(4);
  // The ends are given backwards, and with only four glyphs on record the highlight stops after
  // "Kelp".
  Select(9, 1);
  // The canvas was cleared by hand, so the flag is cleared too; otherwise the highlight would
  // count as already shown.
  host.flags.Clear(TextHostFlag::HighlightShown);
  ShowSelectionHighlight(host);
  EXPECT_TRUE(IsNear(BoxOf(actual, kBlack),
                     {Pixels(5000 + GdiWidth("K", 4000)), 160, Pixels(5000 + GdiWidth("Kelp", 4000)), 200}, 1));
}

TEST_F(SelectionDisplay, OnAPathTheCaretStandsAtTheEndOfTheGlyphBeforeIt) {
  const auto line = MakeRef<CLineGeometry>(IntPoint{5000, 20000}, IntPoint{35000, 20000});
  block->content.path.orientation = PathOrientation::Fixed;
  ASSERT_TRUE(BuildTextPathLayout(block->content, host, line, {}));
  block->DrawTextBlock(state, {});
  for (const std::string_view before : {"", "Kelp"}) {
    actual.Clear();
    Select(std::ssize(before), std::ssize(before));
    host.flags.Clear(TextHostFlag::HighlightShown);
    ShowSelectionHighlight(host);
    const int x = Pixels(5000 + (before.empty() ? 0 : GdiWidth(before, 4000)));
    EXPECT_TRUE(IsNear(BoxOf(actual, kBlack), {x, 160, x, 200}, 1));
  }
}

TEST_F(SelectionDisplay, WhileTypingAtTheEndOfAPathOnlyNewGlyphsAreDrawn) {
  const auto line = MakeRef<CLineGeometry>(IntPoint{5000, 20000}, IntPoint{35000, 20000});
  block->content.path.orientation = PathOrientation::Fixed;
  ASSERT_TRUE(BuildTextPathLayout(block->content, host, line, {}));
  Select(11, 11);
  block->content.path.selection_draws = 2;
  const auto ink = [&] {
    actual.Clear();
    block->DrawTextBlock(state, {});
    return actual.width() * actual.height() - actual.Count(kWhite);
  };
  const int whole = ink();
  EXPECT_GT(whole, 100);
  EXPECT_EQ(host.path_glyphs_drawn, 10);
  // No glyph is new since the first draw, so the second leaves the cleared canvas blank; the third
  // paints the whole text again.
  EXPECT_EQ(ink(), 0);
  EXPECT_EQ(ink(), whole);
}

TEST_F(SelectionDisplay, PositionsLeaveOutKerningCodes) {
  block->story()->text[1].code = kTlField;
  block->story()->text[2].code = kTlFixedAdvance;
  // Entries 1 and 2 no longer count, so visible position 2 is entry 4, while 50 lies past the end
  // and stays. The other way, 2 has one code before it and 500 has both, which gives 1 and 498.
  EXPECT_EQ(MapVisibleCharPositions(*block->story(), {2, 50}), (CharPositions{4, 50}));
  EXPECT_EQ(ExcludeFieldCodesFromPositions(host, {2, 500}), (CharPositions{1, 498}));
}

}  // namespace
}  // namespace vrt::test
