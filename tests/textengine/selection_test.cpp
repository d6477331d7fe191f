// Hit tests, highlights and caret movement.
#include <limits>
#include <random>
#include <set>

#include "textengine/engine.h"
#include "textengine/fixed_width_host.h"

namespace vrt::test {
namespace {

// Two frames of two lines each, with baselines at 1000 and 2200, and text that overflows them.
class Selecting : public TextEngineTest {
 protected:
  // Each frame holds two lines: "one two ", "three4" and "five six-", "seven ". The text from
  // "eight" on has no line, which lets the tests reach positions that are not shown. The frames
  // are linked first, so that the appended text can flow into the second.
  Selecting() {
    TlLinkTextFrames(context, &first, &second);
    TlAppendStoryText(context, &first, Block("one two three4|five six-seven eight nine|ten", &plain));
  }

  // As "paragraph:offset", with a '<' for the end of a hyphenated line.
  static std::string Describe(const TlTextPosition& position) {
    // Offset 9 of paragraph 1 is both the end of "five six-" and the start of "seven"; the '<'
    // tells the first from the second.
    return std::to_string(position.paragraph->number) + ":" + std::to_string(position.offset) +
           (position.at_line_end ? "<" : "");
  }

  static std::string Describe(const TlSelection* selection) {
    return Describe(selection->anchor) + (TlIsCaret(*selection) ? "" : " " + Describe(selection->active));
  }

  TlSelection& Caret(int32_t paragraph, int32_t offset) {
    // Finds the ends by number and then revalidates the selection. The reference is to the
    // context's one selection, so the next call that selects something changes it.
    const TlPositionInfo info{.story = first.story, .paragraph_number = paragraph, .offset = offset};
    TlRevalidateSelection(context, *TlMakeSelection(context, info, info));
    return context.selection;
  }

