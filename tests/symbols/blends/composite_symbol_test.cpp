/*
 * Reads a composite symbol from bytes and checks how it draws, measures and copies itself. One
 * stored flag decides whether it shows its children as they are or only the bare outlines of the
 * shapes among them, in its own fill. Each test goes through ReadComposite, which gives null when
 * reading fails.
 */
#include "symbols/blends/composite_symbol.h"

#include <gtest/gtest.h>

#include "render/gdi/drawing_context.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/drawing_model.h"
#include "support/geometry_printers.h"
#include "support/test_streams.h"
#include "symbols/core/symbol_readers.h"

namespace vrt::test {
namespace {

constexpr uint16_t kVersion = 0x500;

// With a blue fill, a green pen and only its second option.
RefPtr<CCompositeSymbol> ReadComposite(bool outlines_only, const ModelSymbol& main, const ModelSymbols& children) {
  // The body is written in the order in which it is read, so a block that is moved or resized
  // shifts all that follow.
  Bytes body = PositionalCommonPart({}, kVersion);
  body.Append(PositionalAttributes({ThinPen(kGreen), Solid(kBlue)}, kVersion)).Fill(24, 1);
  // The first option is a lone 0 without a value; the second is a 1 followed by its data, with 77
  // as the value.
  body.U8(0).U8(1).U8(6, 9, 9, 9).U32(77).Fill(24, 2).Fill(72 + 20 + 8 + 32 + 4, 3).U32(outlines_only, 4);
  body.Append(PositionalSymbol(main, kVersion)).Append(PositionalSymbolList(children, kVersion));
  PositionalStream stream(PositionalSymbol({.content = StoredSymbol{109, [&](uint16_t) { return body; }}}, kVersion));
  RefPtr<CSymbol> symbol;
  // The result is a new reference taken while the local one still holds the symbol.
  return ReadSymbol(stream, symbol) ? dynamic_cast<CCompositeSymbol*>(symbol.get()) : nullptr;
}

const ModelSymbol kMain = Box({200, 200, 250, 250}, kRed);

TEST(CompositeSymbol, DrawsItsChildrenWholeOrAsBareOutlines) {
  for (const bool outlines_only : {false, true}) {
    const auto composite = ReadComposite(
        outlines_only, kMain, {Box({10, 10, 50, 50}, kRed).Moved(100, 0), Group({Box({0, 100, 20, 120}, kGreen)})});
    ASSERT_TRUE(composite);
    // Neither mode uses this pen: bare outlines keep a black edge.
    composite->SetPen(&StockWhitePen(), {});
    composite->Move({5, 0});
    const Canvas canvas;
    CDrawingContext context(canvas.dc());
    EXPECT_TRUE(composite->Draw(context.state(), {}));
    // Moved by 5, the bare outline covers 15 to 55. The drawn child also has its own shift of 100
    // and covers 115 to 155, so this spot stays white.
    EXPECT_EQ(canvas.At(30, 30), outlines_only ? kBlue : kWhite);
    EXPECT_EQ(canvas.At(15, 30), outlines_only ? kBlack : kWhite);
    EXPECT_EQ(canvas.At(130, 30), outlines_only ? kWhite : kRed);
    EXPECT_EQ(canvas.At(15, 110), outlines_only ? kWhite : kGreen);
    // The main symbol is not drawn in either mode.
    EXPECT_EQ(canvas.At(220, 220), kWhite);
    // As drawn: the children with their transforms, or only the outlines of shapes without.
    EXPECT_EQ(composite->GetSymbolBounds(), (outlines_only ? IntRect{15, 10, 55, 50} : IntRect{5, 10, 155, 120}));
  }
}

TEST(CompositeSymbol, ACopyHasWhatWasReadAndItsOwnChildren) {
  const auto composite = ReadComposite(true, kMain, {Group({})});
  ASSERT_TRUE(composite);
  CCompositeSymbol copy(*composite);
  // The copy shares the main symbol but owns its children.
  EXPECT_EQ(&copy.main_symbol(), &composite->main_symbol());
  EXPECT_NE(copy.children().at(0), composite->children().at(0));
  EXPECT_FALSE(copy.parameters().options[0]);
  EXPECT_EQ(copy.parameters().options[1].value().value, 77u);
  EXPECT_EQ(copy.GetPen(), nullptr);
  EXPECT_EQ(ColourToCOLORREF(copy.GetFill()->GetColour()), kBlue);
  // The only child is a group, which adds no bare outline.
  EXPECT_TRUE(copy.GetSymbolBounds().IsEmpty());
}

TEST(CompositeSymbol, IsDroppedWhenAPartIsMissing) {
  EXPECT_TRUE(ReadComposite(false, kMain, {}));
  // An empty child list is fine, but an unresolved main symbol or a single unresolved child
  // rejects the whole composite.
  EXPECT_FALSE(ReadComposite(false, Reference(9), {}));
  EXPECT_FALSE(ReadComposite(false, kMain, {kMain, Reference(9)}));
}

}  // namespace
}  // namespace vrt::test
