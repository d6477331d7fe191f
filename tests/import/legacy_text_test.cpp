/*
 * Builds small legacy text elements in memory, converts them to text blocks and checks the
 * paragraph and font records that come out. The helpers at the top assemble the input from the
 * inside out: encoded runs and codes form a stream, the stream goes into an entry, and entries go
 * into an element that the importer's builders turn into a block. Most tests use an importer
 * without a file. The last one writes a whole file, reads it back and then reuses that importer,
 * because its font table decides which face gets the registry's adjustments.
 */
#include "import/legacy_text.h"

#include <gtest/gtest.h>

#include "base/checked.h"
#include "base/settings.h"
#include "import/legacy_fonts.h"
#include "import/legacy_importer.h"
#include "import/picture_element.h"
#include "import/record_dispatcher.h"
#include "open_importer.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "support/canvas.h"
#include "support/scratch_registry.h"
#include "symbols/pages/layer.h"
#include "symbols/text/text_symbol.h"
#include "text/block/linked_text.h"
#include "text/block/text_exchange.h"
#include "text/fonts/font_settings.h"
#include "textengine/text_element.h"

namespace vrt::test {
namespace {

// The engine's paragraph mark as a char, so that it can stand in a std::string and be compared
// with what GetContentString returns.
constexpr char kBreak = static_cast<char>(kTlParagraphMark);

TextLineEntry Entry(const Bytes& stream, LegacyParagraphValues paragraph = {}) {
  TextLineEntry entry;
  entry.right = 60;
  entry.rect = {0, 0, 60, 10};
  entry.paragraph = paragraph;
  entry.stream = stream.data();
  return entry;
}

PictureElement TextBlock(std::vector<TextLineEntry> entries, Flags<LegacyTextFlag> flags = {}) {
  PictureElement element(ElementType::TextBlock);
  TextBlockElementData& data = *element.As<TextBlockElementData>();
  data.flags = flags;
  // The text has to be emplaced before the entries are moved into it. Only the size of the default
  // font is set; 80 units are 12 points at 480 to the inch, but 800 drawing units, cut to 2 whole
  // points, under the tenfold importer.
  data.text.emplace().default_font.size = 80;
  data.text->entries = std::move(entries);
  return element;
}

// Encodes code 3 with one byte of alignment and two of line spacing; the six filled bytes are
// values that no test here sets.
Bytes Paragraph(LegacyParagraphValues values) {
  return LegacyCode(3, Bytes().U8(values.alignment).I16(values.line_spacing).Fill(6));
}

TEST(LegacyText, SimpleTextBreaksParagraphsAtLineFeedsOnly) {
  const struct {
    const char* stored;
    std::string shown;
    bool plain;
  } cases[] = {
      {"a\nb", std::string{'a', kBreak, 'b'}, false},
      {"a\rb", "ab", false},
      {"a\t\r\nb", std::string{'a', '.', kBreak, 'b'}, false},
      {"a\tb", "a\tb", true},  // one line goes unchanged to plain text
  };
  // Turns one file unit into ten drawing units, so expected values can be read off the input: 5
  // becomes 50.
  TenfoldImporter importer;
  for (const auto& [stored, shown, plain] : cases) {
    SCOPED_TRACE(stored);
    PictureElement element(ElementType::Text);
    element.As<SimpleTextData>()->text = stored;
    element.As<SimpleTextData>()->font_height = 20;
    const RefPtr<CTextBlock> block = BuildSimpleText(importer, element);
    ASSERT_TRUE(block);
    EXPECT_EQ(GetContentString(*block), shown);
    // A block without a host is the plain kind. Dropping a carriage return already rules it out,
    // though "ab" is then a single line.
    EXPECT_EQ(block->host == nullptr, plain);
  }
}

// 80 units at 480 to the inch are 80 * 72 / 480 = 12 points, or 4233 drawing units. 81 units are
// 12.15 points and fall to the same 12, a negative size counts by its magnitude, and zero stays
// zero.
TEST(LegacyText, FontSizesGoThroughWholePoints) {
  CLegacyImporter importer;  // 480 units to the inch
  for (const auto& [size, height] : {std::pair<int16_t, int32_t>{80, 4233}, {-80, 4233}, {81, 4233}, {0, 0}}) {
    EXPECT_EQ(LegacyFontHeight(importer, size), height) << size;
  }
}

// Plain text needs all of these at once: the free width flag, a single entry, a single run and no
// paragraph code. Each later case breaks just one of them.
TEST(LegacyText, OnlyOneRunOfFreeWidthStaysPlain) {
  const Flags<LegacyTextFlag> free = LegacyTextFlag::FreeWidth;
  const struct {
    const char* name;
    PictureElement element;
    bool plain;
  } cases[] = {
      {"one run", TextBlock({Entry(LegacyRun("ab"))}, free), true},
      {"two runs", TextBlock({Entry(LegacyRun("a").Append(LegacyRun("b")))}, free), false},
      {"aligned by code", TextBlock({Entry(Paragraph({.alignment = 1}).Append(LegacyRun("ab")))}, free), false},
      {"two entries", TextBlock({Entry(LegacyRun("a")), Entry(LegacyRun("b"))}, free), false},
      {"entry width", TextBlock({Entry(LegacyRun("ab"))}), false},
  };
  TenfoldImporter importer;
  for (const auto& [name, element, plain] : cases) {
    SCOPED_TRACE(name);
    const RefPtr<CTextBlock> block = BuildLegacyTextBlock(importer, element);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->host == nullptr, plain);
    std::string text = GetContentString(*block);
    // Two entries may be parted by a paragraph mark, so marks are taken out and one expected text
    // serves every case.
    std::erase(text, kBreak);
    EXPECT_EQ(text, "ab");
  }
}

// A code ahead of the text replaces the entry's stored values as a whole, so one full of zeros
// resets alignment 2 to the default. After the text it comes too late and the stored alignment
// stays. In the spacing case a fifth of 705 is 141, and the nearest half point is 176, which makes
// 931.
TEST(LegacyText, AParagraphCodeStandsForTheEntrysValues) {
  const Bytes run = LegacyRun("ab");
  const struct {
    const char* name;
    LegacyParagraphValues stored;
    Bytes stream;
    TextAlignment alignment;
    int32_t line_spacing;
  } cases[] = {
      {"stored", {.alignment = 2}, run, TextAlignment::EndVariant, 0},
      {"code first", {}, Paragraph({.alignment = 2}).Append(run), TextAlignment::EndVariant, 0},
      {"code resets", {.alignment = 2}, Paragraph({}).Append(run), TextAlignment::Default, 0},
      {"code after text", {.alignment = 2}, Bytes(run).Append(Paragraph({})), TextAlignment::EndVariant, 0},
      // 5 file units, a font of 2 points (705) and a fifth of it to the nearest half point
      {"spacing", {}, Paragraph({.line_spacing = 5}).Append(run), TextAlignment::Default, 50 + 705 + 176},
  };
  TenfoldImporter importer;
  for (const auto& [name, stored, stream, alignment, line_spacing] : cases) {
    SCOPED_TRACE(name);
    const RefPtr<CTextBlock> block = BuildLegacyTextBlock(importer, TextBlock({Entry(stream, stored)}));
    ASSERT_TRUE(block);
    EXPECT_EQ(GetLinkedParagraphRecord(*block)->alignment, alignment);
    EXPECT_EQ(GetLinkedParagraphRecord(*block)->line_spacing, line_spacing);
  }
}

TEST(LegacyText, AParagraphSpansTheTextAreaFromItsEntry) {
  TextLineEntry entry = Entry(LegacyRun("ab"));
  entry.left = 3;
  entry.first_line = 7;
  entry.rect = {2, 4, 32, 34};
  entry.space_before = 5;
  entry.space_after = -6;
  PictureElement element = TextBlock({entry});
  element.position = {11, 0};
  element.bounds = {10, 0, 40, 30};  // the text lies one unit right of where it was entered

  TenfoldImporter importer;
  const RefPtr<CTextBlock> block = BuildLegacyTextBlock(importer, element);
  ASSERT_TRUE(block);
  const ParagraphRecord& paragraph = *GetLinkedParagraphRecord(*block);
  EXPECT_EQ(paragraph.left_indent, 30);
  // Entry leaves its right at 60, which would give 600. The 330 expected is the left indent of 30
  // plus ten times the 30 units that rect and bounds are both wide.
  EXPECT_EQ(paragraph.right_indent, 330);
  // Counted from the left edge, not from the frame: 7 - 3 = 4 units, hence 40 and not 70.
  EXPECT_EQ(paragraph.first_line_indent, 40);
  EXPECT_EQ(paragraph.first_line_count, 1);
  EXPECT_EQ(paragraph.space_before, 50);
  // A negative distance keeps its sign through the conversion.
  EXPECT_EQ(paragraph.space_after, -60);
}

TEST(LegacyText, AnObjectGoesWithTheParagraphThatFollowsIt) {
  const auto box = [] {
    auto element = std::make_unique<PictureElement>(ElementType::Rectangle);
    element->bounds = {0, 0, 20, 10};
    element->As<BoxData>()->rect = element->bounds;
    return element;
  };
  // Code 12 refers to an object by its signed index in the text's object list, which is why a
  // negative index can occur in a stream.
  const auto object = [](int16_t index) { return LegacyCode(12, Bytes().I16(index).Fill(2).U8(0x0A).Fill(4)); };
  const struct {
    const char* name;
    Bytes stream;
    bool embedded;
  } cases[] = {
      {"before", object(0).Append(LegacyRun("ab")), true},
      {"after", LegacyRun("ab").Append(object(0)), false},
      {"no such object", object(1).Append(LegacyRun("ab")), false},
      {"negative index", object(-1).Append(LegacyRun("ab")), false},
  };
  TenfoldImporter importer;
  for (const auto& [name, stream, embedded] : cases) {
    SCOPED_TRACE(name);
    // Made anew for each case, since the box is owned through a unique_ptr and moves into the
    // element. The list holds this one object, so index 0 is valid and 1 is just past the end.
    PictureElement element = TextBlock({Entry(stream)}, LegacyTextFlag::FreeWidth);
    element.As<TextBlockElementData>()->text->objects.push_back({box()});
    const RefPtr<CTextBlock> block = BuildLegacyTextBlock(importer, element);
    ASSERT_TRUE(block);
    const ParagraphRecord& paragraph = *GetLinkedParagraphRecord(*block);
    EXPECT_EQ(paragraph.embedded_symbol.get() != nullptr, embedded);
    // An object that is not taken up must leave the paragraph's defaults untouched, with no code
    // set for a symbol that is absent.
    EXPECT_EQ(paragraph.embedded_code, embedded ? EmbeddedObjectCode::Floating : EmbeddedObjectCode::None);
    // At the right, and at the bottom.
    EXPECT_EQ(paragraph.embedded_value_a, embedded ? 0x4 + 0x40 : ParagraphRecord().embedded_value_a);
  }
}

TEST(LegacyText, PathTextRunsAlongItsCurve) {
  TenfoldImporter importer;
  PictureElement element = TextBlock({Entry(LegacyRun("ab"))}, LegacyTextFlag::FreeWidth);
  // Path text uses the same data as a text block, so changing the type is enough. With no points
  // yet, it has to come out as ordinary flat text.
  element.type = ElementType::PathText;
  const RefPtr<CTextBlock> flat = BuildLegacyTextBlock(importer, element);
  ASSERT_TRUE(flat);
  EXPECT_FALSE(flat->content.IsTextOnPath());

  element.As<TextBlockElementData>()->path = {{0, 0}, {10, -10}, {20, -10}, {30, 0}};
  // The same element is built a second time, so the first build must not have used up its entries;
  // the text is checked again below.
  const RefPtr<CTextBlock> curved = BuildLegacyTextBlock(importer, element);
  ASSERT_TRUE(curved);
  EXPECT_TRUE(curved->content.IsTextOnPath());
  EXPECT_EQ(curved->content.path.orientation, PathOrientation::Fixed);
  EXPECT_EQ(curved->content.path.direction, PathDirection::Backward);
  EXPECT_EQ(GetContentString(*curved), "ab");
}

TEST(LegacyText, TheProductsOwnFacesTakeTheirAdjustments) {
  ScratchRegistry registry(HKEY_LOCAL_MACHINE);
  // Settings already read would hide the scratch keys. They are dropped again on leaving, even
  // after a failed assertion, so that later tests do not see these values.
  ForgetFontSettings();  // as read by others before
  const ScopeExit forget(ForgetFontSettings);
  // Both faces get the same setting, which makes "Plain" the control: only the face whose name
  // begins with the byte B7 may take it.
  for (const char* face : {"\xB7Own", "Plain"}) registry.SetText(GetSectionPath("Vrt Font Adjust"), face, "1.1, 0.2");
  // 480 units to the inch. The file's text in both faces also seeds the fuzzer's corpus.
  LegacyFile file;
  file.Font(0, "\xB7Own").Font(1, "Plain");
  for (const uint8_t font : {0, 1}) file.Add(LegacyObject::Text({0, 100 * font, 400, 100 * font + 80}, "ab", 48, font));
  OpenImporter open(file.Write());
  ASSERT_TRUE(ReadLegacyRecords(open.importer));
  CLegacyImporter& importer = open.importer;
  const std::vector<RefPtr<CSymbol>>& texts = open.drawing.PageAt(0)->LayerAt(0)->symbols();
  ASSERT_EQ(texts.size(), 2u);
  const auto text_height = [&](size_t i) { return GetLinkedFontRecord(*AsTextBlock(texts[i].get()))->height; };
  // Without this check two heights of zero would satisfy the next comparison.
  EXPECT_GT(text_height(1), 0);
  EXPECT_EQ(text_height(0), TruncateToInt32(text_height(1) * 1.1));
  const Canvas canvas(100, 100);
  CDrawingContext context(canvas.dc());
  context.state().SetRenderUnits(kDrawingUnitsPerInch);
  for (const RefPtr<CSymbol>& text : texts) text->Draw(context.state(), {});
  EXPECT_GT(canvas.Count(kBlack), 20);

  const MappedFont own = MapImportFont(importer, {.number = 0, .height = 1000});
  // The first number of the setting scales the height, 1000 * 1.1 = 1100; the second is handed on
  // unscaled as the leading.
  EXPECT_EQ(own.record.height, 1100);
  EXPECT_DOUBLE_EQ(own.leading, 0.2);
  const MappedFont plain = MapImportFont(importer, {.number = 1, .height = 1000});
  EXPECT_EQ(plain.record.height, 1000);
  EXPECT_EQ(plain.leading, 0);

  // 12 points, 4233 drawing units: a font of 4656, and lines a fifth of the requested height further apart.
  const RefPtr<CTextBlock> block = BuildLegacyTextBlock(importer, TextBlock({Entry(LegacyRun("ab"))}));
  ASSERT_TRUE(block);
  EXPECT_EQ(GetLinkedFontRecord(*block)->height, 4656);
  // 0.2 * 4233 = 846.6 is cut down to 846. A fifth of the enlarged 4656 would be 931, and rounding
  // to half points, as in the spacing case above, would give 882. The entry itself stores no line
  // spacing, so all of this comes from the font.
  EXPECT_EQ(GetLinkedParagraphRecord(*block)->line_spacing, 4656 + 846);
}

}  // namespace
}  // namespace vrt::test