  TlTextFrame& first = NewFrame(1000, 2500);
  TlTextFrame& second = NewFrame(1000, 2500);
};

TEST_F(Selecting, PointsHitTheNearestCaret) {
  ASSERT_EQ(LinesOf(first), (std::vector<std::string>{"one two ", "three4"}));
  ASSERT_EQ(LinesOf(second), (std::vector<std::string>{"five six-", "seven "}));
  constexpr int32_t kFar = std::numeric_limits<int32_t>::max();
  // The nearest caret changes at half a letter: 49 gives offset 0 and 51 gives 1. A point far to
  // the right stops at 0:7, before the trailing space, and above the text x still counts, so 210
  // gives 0:2.
  const std::pair<TlPoint, const char*> cases[] = {
      {{49, 900}, "0:0"},  {{51, 900}, "0:1"},      {{240, 2000}, "0:10"},  {{kFar, 900}, "0:7"},
      {{0, 5000}, "0:14"}, {{-kFar, -kFar}, "0:0"}, {{kFar, kFar}, "0:14"}, {{210, -90000}, "0:2"}};
  for (const auto& [point, expected] : cases) {
    EXPECT_EQ(Describe(TlSelectAtPoint(context, &first, point, TlSelectionUnit::Caret).value), expected);
  }
  EXPECT_EQ(Describe(TlBeginSelection(context, &second, {1200, 900}, nullptr).value), "1:9<");
  // The value is the squared distance to the caret at x 100 on the baseline 1000.
  EXPECT_EQ(TlHitTestPoint(context, &first, {130, 960}).value, 30 * 30 + 40 * 40);
}

TEST_F(Selecting, VerticalLinesAreHitAlongY) {
  TlTextFrame& frame = NewFrame(5000, 1000, "one two three");
  TlSetTextDirection(context, &frame, kTlVertical);
  const TlLine& line = *frame.last_line();
  // In vertical text y runs along the line, so 210 falls two letters into "three", which begins at
  // offset 8.
  TlSelection& selection = *TlBeginSelection(context, &frame, {line.x, 210}, nullptr).value;
  EXPECT_EQ(Describe(&selection), "0:10");
  TlDispatchCaretCommand(context, selection, TlCaretCommand::LineUp);
  EXPECT_EQ(Describe(&selection), "0:2");
}

TEST_F(Selecting, Units) {
  using enum TlSelectionUnit;
  // Word stops at the hyphen. Paragraph and Story also take in text that has no line, up to 1:25
  // and 2:3.
  const std::pair<TlSelectionUnit, const char*> cases[] = {
      {Word, "1:5 1:8"}, {Line, "1:0 1:9<"}, {Paragraph, "1:0 1:25"}, {Story, "0:0 2:3"}};
  for (const auto& [unit, expected] : cases) {
    EXPECT_EQ(Describe(TlSelectAtPoint(context, &second, {600, 900}, unit).value), expected);
  }
  EXPECT_EQ(TlSelectAtPoint(context, &NewFrame(1000, 10, "x"), {}, Word).status, TlStatus::NoTextAtPoint);
  EXPECT_EQ(TlSelectParagraph(context, first.story, 3).status, TlStatus::NothingDone);
}

TEST_F(Selecting, CaretCommands) {
  using enum TlCaretCommand;
  // LineUp from 1:3 crosses into the frame before: its last line starts at 8, so the caret lands
  // on 8 + 3 = 11. LineDown from 1:10 finds no line, as the rest of the text is not shown. A caret
  // in that rest counts as in the second frame, so FrameEnd takes 2:1 back to 1:14.
  const struct {
    int32_t paragraph, offset;
    TlCaretCommand command;
    const char* expected;  // null: nothing to do
  } cases[] = {{1, 2, SelectPreviousWord, "0:8 0:14"},
               {1, 2, SelectPreviousLetters, "0:8 0:13"},
               {0, 1, SelectPreviousWord, nullptr},
               {0, 10, SelectNextWord, "1:0 1:4"},
               {0, 5, SelectNextLetters, "0:8 0:13"},
               {2, 1, SelectNextWord, nullptr},
               {0, 5, WordStart, "0:4"},
               {0, 5, WordEnd, "0:7"},
               {1, 3, LineUp, "0:11"},
               {0, 3, LineUp, nullptr},
               {1, 8, LineDown, "1:14"},
               {1, 10, LineDown, nullptr},
               {0, 10, SelectPreviousLine, "0:0 0:7"},
               {0, 10, SelectNextLine, "1:0 1:9<"},
               {0, 10, LineStart, "0:8"},
               {0, 2, LineEnd, "0:7"},
               {2, 1, LineEnd, nullptr},
               {1, 3, SelectPreviousParagraph, "0:0 0:14"},
               {1, 3, SelectNextParagraph, "2:0 2:3"},
               {2, 0, SelectNextParagraph, nullptr},
               {1, 12, ParagraphStart, "1:0"},
               {1, 12, ParagraphEnd, "1:25"},
               {1, 3, SelectFirstParagraph, "0:0 0:14"},
               {0, 3, SelectLastParagraph, "2:0 2:3"},
               {2, 1, SelectPreviousFrame, "0:0 0:14"},
               {0, 3, SelectNextFrame, "1:0 1:14"},
               {1, 3, SelectNextFrame, nullptr},
               {1, 12, FrameStart, "1:0"},
               {2, 1, FrameEnd, "1:14"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.command));
    TlSelection& selection = Caret(test.paragraph, test.offset);
    const std::string before = Describe(&selection);
    EXPECT_EQ(TlDispatchCaretCommand(context, selection, test.command),
              test.expected ? TlStatus::Ok : TlStatus::NothingDone);
    EXPECT_EQ(Describe(&selection), test.expected ? test.expected : before);
  }
}

TEST_F(Selecting, ArrowsStopAtTheEndOfAHyphenatedLine) {
  // Takes the caret by value, so a walk does not move the context's selection.
  const auto walk = [&](TlTextPosition caret, TlCode code) {
    std::string places;
    for (int i = 0; i < 3 && TlMoveCaret(context, caret, code); ++i) places += Describe(caret) + " ";
    return places;
  };
  // Offset 9 takes two steps, one for each side of the line break.
  EXPECT_EQ(walk(Caret(1, 8).anchor, kTlCaretRight), "1:9< 1:9 1:10 ");
  EXPECT_EQ(walk(Caret(1, 10).anchor, kTlCaretLeft), "1:9 1:9< 1:8 ");
  EXPECT_EQ(walk(Caret(0, 13).anchor, kTlCaretRight), "0:14 1:0 1:1 ");
  // The caret keeps its x of 700 through the shorter line: after 0:14 it goes to 1:7, not 1:6.
  EXPECT_EQ(walk(Caret(0, 7).anchor, kTlCaretDown), "0:14 1:7 1:14 ");
}

TEST_F(Selecting, DraggingInvertsJustTheSelection) {
  std::set<std::tuple<const TlTextFrame*, int32_t, int32_t>> inverted;  // cells of one character
  const auto invert = [&](const TlRect& rect, TlHostData host_data, const TlTextFrame& frame) {
    EXPECT_EQ(host_data, &frame);
    for (int32_t x = 50; x < 1000; x += 100) {
      // Inverting a cell twice restores it, so a cell already in the set is erased and any other
      // is added. Cells are tested at their middle, 50, 150 and so on, away from the edges of the
      // rectangles.
      if (x > rect.x && x < rect.right() && !inverted.erase({&frame, x, rect.y})) inverted.emplace(&frame, x, rect.y);
    }
  };
  // The drag starts before "ree4" and ends after "fiv", seven cells over two frames.
  TlBeginSelection(context, &first, {200, 2000}, invert);
  TlExtendSelection(context, &second, {300, 900}, invert);
  EXPECT_EQ(inverted.size(), std::string_view("ree4fiv").size());

  std::mt19937 random(3);
  for (int step = 0; step < 200; ++step) {
    const TlPoint point{static_cast<int32_t>(random() % 550), static_cast<int32_t>(random() % 2500)};
    ASSERT_TRUE(TlExtendSelection(context, random() % 2 ? &first : &second, point, invert).ok());
  }
  // Hiding must restore every cell after 200 random moves, which fails if a move inverts more or
  // less than what changed.
  TlHideSelection(context, context.selection, invert);
  EXPECT_TRUE(inverted.empty());
  EXPECT_EQ(TlExtendSelection(context, &NewFrame(1000, 2500, "x"), {}, invert).status, TlStatus::BadLink);
}

TEST_F(Selecting, ADragCanStartFromAStoredAnchor) {
  const TlPositionInfo anchor = TlGetSelectionPositions(context, Caret(0, 2)).value.anchor;
  EXPECT_EQ(Describe(TlExtendSelectionFrom(context, &second, anchor, {1200, 900}, nullptr).value), "0:2 1:9<");
  EXPECT_EQ(Describe(TlGetSelection(context, &first).value), "0:2 1:9<");

  // The stored anchor belongs to the story of `first`, so a frame with another story is refused,
  // as is a context that does not own the frame.
  TlTextFrame& other = NewFrame(1000, 2500, "x");
  EXPECT_EQ(TlExtendSelectionFrom(context, &other, anchor, {0, 900}, nullptr).status, TlStatus::NotAnObject);
  TlContext elsewhere(host);
  EXPECT_EQ(TlExtendSelectionFrom(elsewhere, &first, anchor, {0, 900}, nullptr).status, TlStatus::NotAnObject);
}

TEST_F(Selecting, OnlyACaretIsShownAsOne) {
  std::vector<TlRect> shown;
  const auto invert = [&](const TlRect& rect, TlHostData, const TlTextFrame&) { shown.push_back(rect); };
  ASSERT_EQ(TlShowCaret(context, Caret(0, 2), invert), TlStatus::Ok);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].x, 200);
  EXPECT_EQ(shown[0].width, 0);

  shown.clear();
  const TlSelection& word = *TlSelectAtPoint(context, &first, {150, 900}, TlSelectionUnit::Word).value;
  EXPECT_EQ(TlShowCaret(context, word, invert), TlStatus::NothingDone);
  EXPECT_EQ(TlShowCaret(context, TlSelection{}, invert), TlStatus::NotAnObject);
  // In any other mode than 0 the lines are not asked for their boxes.
  TlSetContextMode(context, 1);
  EXPECT_EQ(TlGetContextMode(context), 1);
  EXPECT_EQ(TlShowCaret(context, Caret(0, 2), invert), TlStatus::Ok);
  EXPECT_TRUE(shown.empty());
}

