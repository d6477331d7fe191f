#include "document/document_loading.h"

#include <gtest/gtest.h>

#include "document/drawing_object.h"
#include "render/gdi/drawing_context.h"
#include "support/canvas.h"
#include "support/drawing_model.h"
#include "support/temp_file.h"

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

}  // namespace
}  // namespace vrt::test
