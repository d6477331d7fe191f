/*
 * Runs drawings through the import and checks the document that results, or that a bad one is
 * refused. Loaded takes the route of an ordinary file and checks on each use that the file was
 * released and that the document gained a record only on success. Other tests stop at the importer
 * to look at its tables, or hand over a global memory block. Host hooks are installed for one test
 * at a time through ScopedHandler and leave what they saw in static storage. The last test damages
 * bytes at random, and there the point is that reading ends at all.
 */
#include "import/legacy_import.h"

#include <gtest/gtest.h>

#include <random>

#include "document/document_loading.h"
#include "import/record_dispatcher.h"
#include "open_importer.h"
#include "support/canvas.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt::test {
namespace {

using Object = LegacyObject;

// A file loaded the way that any file is.
struct Loaded {
  explicit Loaded(const ByteVector& bytes) {
    const TempFile file(bytes);
    document.SetDocumentPath(file.path());
    ok = LoadDrawingFile(document);
    // A share mode of 0 makes this open fail while another handle to the file exists, so success
    // shows that loading closed its own.
    const UniqueFile alone(
        NullIfInvalid(CreateFileA(file.path().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
    EXPECT_TRUE(alone) << "the file was left open";
    EXPECT_EQ(document.records().size(), ok ? 1u : 0u);
  }
  explicit Loaded(const LegacyFile& file) : Loaded(file.Write()) {}

  // Needs a load that succeeded, as it dereferences whatever the search finds.
  CDrawingObject& drawing() const { return *FindDrawingObject(document); }

  CDrawingDocument document;
  bool ok = false;
};

// Stands for a host that makes a square of each embedded object, placed by the object's first two bytes.
ByteVector embedded_data;
// Copies the bytes, as a span does not own them and the test looks at them after the load. The
// factor scales the position but not the square, whose side stays at 100 drawing units.
RefPtr<CSymbol> MakeSquare(std::span<const uint8_t> data, CDrawingDocument&, double factor) {
  embedded_data.assign(data.begin(), data.end());
  const IntPoint at{static_cast<int32_t>(data[0] * factor), static_cast<int32_t>(data[1] * factor)};
  return MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(IntRect{0, 0, 100, 100}.Translated(at)));
}

TEST(LegacyImport, RefusesWhatIsNoSoundDrawing) {
  // A record is a length byte, an opcode byte and then its data, so {1, 255, 2} is a header whose
  // one byte of data is version 2. The cut object promises 83 bytes and brings two. Record 44
  // announces one host object, and none follows.
  const std::pair<const char*, ByteVector> cases[] = {
      {"empty", {}},
      {"text", Bytes().Raw("This is no drawing.").data()},
      {"no version", {1, 255}},
      {"version 0", {1, 255, 0}},
      {"version 3", {1, 255, 3}},
      {"a longer header", {2, 255, 2, 0}},
      {"no header", {1, 254, 2}},
      {"a second header", LegacyFile().Add(255, {2}).Write()},
      {"a cut object", {1, 255, 2, 83, 7, 10, 0}},
      {"a bad object", LegacyFile().Add(Object::At(2, {}).Set(38, {1})).Write()},
      {"missing host objects", LegacyFile().Add(44, {1, 0}).Write()},
  };
  for (const auto& [about, bytes] : cases) EXPECT_FALSE(Loaded(bytes).ok) << about;
}

TEST(LegacyImport, ABareHeaderIsOneWhitePage) {
  const Loaded loaded(ByteVector{1, 255, 2});
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.drawing().pages().size(), 1u);
  EXPECT_TRUE(GetCurrentLayerObject(loaded.document));
  EXPECT_EQ(ColourToCOLORREF(GetCurrentPageObject(loaded.document)->GetFill()->GetColour()), kWhite);
}

TEST(LegacyImport, SettingsBecomeProperties) {
  LegacyFile file;
  // The values 1 to 10 are handed out so that property 200 + n must hold n. The 0 that leads
  // record 26 is not among them.
  file.Add(24, {1}).Add(22, Bytes().I16(2, 3)).Add(26, Bytes().I16(0, 4, 5, 6)).Add(14, Bytes().I16(7, 8, 9, 10));
  // The second record 24 must leave property 201 at 1, and the records 41 and 200 must not stop
  // the import.
  file.Add(24, {9, 9}).Add(41, {1}).Add(200, {1}).Add(19, Bytes().Raw("title"));
  // The texts fill properties from 750 upwards. There is room for 250 of them, so text 249 lands
  // in 999 and the last two are dropped rather than spilling into 1000.
  for (int i = 0; i < 252; ++i) file.Add(18, Bytes().Raw(std::to_string(i)));
  const Loaded loaded(file);
  ASSERT_TRUE(loaded.ok);
  for (uint16_t id = 201; id <= 210; ++id)
    EXPECT_EQ(loaded.drawing().properties().GetPropertyValue(PropertyId{id}), id - 200);
  const PropertyBag& properties = loaded.document.properties();
  EXPECT_EQ(properties.GetPropertyById(PropertyId{112}), "title");
  EXPECT_EQ(properties.GetPropertyById(PropertyId{750}), "0");
  EXPECT_EQ(properties.GetPropertyById(PropertyId{999}), "249");
  EXPECT_FALSE(properties.GetPropertyById(PropertyId{1000}));
}

TEST(LegacyImport, SettingsFillTheImportersTables) {
  LegacyFile file;
  // A count of 0 cannot be divided by, so the 100 before it stays. The factor is then 10,000 / 100
  // = 100, as for units counted to the centimetre; counted to the inch it would be 254.
  file.Units(100).Units(0).Add(26, Bytes().I16(1, 0, 0, 0)).Layer(-1).Level(3).Level(5);
  file.Font(0, "Gone").Font(3, std::string(32, 'x'), SHIFTJIS_CHARSET).Add(2, Bytes().Raw("Helv"));
  OpenImporter open(file.Write());
  ASSERT_TRUE(ReadLegacyRecords(open.importer));
  EXPECT_DOUBLE_EQ(open.importer.unit_factor(), 100);
  EXPECT_EQ(open.importer.layer_index, 63);
  EXPECT_EQ(open.reader().element_level(), 3);
  EXPECT_EQ(open.importer.FontAt(0)->face, "Helv");
  EXPECT_FALSE(open.importer.FontAt(0)->log_font);
  EXPECT_FALSE(open.importer.FontAt(1));
  // A LOGFONT face holds 32 characters with its terminator, which leaves 31 of the name's 32.
  EXPECT_EQ(open.importer.FontAt(3)->face.size(), 31u);
  EXPECT_EQ(open.importer.FontAt(3)->log_font->lfCharSet, SHIFTJIS_CHARSET);
}

TEST(LegacyImport, OnlyPagesWithSymbolsStayAndTheirLayersTakeTheRecords) {
  const ScopedHandler handler(LegacyEmbeddedObjectHandlerId, MakeSquare);
  LegacyFile file;
  // Tiles are 100 units wide, so a square at x = 150 falls on the second and one at x = 250 on the
  // third. The first tile stays empty and gets no page, which is why two pages remain.
  file.Grid(100, 100).Add(61, Bytes().U32(1)).Add(63, {150, 10}).Add(63, {9});
  file.Layer(2).Add(23, Bytes().Raw("notes")).Add(9, Bytes().U32(kRed)).Add(10, {1, 0}).Add(17, {0, 0}).Add(29, {1, 0});
  file.Add(61, Bytes().U32(3)).Add(63, {250}).Add(63, {10, 255}).Add(1, Bytes().U32(kBlue)).Add(16, {2, 0});
  const Loaded loaded(file);
  ASSERT_TRUE(loaded.ok);
  // The data of the second object came in two records, {250} and {10, 255}, and reaches the
  // handler joined.
  EXPECT_EQ(embedded_data, (ByteVector{250, 10, 255}));

  ASSERT_EQ(loaded.drawing().pages().size(), 2u);
  EXPECT_EQ(loaded.drawing().PageAt(0)->current_layer(), 0);
  const CPage& page = *loaded.drawing().PageAt(1);
  EXPECT_EQ(ColourToCOLORREF(page.GetFill()->GetColour()), kBlue);
  ASSERT_EQ(page.current_layer(), 2);
  // Layer 1 exists just to fill the gap below layer 2, so the pen colour read after Layer(2) must
  // not have reached it.
  EXPECT_FALSE(page.LayerAt(1)->GetPen());
  const CLayer& layer = *page.LayerAt(2);
  EXPECT_EQ(layer.symbols().size(), 1u);
  EXPECT_EQ(layer.properties().GetPropertyById(PropertyId::Name), "notes");
  EXPECT_EQ(layer.properties().GetPropertyValue(PropertyId::Flag), 1);
  EXPECT_FALSE(layer.properties().visible());
  EXPECT_EQ(layer.attribute_mask().word(), 0x33330000u);
  EXPECT_EQ(ColourToCOLORREF(layer.GetPen()->GetColour()), kRed);
}

TEST(LegacyImport, HooksSeeHostRecordsAndSkips) {
  static std::string seen;
  seen.clear();
  const ScopedHandler records(LegacyRecordHookId, [](CLegacyImporter& importer, uint8_t opcode, uint16_t) -> uint16_t {
    // Returning 0 declines the record, so nothing may be read before this point. A record that is
    // accepted has to be read here, header first.
    if (opcode == 41) return 0;
    importer.input->ReadNextRecordHeader();
    seen += importer.input->ReadImportBytes()->Text();
    return 1;
  });
  const ScopedHandler skips(LegacySkipHookId, [](CLegacyImporter& importer) {
    seen += "(" + importer.input->ReadImportBytes()->Text() + ")";
    return true;
  });
  const Object broken = Object::At(10, {}).Then(8, {'e'});
  LegacyFile file;
  file.Add(40, {'a'}).Add(41, {'b'}).Add(96, {'c'}).Add(44, {2, 0}).Add(7, {'d'}).Add(broken).Add(48, {'f'});
  EXPECT_TRUE(Loaded(file).ok);
  // The hook takes a, c and d. It declines b, which then goes to the skip hook in brackets, while
  // e and f go to the skip hook without being offered here.
  EXPECT_EQ(seen, "a(b)cd(e)(f)");
}

TEST(LegacyImport, ReadsAMemoryBlockWithinItsBounds) {
  // Wraps the data in a block whose prefix declares its size, which may differ from the true one.
  // The result tells a refusal from a drawing that loaded without its text, which gives an empty
  // string.
  const auto import = [](const Bytes& data, size_t declared) {
    const Bytes whole = Bytes().U8(0).U32(declared).U16(2, 1).Fill(3, 0xEE).Append(data);
    const UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, whole.size()));
    std::ranges::copy(whole.data(), ScopedGlobalLock(block.get()).bytes().begin());
    CDrawingDocument document;
    if (!ImportLegacyDrawing(document, "", block.get())) return std::string("refused");
    return document.properties().GetPropertyById(PropertyId::LegacyText).value_or("");
  };
  const Bytes data =
      LegacyFile().Add(100, Bytes().Fill(40000)).Add(44, {1, 0}).Add(Object::At(10, {})).Add(19, {'x'}).Write();
  EXPECT_EQ(import(data, data.size()), "x");
  // The text record is three bytes long (length, opcode and 'x'), so a size three short ends the
  // data neatly before it.
  EXPECT_EQ(import(data, data.size() - 3), "");
  EXPECT_EQ(import(data, 1000), "refused");  // the skip leaves the data
  // GlobalAlloc may round a block up, so the excess is made large enough to pass its real end.
  EXPECT_EQ(import(data, data.size() + 100), "refused");
  CDrawingDocument document;
  EXPECT_FALSE(ImportLegacyDrawing(document, "", nullptr));
}

