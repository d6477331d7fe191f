// Drawings in the RIFF form that hold the classes the drawing model lacks. Each loads from a file, keeps what its
// records say, and draws.
#include <gtest/gtest.h>

#include "document/document_loading.h"
#include "document/drawing_object.h"
#include "render/gdi/drawing_context.h"
#include "support/canvas.h"
#include "support/temp_file.h"
#include "symbols/annotations/dimension_symbol.h"
#include "symbols/annotations/labels.h"
#include "symbols/embedded/scene_3d.h"
#include "symbols/images/bitmap_symbol.h"
#include "symbols/outlines/param_geometry.h"
#include "symbols/pages/layer.h"
#include "symbols/pages/page.h"
#include "symbols/shapes/data_symbols.h"
#include "symbols/shapes/shape_symbol.h"
#include "symbols/text/stored_text.h"
#include "symbols/text/text_symbol.h"
#include "text/block/text_exchange.h"

namespace vrt::test {
namespace {

// The symbols of the one layer of a drawing, loaded from its file, and the pixels that the page draws.
class LoadedLayer {
 public:
  // file_ is declared before document_, so the file is written before its path is used and
  // outlives the document on destruction. A failed load returns early and leaves symbols_ empty,
  // which is why each test asserts the number of symbols before it reaches for one.
  explicit LoadedLayer(const ModelSymbols& symbols) : file_(WriteRiff(OneLayer(symbols))) {
    document_.SetDocumentPath(file_.path());
    if (!LoadDrawingFile(document_, {})) return;
    for (const RefPtr<CSymbol>& symbol : GetCurrentPageObject(document_)->layers().at(0)->symbols()) {
      symbols_.push_back(symbol);
    }
  }

  const SymbolList& symbols() const { return symbols_; }
  // Throws for an index past the end and, because the cast is to a reference, for a symbol of
  // another class, so a wrongly loaded class fails the test.
  template <class Class>
  Class& At(size_t index) const {
    return dynamic_cast<Class&>(*symbols_.at(index));
  }

  // At 1 pixel a millimetre unless told otherwise.
  bool Draw(const Canvas& canvas, int32_t units_per_inch = 96000) const {
    CDrawingContext context(canvas.dc());
    context.state().SetRenderUnits(units_per_inch);
    return GetCurrentPageObject(document_)->Draw(context.state(), {});
  }

