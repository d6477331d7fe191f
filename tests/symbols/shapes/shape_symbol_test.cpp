/*
 * Checks shape symbols, which pair an outline with attributes, and the data symbols that stand in
 * for records without a class of their own. The first tests work on symbols built in memory: which
 * attributes an outline accepts, how pen and clip affect the bounds, and what a copy shares. The
 * later ones read hand-written bytes in the positional and the tagged form, where shapes may refer
 * to outlines and symbols by id.
 */
#include "symbols/shapes/shape_symbol.h"

#include <gtest/gtest.h>

#include "render/gdi/drawing_context.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "support/test_streams.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/outlines/compound_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/data_symbols.h"

namespace vrt::test {
namespace {

RefPtr<CGeometry> Box() { return MakeRef<CRectGeometry>(IntRect{10, 10, 110, 60}); }

// A shape without an outline accepts everything. A rectangle refuses the line end and a line
// refuses the fill.
TEST(ShapeSymbol, TakesOnlyTheAttributesThatItsOutlineCanShow) {
  const AttributeMask all(DrawMask::KeepAttributes, DrawMask::KeepAttributes);
  const struct {
    RefPtr<CGeometry> outline;
    bool takes_fill, takes_line_end;
  } cases[] = {{nullptr, true, true}, {Box(), true, false}, {MakeRef<CLineGeometry>(), false, true}};
  for (const auto& [outline, takes_fill, takes_line_end] : cases) {
    CShapeSymbol shape(outline);
    // Measuring here also leaves a cached box behind, which the checks further down look for.
    EXPECT_EQ(shape.GetSymbolBounds().IsEmpty(), !outline);
    shape.SetFill(&StockGreyFill(), all);
    EXPECT_EQ(shape.GetFill() != nullptr, takes_fill);
    // A fill does not change the extent of a shape, so the cached box survives it.
    EXPECT_TRUE(shape.bounds_cache(BoundsMode::Mode1));
    shape.SetLineEnd(&StockPlainLineEnd(), all);
    EXPECT_EQ(shape.GetLineEnd() != nullptr, takes_line_end);
    // A line end that is taken can reach beyond the outline and drops the cache. One that is
    // refused leaves it alone.
    EXPECT_EQ(shape.bounds_cache(BoundsMode::Mode1).has_value(), !takes_line_end);
    // The mask comes out the same in all three cases, so it does not tell whether an attribute was
    // taken.
    EXPECT_EQ(shape.attribute_mask().word(), 0x34340000u);
    EXPECT_EQ(shape.CountParts(), 1u);
    EXPECT_EQ(shape.GetEditLocks().bits(), 0u);
  }
}

TEST(ShapeSymbol, ACopySharesTheOutlineAndMeasuresWithItsOwnPen) {
  CShapeSymbol shape(Box());
  const RefPtr<CSymbol> copy = shape.MakeCopy();
  const CFillPen wide({.size = {20, 20}}, 0, StockBlackFill().Clone());
  copy->SetPen(&wide, {});
  // The copy holds the same outline object and not an equal one.
  EXPECT_EQ(copy->GetSymbolGeometry(), shape.GetSymbolGeometry());
  EXPECT_EQ(shape.GetSymbolBounds(), (IntRect{10, 10, 110, 60}));
  // A pen 20 wide reaches 10 beyond the outline on each side, so 10, 10, 110, 60 grows to 0, 0,
  // 120, 70.
  EXPECT_EQ(copy->GetSymbolBounds(), (IntRect{0, 0, 120, 70}));

  // Members are drawn, and measured, with the attributes of the compound's owner.
  shape.SetSymbolGeometry(MakeRef<CCompoundGeometry>(true, SymbolList{copy, copy}));
  EXPECT_EQ(shape.GetSymbolBounds(), (IntRect{10, 10, 110, 60}));
  CShapeSymbol wide_compound(MakeRef<CCompoundGeometry>(true, SymbolList{MakeRef<CShapeSymbol>(Box())}));
  wide_compound.SetPen(&wide, {});
  EXPECT_EQ(wide_compound.GetSymbolBounds(), (IntRect{0, 0, 120, 70}));
  // The shape itself counts as one part, and its two members add one each.
  EXPECT_EQ(shape.CountParts(), 3u);
}

// An empty clip means no clip. The clip moves with its shape: 50, 0, 200, 30 cuts the box to 50,
// 10, 110, 30, and the move by 100 gives 150, 10, 210, 30. The last clip misses the box, so
// nothing is drawn and the bounds are empty.
TEST(ShapeSymbol, AClipLimitsInkAndBoundsAlike) {
  const std::pair<IntRect, IntRect> cases[] = {
      {kEmptyIntRect, {110, 10, 210, 60}}, {{50, 0, 200, 30}, {150, 10, 210, 30}}, {{0, 100, 50, 150}, kEmptyIntRect}};
  for (const auto& [clip, expected] : cases) {
    // Working on a copy also shows that copying keeps the clip.
    const RefPtr<CSymbol> shape = CClipShapeSymbol(Box(), clip).MakeCopy();
    shape->SetFill(&StockBlackFill(), {});
    shape->Move({100, 0});
    EXPECT_EQ(shape->GetSymbolBounds(), expected);

    Canvas canvas;
    CDrawingContext context(canvas.dc());
    EXPECT_TRUE(shape->Draw(context.state(), {}));
    // A clip set for the drawing has to be taken back, or it would cut whatever is drawn next in
    // this state.
    EXPECT_EQ(context.state().clip_depth(), 0u);
    const std::optional<RECT> ink = canvas.InkBox();
    ASSERT_EQ(ink.has_value(), !expected.IsEmpty());
    if (!ink) continue;
    EXPECT_EQ(ink->left, expected.left);
    EXPECT_NEAR(ink->bottom, expected.bottom, 1);
  }
}

TEST(ShapeSymbol, PositionalShapesShareAnOutlineAndKeepTheirStoredBounds) {
  Bytes list = Bytes().Number(3);
  // The byte 0x0D comes with four stored bounds, where 0x0F has none. The outline that follows
  // gets id 2, and the second shape refers to it with -2.
  list.I32(0).U8(1, 0xC0, 0, 0, 0x0D).I32(1, 2, 3, 4).U8(0xFF, 1).I32(2).U8(1).I32(0, 10, 10, 110, 60);
  list.I32(0).U8(102, 0xC0, 0, 0, 0x0F, 0xFF, 1).I32(0, 0, 50, 50).I32(-2);
  list.I32(0).U8(1, 0xC0, 0, 0, 0x0F, 0xFF, 0);
  PositionalStream stream(list, 0x510);
  SymbolList shapes;
  ASSERT_TRUE(ReadSymbolListPositional(shapes, stream) && stream.AtEnd());
  ASSERT_EQ(shapes.size(), 3u);
  // The stored bounds win over those of the outline, which would be 10, 10, 110, 60.
  EXPECT_EQ(shapes[0]->GetSymbolBounds(), (IntRect{1, 2, 3, 4}));
  EXPECT_EQ(shapes[1]->GetSymbolGeometry(), shapes[0]->GetSymbolGeometry());
  // This shape has no stored bounds, so they are measured: the shared box cut by the clip 0, 0,
  // 50, 50.
  EXPECT_EQ(shapes[1]->GetSymbolBounds(), (IntRect{10, 10, 50, 50}));
  EXPECT_EQ(shapes[2]->GetSymbolGeometry(), nullptr);
}

// The member refers with -2 to object 2, which is the shape still being read. Accepting it would
// make the shape contain itself, so that walking its parts would never end. The reference is
// dropped and the rest of the shape is read as usual.
TEST(ShapeSymbol, ATaggedShapeCannotBeAMemberOfItsOwnOutline) {
  const Bytes members = Bytes().Group(0x80000046, Bytes().Object(0xc0000050, -2, {}));
  const Bytes outline = Bytes().Object(0xc0000070, 0, Bytes().Group(0x80000078, members));
  TaggedStream stream(
      Bytes().I32(2).Group(0x80000066, Bytes(outline).Leaf(7, {1}).Leaf(210, Bytes().I32(1, 2, 3, 4))).U32(0xc0000051));
  RefPtr<CSymbol> shape;
  ASSERT_TRUE(CreateSymbolFromTag(stream, shape) && stream.AtEnd());
  EXPECT_EQ(dynamic_cast<CClipShapeSymbol&>(*shape).clip(), (IntRect{1, 2, 3, 4}));
  EXPECT_TRUE(AsCompoundGeometry(shape->GetSymbolGeometry())->members().empty());
}

TEST(DataSymbols, KeepRecordsOfUnknownClasses) {
  RefPtr<CSymbol> symbol;
  // A frame gives the length of the record, so the content of the unknown type 6 can be kept as
  // raw bytes. The copy taken below must hold them too.
  PositionalStream framed(Bytes().Record(Bytes().I32(0).U8(6).Fill(20, 9)));
  ASSERT_TRUE(ReadSymbol(framed, symbol) && symbol);
  symbol = symbol->MakeCopy();
  EXPECT_EQ(dynamic_cast<CPlaceholderSymbol&>(*symbol).record_type(), 6u);
  EXPECT_TRUE(std::ranges::equal(dynamic_cast<CPlaceholderSymbol&>(*symbol).bytes(), ByteVector(20, 9)));

  PositionalStream unframed(Bytes().I32(0).U8(107).U32(5).Number(0).I32(0).U8(6).Fill(20), 0x510);
  ASSERT_TRUE(ReadSymbol(unframed, symbol) && symbol);
  EXPECT_EQ(dynamic_cast<CParameterListSymbol&>(*symbol).parameters().list_value, 5u);
  // The same type 6 without a frame cannot be skipped or kept, because nothing tells where it
  // ends.
  EXPECT_FALSE(ReadSymbol(unframed, symbol));

  TaggedStream tagged(Bytes().I32(7).Group(0x80000ff0, Bytes().Leaf(1, {2})).U32(0xc0000051));
  ASSERT_TRUE(CreateSymbolFromTag(tagged, symbol) && tagged.AtEnd());
  // Even an unknown object is entered under its id, so later references to 7 find it.
  EXPECT_EQ(tagged.GetObject<CSymbol>(-7), symbol.get());
  EXPECT_EQ(dynamic_cast<CParameterListSymbol&>(*symbol->MakeCopy()).parameters().items.size(), 7u);
  EXPECT_TRUE(symbol->GetSymbolBounds().IsEmpty());
}

}  // namespace
}  // namespace vrt::test