TEST_F(Selecting, InAnotherModeTheHostIsPassedEachSelectedCharacter) {
  std::vector<TlRect> shown;
  const auto invert = [&](const TlRect& rect, TlHostData, const TlTextFrame&) { shown.push_back(rect); };
  TlSetContextMode(context, 1);
  const TlTextPosition start = TlPositionAt(*first.story, 1), end = TlPositionAt(*first.story, 6);
  // The ends go in reversed, yet the host gets the characters in rising order, with 6 left out as
  // the end.
  ASSERT_EQ(TlShowSelection(context, *TlSetCurrentSelectionEnds(context, end, start), invert), TlStatus::Ok);
  EXPECT_EQ(host.characters_passed, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(shown.empty());
}

TEST_F(Selecting, PositionInfoDescribesAnEndAndFindsItAgain) {
  const TlSelectionInfo ends = TlGetSelectionPositions(context, Caret(0, 10)).value;
  EXPECT_EQ(ends.anchor.host_id, &first);
  // The character before offset 10 is the h at 9; at offset 0 a paragraph mark is reported
  // instead.
  EXPECT_EQ(ends.anchor.before.code, 'h');
  EXPECT_EQ(ends.anchor.before.style, &plain);
  EXPECT_EQ(ends.anchor.x, 200);
  EXPECT_EQ(ends.anchor.line_baseline, 2200);

  // This caret is in text without a line: it is ascribed to the last frame of the chain and has no
  // x.
  const TlPositionInfo hidden = TlGetSelectionPositions(context, Caret(2, 0)).value.anchor;
  EXPECT_EQ(hidden.host_id, &second);
  EXPECT_EQ(hidden.before.code, kTlParagraphMark);
  EXPECT_EQ(hidden.x, kTlNoCoordinate);

  TlReplaceStoryText(context, &first, Block("short", &plain));
  // The new story has one paragraph of five letters, so offset 10 and paragraph 2 are both brought
  // back to its end and form a caret.
  EXPECT_EQ(Describe(TlMakeSelection(context, ends.anchor, hidden)), "0:5");
}

TEST_F(Selecting, SelectionsOutliveTheLinesAndFramesThatShowedThem) {
  TlBeginSelection(context, &second, {0, 900}, nullptr);
  const TlSelection copy = *TlExtendSelection(context, &second, {200, 2000}, nullptr).value;
  TlRemoveTextFrame(context, &second);
  int pieces = 0;
  const auto count = [&](auto&&...) { ++pieces; };
  TlShowSelection(context, copy, count);
  TlShowSelection(context, *TlGetSelection(context, &first).value, count);
  EXPECT_EQ(pieces, 0);

  // At a height of 9000 the first frame has room for the selected words, which are set there on
  // two lines and give one piece each.
  TlSetFrameSize(context, &first, 1000, 9000);
  TlShowSelection(context, copy, count);
  EXPECT_EQ(pieces, 2);
}

TEST_F(Selecting, PlacingTheCaretMakesAStoryOnlyWhereThereIsRoom) {
  // `second` continues a chain that already has a story. A height of 10 has no room for a line,
  // and the failed call must not leave an empty story in the frame.
  EXPECT_EQ(TlPlaceCaretAtStart(context, &second, &plain).status, TlStatus::BadLink);
  TlTextFrame& flat = NewFrame(1000, 10);
  EXPECT_EQ(TlPlaceCaretAtStart(context, &flat, &plain).status, TlStatus::NotFound);
  EXPECT_EQ(flat.story, nullptr);
  TlTextFrame& roomy = NewFrame(1000, 2000);
  EXPECT_EQ(Describe(TlPlaceCaretAtStart(context, &roomy, &plain).value), "0:0");
  EXPECT_EQ(context.selection.anchor.line, roomy.first_line());
}

}  // namespace
}  // namespace vrt::test
