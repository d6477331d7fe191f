// Text blocks, plain text and word walks.
#include "textengine/engine.h"
#include "textengine/fixed_width_host.h"

namespace vrt::test {
namespace {

using namespace std::string_literals;
using Numbers = std::vector<int32_t>;

class TextExchange : public TextEngineTest {
 protected:
  TextExchange() { japanese.double_byte = true; }

  TlParagraph& Read(std::string_view text, TlStyle style) {
    return TlReadPlainText(context, TlMemoryReader({reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
                           style);
  }

  // The base class is built first, so the host exists when this initializer runs, and the
  // reference is bound before the constructor body uses it.
  FixedStyle& japanese = host.AddStyle();
};

// Stands in for memory owned by the host. Resizing fills the block with question marks, which
// shows the bytes an export leaves unwritten. A lock is counted even when it yields no memory, so
// the exporter must unlock on that path too for the count to return to 0.
struct HostBlock : TlHostMemoryInterface {
  TlStatus Resize(size_t size) override {
    bytes.assign(size, '?');
    return resize_status;
  }
  std::span<uint8_t> Lock() override {
    ++locks;
    return lost ? std::span<uint8_t>() : bytes;
  }
  void Unlock() override { --locks; }

  std::vector<uint8_t> bytes;
  TlStatus resize_status = TlStatus::Ok;
  bool lost = false;  // the handle gives no memory
  int locks = 0;
};

TEST_F(TextExchange, BlockSurvivesARoundTripAndPairsBytesOnlyInDoubleByteStyles) {
  // Run positions are byte offsets. The first 82 A0 lies in the plain run and stays two elements,
  // while the second, from offset 3, becomes one element with the lead byte in the low half. That
  // makes four elements before the first 12, which ends a paragraph.
  const TlTextBlock block{"a\x82\xa0\x82\xa0\x12\x12z\x12", {{0, &plain}, {3, &japanese}, {7, &plain}}};
  const TlParagraph& list = TlBlockToParagraphs(context, block, nullptr);
  ASSERT_EQ(list.length(), 4);
  EXPECT_EQ(list.text[3].code, 0xA082);
  EXPECT_EQ(list.next->runs, (TlRunList{{0, &japanese}}));
  const TlTextBlock copy = TlGetStoryText(&list);
  EXPECT_EQ(copy.text, block.text);
  EXPECT_EQ(copy.runs, block.runs);
}

TEST_F(TextExchange, BlockReaderCopesWithOddRunsAndEscapes) {
  // The literals are split because a hex escape would swallow a following a, b or c. Of two runs
  // at offset 0 the later wins, and the one at -1 has no effect. Offset 5 becomes element 3, since
  // the two escape bytes leave no elements.
  const TlTextBlock block{"\x1b"s + "ab\x1b" + "c\x82", {{0, &japanese}, {0, &plain}, {5, &japanese}, {-1, nullptr}}};
  const TlParagraph& paragraph = TlBlockToParagraphs(context, block, nullptr);
  EXPECT_EQ(TextOf(&paragraph), "abc\x82");
  EXPECT_EQ(paragraph.runs, (TlRunList{{0, &plain}, {3, &japanese}}));
  // The escape marks the character before it, here b. The one that opens the text has no character
  // to mark.
  EXPECT_EQ(paragraph.text[1].flags, TlElementFlag::SoftHyphen);
  EXPECT_EQ(TlBlockToParagraphs(context, {"no runs", {}}, &japanese).runs, (TlRunList{{0, &japanese}}));
}

TEST_F(TextExchange, ReplacingKeepsTheHeadAndDropsEmptyParagraphsAtTheEnd) {
  TlTextFrame& frame = NewFrame(5000, 20000, "one|two|three", &japanese);
  const TlParagraph* head = frame.story;
  // Empty paragraphs inside the text stay; those at the end go. The empty text still leaves the
  // head, as a single empty paragraph.
  const std::pair<const char*, const char*> cases[] = {{"a||b|c|d|||", "a||b|c|d"}, {"x", "x"}, {"", ""}};
  for (const auto& [text, expected] : cases) {
    ASSERT_EQ(TlReplaceStoryText(context, &frame, Block(text, &japanese)), TlStatus::Ok);
    EXPECT_EQ(frame.story, head);
    EXPECT_EQ(TextOf(head), expected);
    // The frame is wide enough for one line per paragraph, so equal counts also show that no
    // replaced paragraph stays behind in the context.
    EXPECT_EQ(frame.lines.size(), context.paragraphs.size());
  }
  // After the empty text the head has the plain style, although both the frame and the block were
  // made with the other one.
  EXPECT_EQ(head->runs, (TlRunList{{0, &plain}}));
}

TEST_F(TextExchange, PlainTextIsFilteredOnTheWayIn) {
  const std::pair<std::string, std::string> cases[] = {
      {"AB\x12"s + "C", "AB|C"}, {"a---b-\1-", "a-b-"}, {"\1\21\r\n", "\r\n"}, {"a\x12", "a|"}, {"a\0b"s, "a"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(TextOf(&TlImportStringText(context, text)), expected);

  // A lead byte cut off from its partner at the end is dropped here, whereas the block reader
  // keeps it.
  const TlParagraph& cut_short = Read("\x82\xa0\x82", &japanese);
  ASSERT_EQ(cut_short.length(), 1);
  EXPECT_EQ(cut_short.text[0].code, 0xA082);
}

TEST_F(TextExchange, PlainTextJoinsAStoryNumberedOnFromItsEnd) {
  TlParagraph& story = NewList("ab|cd");
  const std::string text = "x\x12\x82\xa0";
  // Each call makes a new reader at the first byte, so the failing call below gets the full text
  // too.
  const auto reader = [&] { return TlMemoryReader({reinterpret_cast<const uint8_t*>(text.data()), text.size()}); };
  ASSERT_EQ(TlAppendParagraphsText(context, &story, reader(), &japanese), TlStatus::Ok);
  EXPECT_EQ(TextOf(&story), "ab|cd|x|\x82\xa0");
  Numbers numbers;
  for (const TlParagraph* paragraph = &story; paragraph; paragraph = paragraph->next) {
    numbers.push_back(paragraph->number);
  }
  EXPECT_EQ(numbers, (Numbers{0, 1, 2, 3}));
  EXPECT_EQ(TlGetParagraphStartStyle(*story.next->next), &japanese);
  EXPECT_EQ(TlAppendParagraphsText(context, nullptr, reader(), &japanese), TlStatus::BadArgument);
}

TEST_F(TextExchange, PlainTextReadIntoAFrameIsLaidOut) {
  TlTextFrame& empty = NewFrame(5000, 9000);
  const std::string text =
      "cd\x12"
      "ef";
  const auto reader = [&] { return TlMemoryReader({reinterpret_cast<const uint8_t*>(text.data()), text.size()}); };
  ASSERT_EQ(TlReadStoryText(context, &empty, &japanese, reader()), TlStatus::Ok);
  // The frame's own empty paragraph adds no line before the text, while a filled story keeps its
  // text and the new paragraphs follow it.
  EXPECT_EQ(LinesOf(empty), (std::vector<std::string>{"cd", "ef"}));
  EXPECT_EQ(TlGetParagraphStartStyle(*empty.story), &japanese);

  TlTextFrame& filled = NewFrame(5000, 9000, "ab");
  ASSERT_EQ(TlReadStoryText(context, &filled, &plain, reader()), TlStatus::Ok);
  EXPECT_EQ(LinesOf(filled), (std::vector<std::string>{"ab", "cd", "ef"}));
  EXPECT_EQ(TlReadStoryText(context, nullptr, &plain, reader()), TlStatus::NotAnObject);
}

TEST_F(TextExchange, PlainTextIsFilteredOnTheWayOut) {
  const TlParagraph& list = NewList("a\7\t\xff|b");
  std::string written;
  // The sink reports how many bytes it took. Returning the full size lets writing go on; the fixed
  // 1 further down is a short count and fails the stream.
  const auto append = [&](std::span<const uint8_t> bytes) {
    written.append(bytes.begin(), bytes.end());
    return bytes.size();
  };
  EXPECT_EQ(TlWritePlainText(&list, append), TlStatus::Ok);
  // Code 7 is dropped, and every paragraph ends in a line break, the last included.
  EXPECT_EQ(written, "a\t\xff\r\nb\r\n");
  EXPECT_EQ(TlWritePlainText(&list, [](auto) { return size_t{1}; }), TlStatus::StreamFailed);
}

TEST_F(TextExchange, ExportSizesTheHostsBlock) {
  HostBlock block;
  ASSERT_EQ(TlExportPlainText(&NewList("abc|defg"), block), TlStatus::Ok);
  // The text takes 9 bytes and its zero a tenth; the two marks are spare room in the 12-byte
  // block. Unlike the stream output, there is no line break after the last paragraph.
  EXPECT_EQ(std::string(block.bytes.begin(), block.bytes.end()), "abc\r\ndefg\0??"s);

  const std::string wide = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6";
  ASSERT_EQ(TlExportPlainText(&NewList(wide, &japanese), block), TlStatus::Ok);
  // Each character needs two bytes here, so the block must hold 8 bytes and the zero.
  EXPECT_EQ(std::string(block.bytes.begin(), block.bytes.end()), wide + '\0');

  block.resize_status = TlStatus::Refused;
  EXPECT_EQ(TlExportPlainText(&NewList("a"), block), TlStatus::Refused);
  EXPECT_EQ(block.locks, 0);
  block.resize_status = TlStatus::Ok;
  block.lost = true;
  EXPECT_EQ(TlExportPlainText(&NewList("a"), block), TlStatus::NoMemory);
  EXPECT_EQ(block.locks, 0);
}

// Gives the word back twice and leaves the stop flag unset, so a walk continues.
TlWordAnswer Doubled(std::span<const TlCode> word) {
  std::vector<TlCode> twice(word.begin(), word.end());
  twice.insert(twice.end(), word.begin(), word.end());
  return {twice};
}

TEST_F(TextExchange, WordWalkReplacesWordsAndMovesTheirStyles) {
  TlTextFrame& frame = NewFrame(9000, 9000, "ab c de1|fg");
  TlSetParagraphStyle(context, *frame.story, 5, 8, &japanese);
  EXPECT_EQ(TlWalkParagraphWords(context, frame.story, Doubled), TlStatus::Ok);
  // The one-letter word c stays as it is, and the digit isn't part of the word before it: "de1"
  // becomes "dede1".
  EXPECT_EQ(LinesOf(frame), (std::vector<std::string>{"abab c dede1", "fgfg"}));
  // The first word grew by two characters, which moves the start of the second style from 5 to 7.
  EXPECT_EQ(frame.story->runs, (TlRunList{{0, &plain}, {7, &japanese}}));
  EXPECT_EQ(frame.first_line()->used_width, 1200);

  // The flag stops the walk after this answer, yet the replacement is still made: "abab" shrinks
  // by three and the style start moves from 7 to 4.
  const auto shorten_one = [](auto) { return TlWordAnswer{std::vector<TlCode>{'x'}, true}; };
  EXPECT_EQ(TlWalkParagraphWords(context, frame.story, shorten_one), TlStatus::WalkStopped);
  EXPECT_EQ(TextOf(frame.story), "x c dede1|fgfg");
  EXPECT_EQ(frame.story->runs, (TlRunList{{0, &plain}, {4, &japanese}}));
}

TEST_F(TextExchange, SelectionGrowsWithItsWords) {
  TlTextFrame& frame = NewFrame(9000, 9000, "ab cd|ef gh");
  // The ends are given in reverse order, yet the selection covers "cd" and "ef". Its end must move
  // with the second word, from 2 to 4, for the copy to hold both doubled words.
  TlSelection& selection =
      *TlSetCurrentSelectionEnds(context, TlPositionAt(*frame.story->next, 2), TlPositionAt(*frame.story, 3));
  EXPECT_EQ(TlWalkSelectionWords(context, selection, Doubled), TlStatus::Ok);
  EXPECT_EQ(TextOf(frame.story), "ab cdcd|efef gh");
  EXPECT_EQ(TextOf(TlCopySelection(context, selection).value), "cdcd|efef");
}

}  // namespace
}  // namespace vrt::test