TEST(LegacyImport, SurvivesDamagedFiles) {
  const Object triangle = Object::Path(1, {{0, 0}, {500, 500}, {900, 0}}).Filled(0xA1, kRed).Named("t");
  LegacyFile file;
  file.Grid(600, 600)
      .Units(480)
      .Level(4)
      .Font(0, "Arial")
      .WideGroup(2, {0, 0, 900, 900})
      .Add(Object::Group({triangle}));
  file.Add(Object::Compound(27, {triangle}).Then(Object::Line({0, 0}, {9, 9})))
      .Add(Object::Text({0, 0, 9, 9}, "text", 80));
  file.Add(Object::Bitmap({0, 0, 9, 9}, {8, 2}, 1, 1, Bytes().Fill(4, 0x5A), 2).Then(35, Bytes().Fill(16, 7)));
  file.Add(Object::TextBlock({0, 0, 900, 90}, {{{0, 0, 900, 90}, LegacyCode(13, {1, 0}).Append(LegacyRun("run"))}})
               .Then(triangle));

  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 random(3);
  int loaded = 0;
  for (int i = 0; i < 400; ++i) {
    // Written afresh each time, so damage does not add up from one round to the next, and in
    // versions 1 and 2 by turns.
    ByteVector bytes = file.Write(1 + i % 2);
    for (int hits = 0; hits < 3; ++hits) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    const TempFile damaged(bytes);
    CDrawingDocument document;
    loaded += ImportLegacyDrawing(document, damaged.path(), nullptr);
  }
  // Both outcomes have to occur: if nearly all files were refused, the code behind the first
  // checks would hardly be reached.
  EXPECT_GT(loaded, 100);
  EXPECT_LT(loaded, 400);
}

}  // namespace
}  // namespace vrt::test
