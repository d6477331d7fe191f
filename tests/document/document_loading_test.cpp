#include "document/document_loading.h"

#include <gtest/gtest.h>

#include "document/drawing_object.h"
#include "render/gdi/drawing_context.h"
#include "styles/shadows/transform_shadow.h"
#include "support/canvas.h"
#include "support/drawing_model.h"
#include "support/host_drawing.h"
#include "support/metafile_writer.h"
#include "support/temp_file.h"
#include "symbols/embedded/embedded_object_symbol.h"
#include "symbols/embedded/metafile_picture.h"
#include "symbols/images/bitmap_symbol.h"
#include "symbols/outlines/radial_geometry.h"
#include "symbols/pages/layer.h"
#include "symbols/pages/page.h"
#include "symbols/shapes/shape_symbol.h"
#include "symbols/text/stored_text.h"
#include "symbols/text/text_symbol.h"

namespace vrt::test {
namespace {

using Type = DocumentRecordType;
using State = RecordChoice::State;

struct Loaded {
  explicit Loaded(const ByteVector& contents, std::span<RecordChoice> selection = {}) : file(contents) {
    document.SetDocumentPath(file.path());
    succeeded = LoadDrawingFile(document, {.selection = selection});
  }

  // D for a drawing, and the last byte of each raw record.
  std::string Records() const {
    std::string out;
    for (const auto& record : document.records()) out += record->type() == Type::Drawing ? 'D' : record->data().back();
    return out;
  }

