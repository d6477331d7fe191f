/*
 * Draws the folder's five bytes of Shift-JIS through a text block, in a line, at an anchor and
 * along a path, and compares each picture with the same bytes drawn by GDI. The fixture's font of
 * height 8000 serves all three tests, so the GDI side asks for that height too.
 */
#include "symbols/outlines/line_geometry.h"
#include "text/block/rich_text_fixture.h"
#include "text/fonts/shift_jis/shift_jis_text.h"

namespace vrt::test {
namespace {

class ShiftJisRichText : public RichTextOnCanvas {
 protected:
  ShiftJisRichText() { font = Font("IPAGothic", 8000, 0, SHIFTJIS_CHARSET); }
};

TEST_F(ShiftJisRichText, MeasuresAndDrawsInALine) {
  const RefPtr<CTextBlock> block = Block(kShiftJisText);
  // Five bytes make three characters: 95 5C, then 41, then 82 A0.
  ASSERT_EQ(block->story()->length(), 3);
  EXPECT_EQ(block->story()->text[0].value, GdiWidth(kShiftJisText.substr(0, 2), 8000));
  block->DrawTextBlock(state, {});
  GdiText({0, Baseline(*block)}, kShiftJisText, 8000);
  ExpectSamePicture(1);
}

TEST_F(ShiftJisRichText, PlainTextKeepsItsCharactersAndAFinalLeadByteStandsAlone) {
  const auto block = MakeRef<CTextBlock>(CTextBlock::Settings{.text = kShiftJisText, .attributes = {.font = &font}});
  block->content.anchor = {1000, 1000};
  block->content.origin_mode = TextOriginMode::AtAnchor;
  block->content.pen = StockNullPen().Clone();
  block->DrawTextBlock(state, {});
  GdiText({1000, 1000 + GdiMetrics(8000).tmAscent}, kShiftJisText, 8000);
  ExpectSamePicture(1);

  // With no trail byte after it, the lead byte still counts as one character, so the story grows
  // from three to four.
  block->content.text += '\x95';
  block->DrawTextBlock(state, {});
  block->BuildTextLayout();
  EXPECT_EQ(block->story()->length(), 4);
}

TEST_F(ShiftJisRichText, AGlyphOnAPathHasBothItsBytes) {
  const RefPtr<CTextBlock> block = Block(kShiftJisText, nullptr);
  block->content.path.orientation = PathOrientation::Fixed;
  // The path is level and starts at GDI's x on its baseline, so text set along it must look like a
  // plain line.
  const auto line = MakeRef<CLineGeometry>(IntPoint{5000, 20000}, IntPoint{35000, 20000});
  ASSERT_TRUE(BuildTextPathLayout(block->content, *block->host, line, {.side = PathSide::Baseline}));
  block->DrawTextBlock(state, {});
  GdiText({5000, 20000}, kShiftJisText, 8000);
  ExpectSamePicture(1);
}

}  // namespace
}  // namespace vrt::test
