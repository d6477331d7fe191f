/*
 * Compares the drawing of rich text blocks with pictures made through plain GDI calls, or with the
 * box and number of pixels of one colour. Font, paragraph and position settings are put into the
 * fixture first, then Block builds text from them, the block or a symbol around it draws on the
 * actual canvas, and GdiText draws the expected one. GdiText returns the x at which its text ends,
 * which tests use to place what follows. Coordinates are in units of a hundredth of a pixel, with
 * y growing downwards.
 */
#include "symbols/text/text_symbol.h"
#include "text/block/rich_text_fixture.h"
#include "text/block/text_attributes.h"
#include "textengine/engine.h"

namespace vrt::test {
namespace {

class RichTextDrawing : public RichTextOnCanvas {
 protected:
  void Draw(CTextBlock& block, DrawFlags mask = {}) { EXPECT_TRUE(block.DrawTextBlock(state, mask)); }

  // The text with each @ standing for `symbol`, which a style of its own holds.
  RefPtr<CTextBlock> BlockWithInline(std::string_view text, const RefPtr<CSymbol>& symbol) {
    // The story has one character per byte of the text, so the same index serves for both.
    const RefPtr<CTextBlock> block = Block(text);
    TlParagraph& story = *block->story();
    for (int32_t i = 0; i < story.length(); ++i) {
      if (text[i] != '@') continue;
      const auto style = MakeRef<CCharStyle>(Attributes());
      style->paragraph.embedded_symbol = EmbeddedSymbol(symbol.get());
      // This leaves 500 units free on each side of the symbol, as AnInlineSymbolTakesRoomInItsLine
      // measures.
      style->paragraph.embedded_value_b = 500;
      style->embedded = EmbeddedObject::Inline | EmbeddedObject::Unmeasured;
      story.text[i].code = kTlInlineObject;
      // The range covers just the placeholder, so the characters around it keep the block's own
      // style.
      TlSetParagraphStyle(block->host->context(), story, i, i + 1, block->AddCharStyleAlways(style));
      // The style is already attached when the engine is told to measure it, and the symbol's size
      // becomes known only through that.
      TlNotifyStyleChanged(block->host->context(), style.get(), TlStyleChange::Measure);
    }
    return block;
  }
};

TEST_F(RichTextDrawing, WrappedLinesMatchGdi) {
  paragraph.line_spacing = 6000;
  // The frame is 25000 wide, which has room for two words, and the second baseline lies one line
  // spacing of 6000 lower.
  const RefPtr<CTextBlock> block =
      Block("Kelp forests sway gently", MakeRef<CRectGeometry>(IntRect{3000, 2000, 28000, 30000}));
  Draw(*block);
  GdiText({3000, Baseline(*block)}, "Kelp forests", 4000);
  GdiText({3000, Baseline(*block) + 6000}, "sway gently", 4000);
  ExpectSamePicture(1);
}

TEST_F(RichTextDrawing, ScriptsAreSmallerAndLeaveTheBaseline) {
  font.height = 12000;
  for (const auto& [flag, shift] :
       {std::pair(CharPositionFlag::Superscript, 2798), {CharPositionFlag::Subscript, -3498}}) {
    position.flags = flag;
    const RefPtr<CTextBlock> block = Block("Hg2");
    Draw(*block);
    // Scripts have 0.583 of the font height, 6996 out of 12000. The shifts are fractions of that
    // reduced height: 0.4 gives 2798 and 0.5 gives 3498.
    GdiText({0, Baseline(*block) + shift}, "Hg2", 6996);
    ExpectSamePicture(1);
  }
}

TEST_F(RichTextDrawing, SmallCapitalsShareTheBaselineOfCapitals) {
  font.height = 10000;
  position.flags = CharPositionFlag::SmallCapitals;
  const RefPtr<CTextBlock> block = Block("Kelp7");
  Draw(*block);
  // The inner call draws the full-size K and returns where it ends, so the rest follows directly.
  // Small letters become capitals at 0.7 of the height, and the digit shrinks with them.
  GdiText({GdiText({0, Baseline(*block)}, "K", 10000), Baseline(*block)}, "ELP7", 7000);
  ExpectSamePicture(1);
}

TEST_F(RichTextDrawing, UnderlineIsOneBarThatThickensWithTheWeight) {
  font.height = 10000;
  font.style = FontStyle::Underline;
  for (const auto& [weight, thickness] : {std::pair(FW_NORMAL, 0.05), {FW_BOLD, 0.08}}) {
    font.weight = static_cast<int16_t>(weight);
    // No-break spaces have width but no ink, so the black pixels are those of the underline alone.
    const RefPtr<CTextBlock> block = Block("\xA0\xA0\xA0");
    Draw(*block);
    const TEXTMETRICA gdi = GdiMetrics(10000);
    // The bar starts at 0.92 of the cell height, counted from the top of the cell. Its thickness
    // is 0.05 of that height, or 0.08 when bold.
    const double top = Baseline(*block) - gdi.tmAscent + gdi.tmHeight * 0.92;
    EXPECT_TRUE(
        IsNear(BoxOf(actual, kBlack),
               {0, Pixels(top), Pixels(GdiWidth("\xA0\xA0\xA0", 10000)), Pixels(top + gdi.tmHeight * thickness)}, 1));
    actual.Clear();
  }
}

// Turned and stretched, an underline reaches past the cells of its glyphs.
TEST_F(RichTextDrawing, AnUnderlineCountsInTheBounds) {
  font.height = 10000;
  font.style = FontStyle::Underline;
  const auto symbol = MakeRef<CTextSymbol>(Block("DARK", nullptr));
  symbol->Rotate({}, 300);
  // Unequal scaling after a turn also skews the text, so the underline no longer runs parallel to
  // a side of the bounds.
  symbol->ScaleAbout({}, 1.5, 0.6);
  symbol->Move({10000, 20000});
  symbol->Draw(state, {});
  const IntRect ink = BoxOf(actual, kBlack);
  const IntRect bounds = state.MapSymbolRectToDevice(symbol->GetSymbolBounds());
  // An empty box would make the check for containment meaningless.
  EXPECT_FALSE(ink.IsEmpty());
  EXPECT_TRUE(InflateIntRect(bounds, 2, 2).Contains(ink)) << testing::PrintToString(bounds);
}

// A style of underline is drawn as a line of the dash that it numbers, in a colour that carries the number too.
TEST_F(RichTextDrawing, AnUnderlineStyleIsADashedLine) {
  font.height = 10000;
  font.style = FontStyle::UnderlineStyleLow;
  const RefPtr<CTextBlock> block = Block("\xA0\xA0\xA0");
  Draw(*block);
  const TEXTMETRICA gdi = GdiMetrics(10000);
  const int top = Pixels(Baseline(*block) - gdi.tmAscent + gdi.tmHeight * 0.92);
  const int width = Pixels(GdiWidth("\xA0\xA0\xA0", 10000));
  // The first style carries its number 1 in the red component, a colour one step away from black.
  constexpr COLORREF kFirstStyle = RGB(1, 0, 0);
  EXPECT_TRUE(IsNear(BoxOf(actual, kFirstStyle), {0, top, width, top + 1}, 1));
  // A solid line one pixel thick would count about `width` pixels, so fewer than nine tenths of
  // them means that there are gaps.
  EXPECT_LT(actual.Count(kFirstStyle), width * 9 / 10);
  EXPECT_EQ(actual.Count(kBlack), 0);
}

TEST_F(RichTextDrawing, AnInitialStandsOnALowerBaselineAndIndentsItsLines) {
  paragraph.line_spacing = 5000;
  position.font = Font("Arial", 10000);
  const RefPtr<CTextBlock> block = Block("Hello again", MakeRef<CRectGeometry>(IntRect{0, 5000, 22000, 40000}));
  Draw(*block);
  // The H stands on the second line's baseline, 5000 below the first. Its end is the indent of
  // both lines beside it.
  const int32_t indent = GdiText({0, Baseline(*block) + 5000}, "H", 10000);
  GdiText({indent, Baseline(*block)}, "ello", 4000);
  GdiText({indent, Baseline(*block) + 5000}, "again", 4000);
  ExpectSamePicture(1);
}

TEST_F(RichTextDrawing, VerticalTextRunsDownACharacterAtATime) {
  const RefPtr<CTextBlock> block = Block("HHHH", MakeRef<CRectGeometry>(IntRect{0, 0, 20000, 20000}));
  TlSetTextDirection(block->host->context(), block->engine_frame(), kTlVertical);
  Draw(*block);
  const RECT ink = actual.InkBox().value();
  // Down the page the ink is as long as the same letters are wide in a horizontal line. The
  // tolerance leaves room for the blank margins of the outer letters.
  EXPECT_NEAR(ink.bottom - ink.top, Pixels(GdiWidth("HHHH", 4000)), 8);
  EXPECT_NEAR(ink.right - ink.left, 28, 3);
}

TEST_F(RichTextDrawing, TheMaskCanAskForBlackText) {
  const RefPtr<CTextBlock> block = Block("Kelp");
  const CSolidFill blue(ColourFromCOLORREF(kBlue));
  SetContentFill(*block, &blue);
  Draw(*block);
  EXPECT_GT(actual.Count(kBlue), 100);
  // Drawing with the block's own fill must put the state's fill back afterwards, or later drawing
  // would turn blue.
  EXPECT_EQ(&state.fill(), &StockBlackFill());
  actual.Clear();
  // The mask overrides the blue fill for this drawing, so the result matches black GDI text.
  Draw(*block, DrawMask::BlackText);
  GdiText({0, Baseline(*block)}, "Kelp", 4000);
  ExpectSamePicture(1);
}

TEST_F(RichTextDrawing, BackgroundCoversTheCellsOfAMovedSymbol) {
  const auto symbol = MakeRef<CTextSymbol>(Block("Kelp", nullptr));
  const CSolidFill green(ColourFromCOLORREF(kGreen));
  SetContentBackgroundFill(*symbol->text_block(), &green);
  symbol->Move({7000, 9000});
  symbol->Draw(state, {});
  const TEXTMETRICA gdi = GdiMetrics(4000);
  // The symbol's move by 9000 comes on top of the baseline, which the block reports in its own
  // coordinates.
  const int32_t baseline = 9000 + Baseline(*symbol->text_block());
  EXPECT_TRUE(IsNear(
      BoxOf(actual, kGreen),
      {70, Pixels(baseline - gdi.tmAscent), Pixels(7000 + GdiWidth("Kelp", 4000)), Pixels(baseline + gdi.tmDescent)},
      3));
}

TEST_F(RichTextDrawing, CollectedOutlinesAndUnderlineLieWhereTheTextIsDrawn) {
  font.height = 10000;
  font.style = FontStyle::Underline;
  const RefPtr<CTextBlock> block = Block("HI", nullptr);
  ShapeList shapes;
  {
    // Both the collecting and the drawing happen under this translation, so they can be compared.
    const ScopedTransform moved(state, Transform::Translation(8000, 6000));
    EXPECT_TRUE(block->CollectTextBlockShapes(state, shapes, OutlineFormat::Beziers));
    // Collecting must leave the canvas untouched.
    EXPECT_FALSE(actual.InkBox());
    Draw(*block);
  }
  // One shape for each letter and one for the underline.
  EXPECT_EQ(shapes.size(), 3u);
  // The translation has ended with its scope, so the bounds match the ink only if the collected
  // points already contain it.
  EXPECT_TRUE(IsNear(TransformRect(state.drawing_transform(), GetShapeListBounds(shapes)), BoxOf(actual, kBlack), 2));
}

TEST_F(RichTextDrawing, AnInlineSymbolTakesRoomInItsLine) {
  const RefPtr<CTextBlock> block = BlockWithInline("ab@cd", RedBox(6000, 3000));
  Draw(*block);
  // The box is 6000 wide with 500 free on either side, so "cd" starts 7000 after the end of "ab".
  // Its top is level with the top of the text's cell.
  const int32_t left = GdiText({0, Baseline(*block)}, "ab", 4000) + 500;
  const int32_t top = Baseline(*block) - GdiMetrics(4000).tmAscent;
  const RECT box{Pixels(left), Pixels(top), Pixels(left + 6000), Pixels(top + 3000)};
  SetDCBrushColor(expected.dc(), kRed);
  FillRect(expected.dc(), &box, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  GdiText({left + 6500, Baseline(*block)}, "cd", 4000);
  ExpectSamePicture(1);
}

TEST_F(RichTextDrawing, AFloatingSymbolStandsBeforeTheFirstLineAndCountsInTheBounds) {
  paragraph.embedded_symbol = EmbeddedSymbol(RedBox(2000, 1000).get());
  const auto symbol = MakeRef<CTextSymbol>(Block("item", nullptr));
  symbol->Move({10000, 20000});
  symbol->Draw(state, {});
  const int32_t middle = 20000 + Baseline(*symbol->text_block()) - GdiMetrics(4000).tmAscent / 2;
  // The box is 2000 wide and ends where the text begins, at x 10000, so it covers pixels 80 to
  // 100. It is centred on half the ascent above the baseline.
  EXPECT_TRUE(IsNear(BoxOf(actual, kRed), {80, Pixels(middle - 500), 100, Pixels(middle + 500)}, 1));
  const IntRect bounds = symbol->GetSymbolBounds();
  // The text alone would begin at 10000; the bounds reach 8000 because they include the box.
  EXPECT_NEAR(bounds.left, 8000, 300);
  EXPECT_NEAR(bounds.top, 20000, 1000);
}

TEST_F(RichTextDrawing, AnEmptyFloatingSymbolTakesNoRoom) {
  paragraph.embedded_symbol = EmbeddedSymbol(MakeRef<CGroupSymbol>().get());
  const RefPtr<CTextBlock> block = Block("item", nullptr);
  Draw(*block);
  // An empty group has no extent, and the style then holds a box of one unit by one at the left
  // edge instead of an empty or inverted one.
  const IntRect box = FirstStyle(*block).object_box;
  EXPECT_EQ(box.Width(), 1);
  EXPECT_EQ(box.Height(), 1);
  EXPECT_EQ(box.left, 0);
}

TEST_F(RichTextDrawing, SymbolsEmbeddedInOneAnotherDrawInBoundedTime) {
  // Each level shows the one below six times: 6^20 boxes in all.
  RefPtr<CSymbol> symbol = RedBox(300, 300);
  // Each round wraps the previous symbol in a new block and group, so the nesting is 20 deep while
  // only a few objects exist.
  for (int level = 0; level < 20; ++level) {
    const RefPtr<CTextBlock> block = Block("@.@.@.@.@.@.");
    TlParagraph& story = *block->story();
    const auto style = MakeRef<CCharStyle>(Attributes());
    style->paragraph.embedded_symbol = EmbeddedSymbol(symbol.get());
    style->embedded = EmbeddedObject::Inline;
    block->AddCharStyleAlways(style);
    // The placeholders stand at the even positions, and all six share the one style.
    for (int32_t i = 0; i < story.length(); i += 2) {
      story.text[i].code = kTlInlineObject;
      TlSetParagraphStyle(block->host->context(), story, i, i + 1, style.get());
    }
    symbol = MakeRef<CGroupSymbol>(SymbolList{MakeRef<CTextSymbol>(block)});
  }
  // Drawing 6^20 boxes, over 10^15, would not finish, so the test ends only if drawing stops
  // descending at some point. It must still report success and leave some ink.
  EXPECT_TRUE(symbol->Draw(state, {}));
  EXPECT_TRUE(actual.InkBox());
}

}  // namespace
}  // namespace vrt::test