 private:
  TempFile file_;
  CDrawingDocument document_;
  SymbolList symbols_;
};

ModelSymbol Stored(const Bytes& tagged) { return {.content = StoredSymbol{.tagged = tagged}}; }

// A red pixel and a blue one, side by side.
const Bytes kImage = Bytes().U16(2).I32(2, 1).U16(24, 0).Fill(16).U8(0, 0, 255, 255, 0, 0, 0, 0);

// The three dimensions have the same points and label and differ only in their class tag, so their
// different measures can come only from the class that the tag selects.
TEST(RiffClasses, DimensionsMeasureAndShowTheirLabels) {
  const Bytes label_text = TaggedTextBody(TaggedTextParts({.plain = "30 mm", .font_height = 4000}));
  const auto dimension = [&](uint32_t class_tag) {
    const Bytes data = Bytes().I32(10000, 10000, 40000, 50000, 1000, 2000, 3000).U8(1, 0, 1, 0);
    const Bytes labelled = Bytes()
                               .Group(0x800000b0, TaggedAttributes({.pen = WidePen(kBlue, 500)}))
                               .Leaf(0xb2, Bytes().I32(25000, 60000).I16(0, 0, 1, 0))
                               .Append(TaggedDimensionLabel("2", "L=", " !", label_text))
                               .Leaf(0xb3, Bytes().U16(1));
    return Stored(TaggedDimension(class_tag, data, labelled));
  };
  const LoadedLayer layer({dimension(0x800000b6), dimension(0x800000b8), dimension(0x800000ba)});
  ASSERT_EQ(layer.symbols().size(), 3u);
  const Canvas canvas;
  EXPECT_TRUE(layer.Draw(canvas, 25400));
  EXPECT_GT(canvas.Count(kBlue), 500);
  // The measured points are (10000, 10000) and (40000, 50000), so the classes give the horizontal
  // distance, the vertical one and the straight one: the root of 30000² + 40000² is 50000.
  constexpr int32_t kMeasured[] = {30000, 40000, 50000};
  for (size_t i = 0; i < 3; ++i) {
    auto& read = layer.At<CDimensionSymbol>(i);
    EXPECT_EQ(read.GetMeasuredValue(), kMeasured[i]);
    EXPECT_EQ(read.dimension_style().gap, 2000);
    ASSERT_TRUE(read.label());
    const auto& label = dynamic_cast<const CDimensionLabel&>(*read.label());
    EXPECT_EQ(label.prefix() + label.units().abbreviation + label.suffix(), "L=mm !");
    // The label keeps the text stored with it: "30 mm" stands in all three, even where the
    // measured value is 40000 or 50000, and even after drawing.
    EXPECT_EQ(GetContentString(*label.text_block()), "30 mm");
  }
}

TEST(RiffClasses, BitmapsShareTheirReferenceById) {
  const auto bitmap = [](int32_t reference_id, LONG left) {
    const Bytes placement = Bytes().U32(SRCCOPY).I32(0, 0, 1, 0, left, 10000, left + 40000, 30000);
    return Stored(TaggedBitmap(placement, TaggedBitmapReference(reference_id, kImage)));
  };
  // An id of 2 brings in a reference and -2 points back to it, so the order matters: the symbol
  // with the positive id comes first.
  const LoadedLayer layer({bitmap(2, 10000), bitmap(-2, 60000)});
  ASSERT_EQ(layer.symbols().size(), 2u);
  // Without this check two bitmaps that both failed to load would compare as equal below.
  ASSERT_TRUE(layer.At<CBitmapSymbol>(0).bitmap());
  EXPECT_EQ(layer.At<CBitmapSymbol>(0).bitmap(), layer.At<CBitmapSymbol>(1).bitmap());
  const Canvas canvas(200, 100);
  EXPECT_TRUE(layer.Draw(canvas));
  for (const int left : {10, 60}) {
    // The two image pixels are stretched over 40 columns, so column 5 falls in the red half (0 to
    // 19) and column 35 in the blue one (20 to 39). Row 20 is the middle of the rows 10 to 30 that
    // the box covers.
    EXPECT_EQ(std::pair(canvas.At(left + 5, 20), canvas.At(left + 35, 20)), std::pair(kRed, kBlue)) << left;
  }
}

TEST(RiffClasses, RichTextKeepsItsParagraphAndCharacterRecords) {
  StoredText text{.frame = {60000, 20000}};
  SetStory(text, {{"Blue words", kBlue}});
  std::vector<Bytes> parts = TaggedTextParts(text);
  // Built once and appended twice below, so the count of 2 shows that repeated records add up
  // instead of replacing one another.
  const Bytes tab_stop = Bytes().Group(0x80000082, Bytes().Leaf(0x83, Bytes().U32(5000).I16(1, 2)));
  const Bytes paragraph = Bytes()
                              .Leaf(0x82, Bytes().I16(34).U32(0, 0, 1000, 0, 2000, 0, 0, 500).I16(5, 1, 2))
                              .Leaf(0x8b, Bytes().U32(7))
                              .Append(tab_stop)
                              .Append(tab_stop)
                              .Append(TaggedSymbol(Group({Box({0, 0, 1000, 1000}, kRed)})));
  const Bytes font = TaggedAttributes(TextLook(2000, kBlue));
  // The numbers 600, -200 and 2 return below as the space width, the baseline shift and the kind
  // of rise. The font follows the leaf inside the same group and so becomes part of the character
  // position.
  const Bytes position = Bytes().Leaf(0x85, Bytes().U8(1).I32(3, 4, 600, -200).I16(2).Fill(6)).Append(font);
  // The body comes in pieces so that more records can be slipped in; these go before the last
  // piece, which stays last.
  parts.insert(parts.end() - 1, Bytes().Group(0x80000080, paragraph).Group(0x80000086, position));
  const LoadedLayer layer({Stored(TaggedTextBody(parts))});
  ASSERT_EQ(layer.symbols().size(), 1u);
  const TextContent& content = layer.At<CTextSymbol>(0).text_block()->content;
  EXPECT_EQ(GetContentString(*layer.At<CTextSymbol>(0).text_block()), "Blue words");
  ASSERT_TRUE(content.paragraph && content.char_position);
  EXPECT_EQ(content.paragraph->tab_stops.size(), 2u);
  EXPECT_EQ(content.paragraph->paragraph_value, 7);
  EXPECT_EQ(content.paragraph->right_indent, 2000);
  EXPECT_EQ(content.paragraph->embedded_code, EmbeddedObjectCode{15});  // given by the group symbol
  EXPECT_EQ(std::tuple(content.char_position->space_width, content.char_position->baseline_shift,
                       content.char_position->rise_kind),
            std::tuple(600, -200, 2));
  EXPECT_EQ(content.char_position->font->height, 2000);
  const Canvas canvas(300, 150);
  EXPECT_TRUE(layer.Draw(canvas, 25400));
  EXPECT_GT(canvas.Count(kBlue), 20);
}

TEST(RiffClasses, TextRunsThroughAChainAndAlongAPath) {
  using enum StoredText::Mode;
  std::vector<StoredText> texts;
  for (int i = 0; i < 2; ++i) {
    // One line each.
    const RectOutline box{{1000, 1000 + 15000 * i, 26000, 6000 + 15000 * i}};
    // The boxes cover 1000 to 6000 and 16000 to 21000 from top to bottom. Ids 9 and -9 join them
    // in one chain, with the positive one at its head.
    texts.push_back({.mode = InShape, .outline = box, .frame = {25000, 5000}, .chain_id = i == 0 ? 9 : -9});
  }
  // Only the head of the chain is given the member count and the story; the second box has no text
  // of its own, just what flows into it.
  texts[0].member_count = 2;
  SetStory(texts[0], {{"Red words ", kRed}, {"and blue words", kBlue}}, 2);
  texts.push_back({.mode = OnPath, .outline = LineOutline{{1000, 50000}, {60000, 45000}}, .frame = {59000, 5000}});
  SetStory(texts.back(), {{"Green along a line", kGreen}});
  ModelSymbols symbols;
  for (const StoredText& text : texts) symbols.push_back(Stored(TaggedTextBody(TaggedTextParts(text))));

  const LoadedLayer layer(symbols);
  ASSERT_EQ(layer.symbols().size(), 3u);
  EXPECT_EQ(GetContentString(*layer.At<CTextSymbol>(2).text_block()), "Green along a line");
  const Canvas canvas;
  EXPECT_TRUE(layer.Draw(canvas, 25400));
  // Each colour belongs to one run, so a run lost in loading or on the way from box to box leaves
  // its count at 0.
  for (const COLORREF colour : {kRed, kBlue, kGreen}) EXPECT_GT(canvas.Count(colour), 20) << colour;
}

TEST(RiffClasses, MotifsFillAreasAndEndLines) {
  const Bytes motif = TaggedSymbol(Group({Box({0, 0, 3000, 3000}, kRed)}));
  const Bytes settings = Bytes().U16(0, 0, 0, 100, 100, 1000, 1000, 0, 0, 0, 0, 0, 0, 0);
  const Bytes pattern = TaggedRegisteredAttribute(
      0x170008,
      Bytes().Leaf(197, settings).Group(0x800000c4, TaggedColour(kRed).Append(TaggedColour(kWhite))).Append(motif));
  const Bytes end = TaggedSymbol(Group({Shape(StarOutline{{0, 0}, {2000, 0}, 3}).With(Solid(kGreen))}));
  const Bytes ends = Bytes().U16(0, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0);
  const Bytes line_end = TaggedRegisteredAttribute(
      0x180007, Bytes().Leaf(198, ends).U32(0x800000c6).Append(end).U32(0x800000c8).Append(end));

  ModelSymbol area = Shape(RectOutline{{10000, 10000, 60000, 60000}}).With(NoPen());
  area.style.more = {{.tagged = pattern}};
  ModelSymbol line = Shape(LineOutline{{80000, 30000}, {180000, 30000}}).With(WidePen(kBlue, 1000));
  line.style.mask = 0x4 << 16;  // its own line end
  line.style.more = {{.tagged = line_end}};
  ModelSymbol framed = Shape(RectOutline{{80000, 60000, 180000, 90000}}).With(WidePen(kBlack, 4000));
  framed.style.more = {{.tagged = Bytes().Group(0x800000ca, pattern)}};  // the fill of its pen

  const LoadedLayer layer({area, line, framed});
  ASSERT_EQ(layer.symbols().size(), 3u);
  ASSERT_TRUE(layer.At<CShapeSymbol>(0).GetFill());
  EXPECT_EQ(layer.At<CShapeSymbol>(0).GetFill()->type(), FillType::SymbolPattern);
  ASSERT_TRUE(layer.At<CShapeSymbol>(1).GetLineEnd());
  EXPECT_EQ(layer.At<CShapeSymbol>(1).GetLineEnd()->type(), LineEndType::Custom);
  const Canvas canvas(200, 100);
  EXPECT_TRUE(layer.Draw(canvas));
  EXPECT_GT(canvas.Count(kRed), 30);
  // The line itself is blue and green occurs only in the star, so a single green pixel already
  // proves that a line end was drawn.
  EXPECT_GT(canvas.Count(kGreen), 0);
}

// What is unknown decides how it is kept: an unknown geometry becomes a CParamGeometry inside a
// shape of a known class, and an unknown symbol becomes a CParameterListSymbol, each with its
// records listed as items.
TEST(RiffClasses, RecordsOfUnknownClassesAreKeptAndDrawNothing) {
  const Bytes shape = Bytes().Group(
      0x8000005c, TaggedCommonPart({}).Object(0xc0000070, 0, Bytes().Group(0x8000007e, Bytes().Leaf(5, {1}))));
  // Object 7 is given with its content and then named again as -7 without any, so the list has to
  // hold both a nested object and a plain reference.
  const Bytes unknown = Bytes().Group(0x800000f0, Bytes()
                                                      .Leaf(0x120, {1, 2, 3})
                                                      .Object(0xc0000090, 7, Bytes().Leaf(1, {}))
                                                      .Object(0xc0000090, -7, {})
                                                      .Append(TaggedSymbol(Box({0, 0, 10, 10}, kRed)))
                                                      .Append(TaggedGeometry(EllipseOutline{{0, 0, 10, 10}})));
  const Bytes scene = Bytes().Group(0x88000090, Bytes()
                                                    .U32(0x1b0001)
                                                    .Object(0xc0001150, 2, Bytes().Fill(104))
                                                    .U32(0xc0001f01, 0)
                                                    .Leaf(0x80000346, {1})
                                                    .U32(0xc0001f01)
                                                    .Group(0xc0000094, Bytes().U32(0xc000103c, 0x103c, 2).U16(0))
                                                    .Group(0x8000008a, Bytes().U32(3, 0x1000, 0x14).Fill(0x26)));
  // The green box comes last, so it is found as the fourth symbol only if the reader leaves each
  // of the three before it exactly where its records end.
  const LoadedLayer layer({Stored(shape), Stored(unknown), Stored(scene), Box({0, 0, 5000, 5000}, kGreen)});
  ASSERT_EQ(layer.symbols().size(), 4u);
  const CGeometry* geometry = layer.At<CShapeSymbol>(0).GetSymbolGeometry();
  ASSERT_TRUE(geometry);
  // Begin, id and end of the record, begin and end of the class, the leaf and its data.
  EXPECT_EQ(dynamic_cast<const CParamGeometry&>(*geometry).parameters().items.size(), 7u);
  // And in place of the leaf: a nested object; a reference with its begin and end; a symbol; a geometry.
  EXPECT_EQ(layer.At<CParameterListSymbol>(1).parameters().items.size(), 13u);
  const auto& holder = layer.At<CScene3DHolder>(2);
  EXPECT_FALSE(holder.properties().visible());
  EXPECT_GT(holder.parameters().items.size(), 15u);
  const Canvas canvas(100, 100);
  EXPECT_TRUE(layer.Draw(canvas));
  // A box of 5000 by 5000 units covers 5 by 5 pixels, hence exactly 25. The red box inside the
  // unknown symbol is kept but must not show.
  EXPECT_EQ(canvas.Count(kGreen), 25);
  EXPECT_EQ(canvas.Count(kRed), 0);
}

}  // namespace
}  // namespace vrt::test