  TempFile file;
  CDrawingDocument document;
  bool succeeded = false;
};

Bytes RawList(const char* type, const char* chunk, char mark) { return List(type, Chunk(chunk, Bytes().U8(0, mark))); }

ByteVector RiffDrawing(const Bytes& records) {
  return RiffForm(DataChunk("prop", {}).Append(List("dids", DataChunk("drst", Bytes().Group(0x80000020, records)))));
}

TEST(DocumentLoading, RecordsWithoutAClassAreKeptRaw) {
  Bytes records = PositionalDocument(OneLayer({}), 0x510);
  const Loaded compressed(CompressedForm(records.U8(16).Record({1, 'a'}).U8(50).Record({'b'}), 0x510));
  ASSERT_TRUE(compressed.succeeded);
  ASSERT_EQ(compressed.Records(), "Dab");
  EXPECT_EQ(compressed.document.records()[2]->chunk_id(), RiffChunkId::Didc);  // that of the record before
  EXPECT_EQ(compressed.document.GetDocumentFileVersion(), 0x510);
  EXPECT_EQ(CDrawingDocument().GetDocumentFileVersion(), 0x500) << "never loaded";

  const Bytes unknown = RawList("what", "ever", 'a');
  const Bytes bad_drawing = RawList("dids", "ever", 'b');
  const Loaded riff(
      RiffForm(TaggedDocument(OneLayer({})).Append(Chunk("palt", {1})).Append(unknown).Append(bad_drawing)));
  ASSERT_TRUE(riff.succeeded);
  ASSERT_EQ(riff.Records(), "Da");
  const auto copy = riff.document.records()[1]->Clone();
  EXPECT_TRUE(std::ranges::equal(copy->data(), std::span(unknown.data()).subspan(8)));
  EXPECT_EQ(copy->chunk_id(), RiffChunkId{FourCharacterCode("what")});

  for (size_t i = 0; i < kMaxDocumentRecords; ++i) records.U8(50, 0);
  EXPECT_FALSE(Loaded(CompressedForm(records, 0x510, Encoding::Stored)).succeeded);
}

TEST(DocumentLoading, ASelectionChoosesRecordsAndCanBeUsedAgain) {
  Bytes lists = TaggedDocument(OneLayer({})).Append(RawList("didc", "desg", 'a')).Append(RawList("didc", "dict", 'b'));
  const ByteVector riff = RiffForm(lists.Append(RawList("dist", "desg", 'c')));
  Bytes records = PositionalDocument(OneLayer({}), 0x500).U8(16).Record({'a'}).U8(16).Record({'b'});
  const ByteVector compressed = CompressedForm(records.U8(12).Record({'c'}));
  struct Case {
    std::vector<RecordChoice> choices;
    const char* from_riff;
    const char* from_compressed;
  };
  Case cases[] = {
      {{{Type::Didc, State::Skip}}, "Dc", "Dc"},
      {{{Type::Didc, State::ReadAll}}, "ab", "ab"},
      {{{Type::Didc, State::ReadFirst}, {Type::Dist, State::ReadFirst}}, "ac", "ac"},
      {{{Type::Didc, State::ReadFirstWithChunk, RiffChunkId::Dict}}, "b", ""},
  };
  for (Case& test : cases) {
    EXPECT_EQ(Loaded(riff, test.choices).Records(), test.from_riff);
    EXPECT_EQ(Loaded(compressed, test.choices).Records(), test.from_compressed);
    EXPECT_EQ(Loaded(riff, test.choices).Records(), test.from_riff);
  }
  RecordChoice first_drawing[] = {{Type::Drawing, State::ReadFirst}};
  EXPECT_TRUE(Loaded(CompressedForm(records.U8(50).Number(999), 0x500, Encoding::Stored), first_drawing).succeeded);
}

TEST(DocumentLoading, OnlyAFileOfNeitherFormGoesToTheImporter) {
  const ScopedHandler importer(LegacyImportHandlerId, [](CDrawingDocument& document, const std::string& path, HGLOBAL) {
    CreateEmptyDrawingObject(document);
    return path == document.path();
  });
  EXPECT_EQ(Loaded(ByteVector(40, 'x')).Records(), "D");
  EXPECT_EQ(Loaded(CompressedForm({10, 0}, 0x500, Encoding::Stored)).Records(), "");
  RecordChoice drawings[] = {{Type::Drawing, State::ReadAll}};
  EXPECT_FALSE(Loaded(ByteVector(40, 'x'), drawings).succeeded);
}

TEST(Pages, TaggedLeavesThatAreShortAreSkippedAndLongOnesCut) {
  const Bytes header = Bytes().I16(-2, 1).I32(2, 3).I16(-4).I32(5, 6, 7, 8);
  Bytes full = Bytes().Leaf(0x30, Bytes(header).U32(0)).Leaf(0x34, Bytes().F64(2, 0, 0, 2, 9, 10));
  full.Leaf(0x99, {1, 2}).Group(0x80000032, Bytes().Leaf(0x31, Bytes().I16(1, -1).I32(100, 200, 1, 2, 3, 4)));
  const Bytes cut = Bytes().Leaf(0x30, header.First(28)).Leaf(0x34, Bytes().F64(2));
  const Loaded loaded(RiffDrawing(Bytes().Leaf(0x20, {1}).Group(0x80000030, full).Group(0x80000030, cut)));
  ASSERT_TRUE(loaded.succeeded);
  EXPECT_EQ(GetCurrentPageObject(loaded.document), nullptr);

  const CPage& first = *FindDrawingObject(loaded.document)->pages().at(0);
  EXPECT_EQ(first.current_layer(), -2);
  EXPECT_EQ(first.settings().second_point, (IntPoint{7, 8}));
  EXPECT_TRUE(first.settings().has_transform && first.settings().transform.dy == 10);
  EXPECT_EQ(first.layout().orientation, -1);
  EXPECT_EQ(first.layout().printable, (IntRect{1, 2, 3, 4}));
  const CPage& second = *FindDrawingObject(loaded.document)->pages().at(1);
  EXPECT_EQ(second.current_layer(), -1);
  EXPECT_FALSE(second.settings().has_transform);
}

TEST(Pages, TheMaskTurnsTheOrderRoundAndShowsWhatIsHidden) {
  const RECT all{0, 0, 50, 50};
  const ModelPage hidden{.layers = {{.symbols = {Box(all, kRed), Box(all, kGreen)}}, {.symbols = {Box(all, kBlue)}}},
                         .properties = {.visible = false}};
  const Loaded loaded(WriteCompressed({.pages = {hidden}, .background = hidden}));
  EXPECT_EQ(FindBackgroundPage(loaded.document), nullptr);
  const std::pair<DrawFlags, COLORREF> cases[] = {
      {{}, kWhite}, {DrawMask::Hidden, kBlue}, {DrawMask::Hidden | DrawMask::TopFirst, kRed}};
  for (const auto& [mask, colour] : cases) {
    const Canvas canvas;
    CDrawingContext context(canvas.dc());
    EXPECT_TRUE(GetCurrentPageObject(loaded.document)->Draw(context.state(), mask));
    EXPECT_EQ(canvas.At(20, 20), colour);
  }
}

TEST(StoredClasses, AnObjectWithoutReaderFailsTheLoadWhereRecordsHaveNoLength) {
  // Bytes that could pass for the next symbol.
  const Bytes bytes = PositionalSymbol(Box(Px(0, 0, 10, 10), kBlue), 0x510);
  const ModelSymbol unknown{
      .content = StoredSymbol{
          4, [&](uint16_t version) {
            constexpr uint8_t kNoReader = 0x77;
            constexpr uint32_t kObjectRecord = 0x8;
            return PositionalCommonPart({}, version).U8(0, kNoReader).I32(0).Record(version, kObjectRecord, bytes);
          }}};
  const ModelDrawing drawing = OneLayer({unknown, Box(Px(20, 20, 40, 40), kRed)});
  static std::vector<StreamStatus> reported_statuses;
  reported_statuses.clear();
  const ScopedHandler log(StreamStatusHookId, [](StreamStatus status) { reported_statuses.push_back(status); });

  const Loaded kept(WriteCompressed(drawing, 0x500));
  ASSERT_TRUE(kept.succeeded);
  const SymbolList& read = GetCurrentPageObject(kept.document)->layers().at(0)->symbols();
  ASSERT_EQ(read.size(), 2u);
  const CEmbeddedObject* object = dynamic_cast<const CEmbeddedObjectSymbol&>(*read[0]).object();
  ASSERT_TRUE(object);
  EXPECT_TRUE(std::ranges::equal(object->data(), bytes.data()));
  EXPECT_EQ(reported_statuses, std::vector<StreamStatus>());

  const ByteVector unframed = WriteCompressed(drawing, 0x510);
  EXPECT_FALSE(Loaded(unframed).succeeded);
  ASSERT_FALSE(reported_statuses.empty());
  EXPECT_EQ(reported_statuses.front(), StreamStatus::OutOfMemory);
  EXPECT_EQ(HVRTDRAWING{HostDrawing(unframed)}, nullptr);
}

// Classes whose records only the compressed form's writer makes, in every version, drawn as a host sees them at 100 %.
// The fuzzer starts from this drawing.
TEST(StoredClasses, BitmapsPicturesRadialOutlinesShadowsAndParagraphsLoadAndDraw) {
  using Kind = ModelBitmap::Kind;
  constexpr double kPixel = 25400.0 / 96;
  constexpr COLORREF kYellow = RGB(255, 255, 0);
  const ModelBitmap red_blue{.size = {2, 1}, .pixels = {kRed, kBlue}};
  const ModelBitmap mapped{
      .kind = Kind::Frame, .bits = 8, .size = {2, 1}, .colours = {kGreen, kYellow}, .pixels = {0, 1}};
  const ModelBitmap frame{.kind = Kind::Frame, .size = {2, 1}, .pixels = {kBlue, kGreen}};
  const ModelBitmap masked{.kind = Kind::MaskedDib,
                           .bits = 4,
                           .size = {2, 1},
                           .colours = {kRed, kBlue},
                           .pixels = {0, 1},
                           .mask = {true, false}};
  const ModelBitmap cut_out{.bits = 1, .size = {2, 1}, .colours = {kBlue, kRed}, .pixels = {0, 1}, .transparent = true};
  const ModelBitmap green{.bits = 8, .size = {2, 2}, .colours = {kGreen}, .pixels = {0, 0, 0, 0}};
  const auto image = [](const ModelBitmap& bitmap, int32_t id, int left, int top) {
    return Image(
        {.bitmap = bitmap, .bitmap_id = id, .source = {0, 0, 1, 0}, .destination = Px(left, top, left + 40, top + 20)});
  };

  StoredText text{
      .mode = StoredText::Mode::InShape, .outline = RectOutline{Px(100, 100, 250, 200)}, .frame = {Px(150), Px(100)}};
  text.paragraph = {
      .tab_stops = {{Px(40), 1, '.'}, {Px(80)}}, .value = 7, .symbol = Group({Box(Px(0, 0, 9, 9), kRed)})};
  SetStory(text, {{"tab\tstops", kBlack}});
  const ModelShadow shadow{.matrix = {1, 0, 0, 1, double(Px(10)), double(Px(10))}, .fill = Solid(kBlue)};
  const ModelSymbols symbols = {
      image(red_blue, 1, 0, 0),
      image({}, -1, 0, 20),
      image(mapped, 0, 40, 0),
      image(frame, 0, 80, 0),
      image(masked, 0, 120, 0),
      image(cut_out, 0, 160, 0),
      Shape(RectOutline{Px(0, 50, 40, 90)}).With(NoPen()).With(BitmapFill(green)),
      Box(Px(50, 50, 80, 80), kRed).With(Shadow(shadow)),
      RadialShape({.centre = Px(150, 70), .points = {Px(150, 50)}, .copies = 4},
                  {.pen = NoPen(), .fill = Solid(kGreen)}),
      Picture(MetafileOf(SampleRecords()).data(), Px(0, 100, 100, 200), {100, 100}),
      {.content = StoredSymbol{2, [&](uint16_t version) { return PositionalTextBody(text, version); }}},
      // The first three points are the top-left, bottom-left and bottom-right corners.
      Image({.bitmap = red_blue,
             .source = {0, 0, 1, 0},
             .outline = PathOutline{{Px(200, 0), Px(200, 40), Px(250, 40), Px(250, 0)}, {0, 0, 0, 0}}}),
      Picture(MetafileOf(SampleRecords()).data(), Px(150, 200, 200, 250), {100, 100}, 2),
      Picture({}, {}, {}, -2),
  };
  for (const uint16_t version : {0x300, 0x400, 0x500, 0x510}) {
    SCOPED_TRACE(version);
    const Loaded loaded(WriteCompressed(OneLayer(symbols), version));
    ASSERT_TRUE(loaded.succeeded);
    const SymbolList& read = GetCurrentPageObject(loaded.document)->layers().at(0)->symbols();
    ASSERT_EQ(read.size(), symbols.size());

    const auto bitmap_of = [&](size_t i) { return dynamic_cast<const CBitmapSymbol&>(*read[i]).bitmap(); };
    EXPECT_EQ(bitmap_of(0), bitmap_of(1));
    for (const auto& [i, type] : {std::pair(0, BitmapTypeCode::Dib),
                                  {2, BitmapTypeCode::Frame},
                                  {3, BitmapTypeCode::Frame},
                                  {4, BitmapTypeCode::MaskedDib},
                                  {5, BitmapTypeCode::Dib}}) {
      ASSERT_TRUE(bitmap_of(i) && bitmap_of(i)->holder()) << i;
      EXPECT_EQ(bitmap_of(i)->holder()->type(), type) << i;
    }
    const auto* cast = dynamic_cast<const CTransformShadow*>(read[7]->GetShadow());
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->matrix().dx, Px(10));
    const auto& radial = dynamic_cast<const CRadialGeometry&>(*read[8]->GetSymbolGeometry());
    EXPECT_EQ(radial.CountVertices(), 4u);
    const auto& picture = dynamic_cast<const CEmbeddedObjectSymbol&>(*read[9]);
    ASSERT_TRUE(picture.object());
    EXPECT_EQ(picture.object()->object_type(), 1u);
    EXPECT_EQ(dynamic_cast<const CEmbeddedObjectSymbol&>(*read[12]).object(),
              dynamic_cast<const CEmbeddedObjectSymbol&>(*read[13]).object());
    const CTextBlock* block = dynamic_cast<const CTextSymbol&>(*read[10]).text_block();
    ASSERT_TRUE(block && block->content.paragraph);
    EXPECT_EQ(block->content.paragraph->tab_stops.size(), 2u);
    EXPECT_EQ(block->content.paragraph->paragraph_value, 7u);
    EXPECT_TRUE(block->content.paragraph->embedded_symbol);

    const Canvas canvas;
    CDrawingContext context(canvas.dc());
    context.state().SetDrawingTransform(Transform::Scaling(1 / kPixel, 1 / kPixel));
    EXPECT_TRUE(GetCurrentPageObject(loaded.document)->Draw(context.state(), {}));
    // Version 0x300 has no transparent flag.
    const COLORREF cut = version > 0x300 ? kWhite : kRed;
    const std::tuple<int, int, COLORREF> pixels[] = {
        {10, 10, kRed},   {30, 10, kBlue},   {10, 30, kRed},  {30, 30, kBlue},   {50, 10, kGreen},  {70, 10, kYellow},
        {90, 10, kBlue},  {110, 10, kGreen}, {130, 10, kRed}, {150, 10, kWhite}, {170, 10, kBlue},  {190, 10, cut},
        {20, 70, kGreen}, {65, 65, kRed},    {85, 85, kBlue}, {150, 70, kGreen}, {135, 55, kWhite}, {20, 120, kRed},
        {75, 175, kBlue}, {212, 35, kRed},   {238, 5, kBlue}, {160, 210, kRed}};
    for (const auto& [x, y, colour] : pixels) EXPECT_EQ(canvas.At(x, y), colour) << x << ", " << y;
    EXPECT_GT(canvas.Count(kBlack), 20) << "the text";
  }
}

}  // namespace
}  // namespace vrt::test
