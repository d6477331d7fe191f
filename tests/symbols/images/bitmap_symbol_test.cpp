/*
 * Writes bitmap symbols as bytes in a tagged and a positional form, reads them back and checks
 * bounds, shared bitmaps and drawn pixels. The builders nest: a bitmap reference goes into a
 * symbol, symbols go into a list, and the list readers expect the whole stream to be used up. Ids
 * tie the records together, a positive one naming an object and its negative referring back to it.
 */
#include "symbols/images/bitmap_symbol.h"

#include <gtest/gtest.h>

#include "render/gdi/drawing_context.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/drawing_model.h"
#include "support/geometry_printers.h"
#include "support/test_streams.h"
#include "symbols/core/symbol_readers.h"

namespace vrt {
namespace {

using namespace test;

// Two pixels side by side, red and blue.
const Bytes kPixels = Bytes().U8(0, 0, 255, 255, 0, 0, 0, 0);
// The source comes first, then the destination. Right and bottom edges are included, so a source
// from 0 to 1 spans both pixels.
const Bytes kRects = Bytes().I32(0, 0, 1, 0, 10, 20, 110, 70);
constexpr IntRect kDestination{10, 20, 110, 70};

const CBitmapSymbol& AsBitmap(const RefPtr<CSymbol>& symbol) { return dynamic_cast<CBitmapSymbol&>(*symbol); }

Bytes TaggedSymbol(int32_t id, const Bytes& body) {
  return Bytes().Object(0xc0000050, id, Bytes().Group(0x80000058, body));
}

Bytes TaggedReference(int32_t id) {
  return TaggedBitmapReference(id, Bytes().U16(2).I32(2, 1).U16(24, 0).Fill(16).Append(kPixels));
}

// Taken by value because the closing tag is appended; reaching the end of the stream shows that
// the reader consumed that tag too.
SymbolList ReadTaggedSymbols(Bytes records) {
  TaggedStream stream(records.U32(0x80000047));
  SymbolList list;
  EXPECT_TRUE(ReadChildSymbols(list, stream) && stream.AtEnd());
  return list;
}

// In version 0x500, with nothing in the common part and no fill.
Bytes PositionalSymbol(int32_t id, uint8_t parts, const Bytes& rest) {
  return Bytes().Record(Bytes().I32(id).U8(3, 0xC0, 0, 0, 0x0F, 0xFF).Record(Bytes{parts}.Append(kRects)).Append(rest));
}

Bytes PositionalReference(int32_t id) {
  return Bytes().Record(id < 0 ? Bytes().I32(id)
                               : Bytes().I32(id).U8(2, 24, 0, 0, 0).I32(0, 0, 0, 2, 1).Append(kPixels));
}

SymbolList ReadPositionalSymbols(uint32_t count, const Bytes& records) {
  PositionalStream stream(Bytes().Number(count).Append(records));
  SymbolList list;
  EXPECT_TRUE(ReadSymbolListPositional(list, stream) && stream.AtEnd());
  return list;
}

TEST(BitmapSymbol, BothFormsShareBitmapsByIdAndDrawThem) {
  // The second leaf 83 has 30 bytes against 40 in the first and must leave the placement read from
  // the first as it was.
  const Bytes placement = Bytes().Leaf(83, Bytes().U32(SRCCOPY).Append(kRects).Fill(4)).Leaf(83, Bytes().Fill(30));
  Bytes tagged, positional;
  for (const int32_t id : {2, -2, -1}) {  // Object 1 is the first symbol.
    // The condition doubles as the symbol's id, 1 for the first and 0 for the rest. So 2 names the
    // bitmap, -2 shares it, and -1 points at a symbol, which cannot serve as a bitmap.
    tagged.Append(TaggedSymbol(id > 0, Bytes(placement).Append(TaggedReference(id))));
    positional.Append(PositionalSymbol(id > 0, 1, PositionalReference(id)));
  }
  for (const SymbolList& list : {ReadTaggedSymbols(tagged), ReadPositionalSymbols(3, positional)}) {
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(AsBitmap(list[0]).bitmap(), AsBitmap(list[1]).bitmap());
    EXPECT_EQ(list[1]->GetSymbolBounds(), kDestination);
    EXPECT_TRUE(list[2]->GetSymbolBounds().IsEmpty());

    Canvas canvas;
    CDrawingContext context(canvas.dc());
    // Drawn before its neighbour on the same canvas, since a symbol without a bitmap must succeed
    // and leave no ink.
    EXPECT_TRUE(list[2]->Draw(context.state(), {}));
    EXPECT_FALSE(canvas.InkBox());
    EXPECT_TRUE(list[1]->Draw(context.state(), {}));
    EXPECT_EQ(canvas.At(10, 20), kRed);
    EXPECT_EQ(canvas.At(110, 70), kBlue);
    EXPECT_EQ(canvas.Count(kRed) + canvas.Count(kBlue), 101 * 51);
  }
}

TEST(BitmapSymbol, ABadTaggedBitmapIsForgottenAndReadingGoesOn) {
  // Its leaf ends with the unknown type, so nothing is left to skip and the read fails.
  const Bytes bad = Bytes().Object(0xc0000060, 5, Bytes().Leaf(226, Bytes().U16(9)).Group(0x80000002, {}));
  // The failed bitmap had claimed id 5, so the later -5 must find nothing.
  const SymbolList list = ReadTaggedSymbols(TaggedSymbol(0, bad).Append(TaggedSymbol(0, TaggedReference(-5))));
  ASSERT_EQ(list.size(), 2u);
  for (const RefPtr<CSymbol>& symbol : list) EXPECT_FALSE(AsBitmap(symbol).bitmap());

  // In the compressed form the unshared symbol around it is dropped, and the reference is forgotten with it.
  const Bytes unknown_kind = Bytes().Record(Bytes().I32(5).U8(99));
  const SymbolList positional = ReadPositionalSymbols(
      2, PositionalSymbol(0, 1, unknown_kind).Append(PositionalSymbol(0, 1, PositionalReference(-5))));
  ASSERT_EQ(positional.size(), 1u);
  EXPECT_FALSE(AsBitmap(positional[0]).bitmap());
}

TEST(BitmapSymbol, OnlyAPathOfFourPointsIsAnOutline) {
  const auto path = [](int count) {
    const Bytes points = Bytes().I32(90, 0, 0, 0, 0, 60, 90, 60).First(8 * count);
    return Bytes().I32(0).U8(5).Number(count).Fill(count).Number(count).Append(points);
  };
  for (const auto& [outline, usable] :
       {std::pair(path(4), true), {path(3), false}, {Bytes().I32(-7), false}, {Bytes().I32(0).U8(4).Fill(16), false}}) {
    const SymbolList list = ReadPositionalSymbols(1, PositionalSymbol(0, 3, PositionalReference(0).Record(outline)));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetSymbolBounds().IsEmpty(), !usable);
    Canvas canvas;
    EXPECT_TRUE(list[0]->Draw(CDrawingContext(canvas.dc()).state(), {}));
    EXPECT_EQ(canvas.At(45, 5), usable ? kRed : kWhite);
    // The pixels lie side by side in the source but one above the other here, following the order
    // of the corners. This point is also inside kDestination, so white shows that an unusable
    // outline does not fall back to that rectangle.
    EXPECT_EQ(canvas.At(45, 55), usable ? kBlue : kWhite);
  }
}

TEST(BitmapSymbol, TheFrameIsACrossedBoxWhateverTheFill) {
  const auto symbol = MakeRef<CBitmapSymbol>(MakeRef<CBitmapRef>(), IntRect{}, kDestination);
  symbol->SetFill(&StockGreyFill(), {});
  const RefPtr<CSymbol> copy = symbol->MakeCopy();
  EXPECT_EQ(symbol->bitmap()->ref_count(), 2u);
  EXPECT_NE(copy->GetFill(), symbol->GetFill());

  Canvas canvas;
  EXPECT_TRUE(copy->Draw(CDrawingContext(canvas.dc()).state(), DrawMask::BitmapFrames));
  // The points are on the top edge, the left edge and the two diagonals: from (10, 20) to (110,
  // 70) the line drops 1 for every 2 across, so x = 30 gives y = 30.
  for (const auto& [x, y] : {IntPoint{60, 20}, {10, 45}, {30, 30}, {90, 30}}) EXPECT_EQ(canvas.At(x, y), kBlack);
  EXPECT_EQ(canvas.At(60, 30), kWhite);
}

}  // namespace
}  // namespace vrt
