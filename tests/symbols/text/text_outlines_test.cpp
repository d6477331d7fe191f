/*
 * Turns text symbols into shapes and checks the result in two ways, by the nesting of paths and
 * compounds and by comparing its picture with that of the text itself. A last test collects blend
 * paths from text that sits inside a compound.
 */
#include "symbols/text/text_outlines.h"

#include <gtest/gtest.h>

#include "base/handler_registry.h"
#include "render/gdi/drawing_context.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "symbols/blends/blend_shape.h"
#include "symbols/outlines/compound_geometry.h"

namespace vrt::test {
namespace {

RefPtr<CTextSymbol> Text(std::string_view text, bool rich = false) {
  const FontRecord font = InitFontRecord({0, 20000}, FW_BOLD, 0, {}, "Arial", ANSI_CHARSET);
  const auto block = MakeRef<CTextBlock>(CTextBlock::Settings{
      .text = text, .attributes = {.font = &font, .fill = &StockBlackFill(), .pen = &StockNullPen()}});
  // Building the layout makes the block rich, so both kinds of text can be compared.
  if (rich) block->BuildTextLayout();
  return MakeRef<CTextSymbol>(block);
}

// "p" for a path, brackets for a compound.
std::string Structure(const CSymbol& shape) {
  const CCompoundGeometry* compound = AsCompoundGeometry(shape.GetSymbolGeometry());
  if (!compound) return "p";
  std::string members;
  for (const RefPtr<CSymbol>& member : compound->members()) members += Structure(*member);
  return "(" + members + ")";
}

Canvas Picture(CSymbol& symbol) {
  Canvas canvas;
  CDrawingContext context(canvas.dc());
  context.state().SetRenderUnits(25400);
  EXPECT_TRUE(symbol.Draw(context.state(), {}));
  return canvas;
}

// A letter with a hole becomes a compound of its contours, while a letter with one contour stays a
// plain path. "OL" therefore nests as ((pp)p), and the space in "LT V" adds nothing. Text without
// any ink gives no shape at all.
TEST(TextOutlines, GroupsContoursIntoFigures) {
  const std::pair<const char*, const char*> cases[] = {{"L", "p"}, {"O", "(pp)"}, {"LT V", "(ppp)"}, {"OL", "((pp)p)"}};
  for (const auto& [text, structure] : cases) EXPECT_EQ(Structure(*ConvertTextToShapes(*Text(text))), structure);
  EXPECT_FALSE(ConvertTextToShapes(*Text(" ")));
  EXPECT_FALSE(ConvertTextToShapes(CTextSymbol()));
}

TEST(TextOutlines, LookLikeTheTextWhateverTheSharedStateIsDoing) {
  // Leaves a scaling by 3 on the shared state. A conversion that picked it up would give shapes
  // three times too large.
  const ScopedTransform busy(*GetSharedRenderState(), Transform::Scaling(3, 3));
  for (const bool rich : {false, true}) {
    const auto text = Text("BOX", rich);
    text->Move({8000, 25000});
    text->Rotate({8000, 25000}, 200);
    const Canvas expected = Picture(*text);
    // Makes sure that the comparison is not between two blank canvases.
    EXPECT_GT(expected.Count(kBlack), 1500);
    EXPECT_EQ(CountDifferences(Picture(*ConvertTextToShapes(*text)), expected, /*slack=*/3, /*tolerance=*/128), 0);
  }
}

TEST(TextOutlines, TextInACompoundTakesPartInBlends) {
  CCompoundGeometry compound(true, {Text("O"), Text(""), Text("L")});
  // The O gives two contours and the L one. The empty text between them adds nothing and does not
  // stop the collection.
  EXPECT_EQ(CollectBlendPaths(&compound, {}).paths.size(), 3u);
}

}  // namespace
}  // namespace vrt::test
