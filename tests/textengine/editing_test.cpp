/*
 * Drives the text engine through edit records, selections, the clipboard and style changes, and
 * checks text, style runs, caret and lines. The fixture counts places as plain integers and
 * converts them to engine positions. Records are applied at the context's current selection, so a
 * test selects first and types afterwards. The random tests make each edit twice, in the engine
 * and in a simple model, and then compare the story with the model and its lines with a layout
 * made from scratch.
 */
#include <random>

#include "textengine/engine.h"
#include "textengine/fixed_width_host.h"

namespace vrt::test {
namespace {

class Editing : public TextEngineTest {
 protected:
  // Places count characters, and one for each paragraph's end.
  static TlTextPosition PositionAt(TlParagraph* paragraph, int32_t place) {
    // In "ab|cd" place 2 is the end of the first paragraph, and place 3 becomes 3 - 3 = 0 in the
    // second. The place must lie within the list, since the loop has no other end.
    for (; place > paragraph->length(); paragraph = paragraph->next) place -= paragraph->length() + 1;
    return TlPositionAt(*paragraph, place);
  }

  static int32_t PlaceOf(const TlTextPosition& position) {
    int32_t place = position.offset;
    // The inverse of PositionAt: offset 1 in the second paragraph of "ab|cd" gives 1 + 2 + 1 = 4.
    for (const TlParagraph* p = position.paragraph->previous; p; p = p->previous) place += p->length() + 1;
    return place;
  }

  TlSelection& Select(const TlTextFrame& frame, int32_t anchor, int32_t active) {
    return *TlSetCurrentSelectionEnds(context, PositionAt(frame.story, anchor), PositionAt(frame.story, active));
  }

  void Apply(std::span<TlEditRecord> records) {
    // A fatal failure leaves only this function, not the test, which is why the random loops also
    // look at HasFailure.
    ASSERT_EQ(TlApplyTextEdits(context, context.selection, records), TlStatus::Ok);
  }

  void Apply(TlEditRecord record) { Apply({&record, 1}); }

  // '|' opens a paragraph.
  std::vector<TlEditRecord> Type(std::string_view keys, TlStyle style = nullptr) {
    std::vector<TlEditRecord> records;
    for (const char key : keys) records.push_back(TlMakeEditRecord(key == '|' ? kTlNewParagraph : key, 0, style));
    Apply(records);
    // The records are returned after use because applying them fills in done and result_kind,
    // which some tests read.
    return records;
  }

  FixedStyle& wide = host.AddStyle(170);
};

// Edits a story that flows through three frames, and a model of one code and style per character beside it.
class RandomEditing : public Editing {
 protected:
  struct Cell {
    bool operator==(const Cell&) const = default;

    char code = 0;
    TlStyle style = nullptr;  // null at a paragraph's end
  };
  using Cells = std::vector<Cell>;

  static Cells CellsOf(const TlParagraph* list) {
    Cells cells;
    for (; list; list = list->next) {
      for (int32_t i = 0; i < list->length(); ++i) {
        // A style is looked up at the place behind its character, hence i + 1 for character i.
        cells.push_back({static_cast<char>(list->text[i].code), TlGetParagraphStyleAt(*list, i + 1)});
      }
      if (list->next) cells.push_back({'|'});
    }
    return cells;
  }

  // Each line as its frame, text and place.
  static std::vector<std::string> LayoutOf(const TlTextFrame& head) {
    std::vector<std::string> lines;
    for (const TlTextFrame* frame = &head; frame; frame = frame->next) {
      for (const TlLine& line : frame->lines) {
        lines.push_back(std::to_string(frame->chain_position) + ":" + TextOf(*line.paragraph, line.first, line.end) +
                        "@" + std::to_string(line.baseline) + "+" + std::to_string(line.used_width));
      }
    }
    return lines;
  }

  static TlTextFrame& NewChain(TlContext& owner) {
    TlTextFrame* head = nullptr;
    // The widths differ, so a line that moves into another frame has to be broken anew.
    for (const int32_t width : {1500, 900, 2000}) {
      TlTextFrame* frame = TlNewTextFrame(owner, nullptr, width, 5000).value;
      if (head) TlLinkTextFrames(owner, TlGetChainTail(head), frame);
      head = TlGetChainHead(frame);
    }
    return *head;
  }

  int32_t Below(size_t limit) { return static_cast<int32_t>(random() % limit); }
  TlStyle AnyStyle() { return Below(2) ? &plain : &wide; }

  void Replace(int32_t start, int32_t end, const Cells& cells) {
    // Erasing comes first and yields the place for the insertion. Replacing 2 to 5 by four cells
    // leaves the caret at 2 + 4 = 6, whichever end of the selection was the anchor.
    model.insert(model.erase(model.begin() + start, model.begin() + end), cells.begin(), cells.end());
    EXPECT_TRUE(TlIsCaret(context.selection));
    EXPECT_EQ(PlaceOf(context.selection.anchor), start + static_cast<int32_t>(cells.size()));
  }

  void TypeOver(int32_t start, int32_t end) {
    const TlStyle style = AnyStyle();
    std::string keys;
    Cells cells;
    for (int count = 1 + Below(14); count > 0; --count) {
      // Three of the twelve keys are spaces, which gives the layout plenty of places to break a
      // line.
      keys += "abcdefg   -|"[Below(12)];
      cells.push_back({keys.back(), keys.back() == '|' ? nullptr : style});
    }
    Type(keys, style);
    Replace(start, end, cells);
  }

  void EditOnce() {
    const int32_t size = static_cast<int32_t>(model.size());
    int32_t start = Below(size + 1);
    // Half the edits start from a caret. Spans reach 11 places in a short story and 59 in one
    // above 150, which holds back its growth.
    int32_t end = Below(2) ? start : std::min(size, start + Below(size > 150 ? 60 : 12));
    // Selecting from either end makes sure that the edits do not depend on the anchor coming
    // first.
    TlSelection& selection = Below(2) ? Select(chain, start, end) : Select(chain, end, start);
    switch (Below(7)) {
      // Code 6 deletes backwards and "\14", octal for 12, deletes forwards. A selection is removed
      // as it is; a caret takes one neighbour, or nothing at the story's edge, which the max and
      // min stand for.
      case 0: Type("\6"); return Replace(start == end ? std::max(start - 1, 0) : start, end, {});
      case 1: Type("\14"); return Replace(start, start == end ? std::min(end + 1, size) : end, {});
      case 2: {
        const TlStyle style = AnyStyle();
        TlSetSelectionStyle(context, selection, style);
        // Paragraph ends have no style in the model and must stay null.
        for (int32_t i = start; i < end; ++i) model[i].style = model[i].style ? style : nullptr;
        return;
      }
      case 3:
        // The test owns the clipboard list and has to delete it before taking the next, or the
        // paragraph count below would not add up. A cut at a caret must still give a list, because
        // that count reads its tail.
        TlDeleteObject(context, clipboard);
        clipboard = TlCutSelection(context, selection).value;
        EXPECT_EQ(CellsOf(clipboard), Cells(model.begin() + start, model.begin() + end));
        return Replace(start, end, {});
      case 4:
        EXPECT_EQ(TlPasteParagraphs(context, selection, clipboard), TlStatus::Ok);
        // Pasting leaves the clipboard as it was, ready to be read here and pasted again.
        return Replace(start, end, CellsOf(clipboard));
      default: return TypeOver(start, end);
    }
  }

  void ExpectLikeTheModelAndAFreshLayout() {
    ASSERT_EQ(CellsOf(chain.story), model) << TextOf(chain.story);
    int32_t number = 0;
    for (const TlParagraph* p = chain.story; p; p = p->next) ASSERT_EQ(p->number, number++);
    // The context holds the story's paragraphs and the clipboard's, whose tail is numbered from 0.
    // One paragraph too many means that an edit has left it behind.
    ASSERT_EQ(context.paragraphs.size(), static_cast<size_t>(number + TlStoryTail(*clipboard).number + 1));

    // A second context receives the finished text in one go, so lines that were patched edit by
    // edit must equal lines built in a single pass.
    TlContext other(host);
    TlTextFrame& fresh = NewChain(other);
    TlAppendStoryText(other, &fresh, TlGetStoryText(chain.story));
    ASSERT_EQ(LayoutOf(chain), LayoutOf(fresh)) << TextOf(chain.story);
  }

  // The fixed seed repeats the same edits in every run, so a failing step can be reached again.
  std::mt19937 random{7};
  TlTextFrame& chain = NewChain(context);
  TlParagraph* clipboard = &NewList("x|y z|w");
  Cells model;
};

TEST_F(RandomEditing, AgreesWithTheModelAndWithAFreshLayout) {
  ASSERT_TRUE(TlPlaceCaretAtStart(context, &chain, &plain).ok());
  for (int step = 0; step < 3000 && !HasFailure(); ++step) {
    SCOPED_TRACE(step);
    EditOnce();
    ExpectLikeTheModelAndAFreshLayout();
  }
}

TEST_F(RandomEditing, AgreesWhenLayoutIsDeferred) {
  ASSERT_TRUE(TlPlaceCaretAtStart(context, &chain, &plain).ok());
  for (int step = 0; step < 1000 && !HasFailure(); ++step) {
    SCOPED_TRACE(step);
    TlSuspendLayout(context);
    for (int edits = 1 + Below(5); edits > 0; --edits) EditOnce();
    // The lines are compared only after layout has resumed, when up to five edits have to be
    // caught up with at once.
    TlResumeLayout(context);
    ExpectLikeTheModelAndAFreshLayout();
  }
}

TEST_F(Editing, ResultKindsUndoABatch) {
  TlTextFrame& frame = NewFrame(5000, 9000, "ab|cd");
  TlSetParagraphStyle(context, *frame.story, 1, 2, &wide);
  const TlTextBlock before = TlGetStoryText(frame.story);
  Select(frame, 4, 4);
  // Three backspaces leave "a|d" with the caret at the bar, xy makes "axyd", code 1 steps back
  // before the y, and "\14" deletes it. The new paragraph then gives "ax|d", and the last deletion
  // takes the d.
  std::vector<TlEditRecord> records = Type("\6\6\6xy\1\14|\14");
  EXPECT_EQ(TextOf(frame.story), "ax|");

  std::ranges::reverse(records);
  // Each record has noted the code that reverses it. Played from last to first, these restore
  // text, styles and caret.
  for (TlEditRecord& record : records) record.command.code = record.command.result_kind;
  Apply(records);
  EXPECT_EQ(TlGetStoryText(frame.story).text, before.text);
  EXPECT_EQ(TlGetStoryText(frame.story).runs, before.runs);
  EXPECT_EQ(PlaceOf(context.selection.anchor), 4);
}

TEST_F(Editing, RecordsThatFindNothingToDoAreMarked) {
  TlTextFrame& frame = NewFrame(5000, 9000, "a");
  // Place 0 and place 1 are the two ends of "a", so these codes have nowhere to go or nothing to
  // delete.
  for (const auto& [place, keys] : {std::pair{0, "\6\1\3\33"}, std::pair{1, "\14\2\4"}}) {
    Select(frame, place, place);
    for (const TlEditRecord& record : Type(keys)) EXPECT_TRUE(record.command.done) << record.command.code;
    EXPECT_EQ(PlaceOf(context.selection.anchor), place);
  }
  EXPECT_EQ(TextOf(frame.story), "a");
}

TEST_F(Editing, ValueCharactersAddUpAndCancel) {
  TlTextFrame& frame = NewFrame(5000, 9000, "ab");
  for (const bool forward : {false, true}) {
    Select(frame, 1, 1);
    Apply(TlMakeEditRecord(kTlFixedAdvance, 5, nullptr, forward));
    Apply(TlMakeEditRecord(kTlFixedAdvance, 30));
    // Two plain characters of 100 and one merged advance of 5 + 30 make 235. Adding -35 brings the
    // sum to 0, and the character disappears.
    EXPECT_EQ(frame.first_line()->used_width, 235);
    Apply(TlMakeEditRecord(kTlFixedAdvance, -35));
    EXPECT_EQ(TextOf(frame.story), "ab");
    EXPECT_EQ(context.selection.anchor.offset, 1);
  }
}

TEST_F(Editing, BackspaceTakesAVisibleSoftHyphenFirst) {
  TlParagraph& paragraph = NewList("abcd");
  paragraph.text[1].flags = TlElementFlag::SoftHyphen | TlElementFlag::EndsLine;
  TlEditCommand command{.code = kTlDeleteBefore};
  // The hyphen shows because the b ends its line. The first deletion takes only the hyphen and
  // leaves the caret; the same command given again takes the b.
  EXPECT_EQ(TlApplyEditCommand(context, {&paragraph, 2}, command).caret.offset, 2);
  EXPECT_EQ(command.result_kind, kTlSoftHyphen);
  EXPECT_EQ(TextOf(&paragraph), "abcd");
  TlApplyEditCommand(context, {&paragraph, 2}, command);
  EXPECT_EQ(TextOf(&paragraph), "acd");
}

TEST_F(Editing, TypingReportsItsLinesAndTakesTheStyleBeforeIt) {
  TlTextFrame& frame = NewFrame(600, 9000, "aaa bbb ccc");
  TlSetSelectionStyle(context, Select(frame, 7, 11), &wide);
  Select(frame, 7, 7);
  Type("b dd");
  // The four typed characters extend the plain run from 7 to 11, although the text after the caret
  // is wide.
  EXPECT_EQ(frame.story->runs, (TlRunList{{0, &plain}, {11, &wide}}));
  ASSERT_EQ(context.updates.size(), 1u);
  ASSERT_TRUE(context.updates[0].edited_lines);
  EXPECT_EQ(context.updates[0].edited_lines->first, 2);
  EXPECT_EQ(context.updates[0].edited_lines->last, 3);
}

TEST_F(Editing, EditedLinesAreCountedFromTheFrameStart) {
  for (const char* text : {"a", "a|b", "a|b|c|d|e|f"}) {
    TlTextFrame& frame = NewFrame(600, 9000, text);
    int32_t number = 0;
    for (const TlLine& line : frame.lines) EXPECT_EQ(TlSelectionLineNumber(line), ++number) << text;
    EXPECT_EQ(number, TlCountFrameLines(frame));
  }
}

TEST_F(Editing, JoinedTextTakesTheParagraphAttributesBeforeIt) {
  wide.format.alignment = 2;
  TlTextFrame& frame = NewFrame(5000, 9000, "ab");
  TlAppendStoryText(context, &frame, Block("cd", &wide));
  Select(frame, 3, 3);
  Type("\6");
  // The joined text gets neither style as it stands: it keeps the width of its own and takes the
  // alignment of the paragraph before it.
  const FixedStyle& rebased = Fixed(TlGetParagraphEndStyle(*frame.story));
  EXPECT_EQ(rebased.format.alignment, plain.format.alignment);
  EXPECT_EQ(rebased.char_width, wide.char_width);
}

TEST_F(Editing, CaseChanges) {
  // With this set, 82 61 is one character, and its trail byte, which equals an 'a', must come
  // through each mode unchanged.
  plain.double_byte = true;
  const std::pair<TlCaseMode, const char*> cases[] = {{TlCaseMode::Lower, "ab c\27d|\x82\x61-e"},
                                                      {TlCaseMode::Upper, "aB C\27D|\x82\x61-E"},
                                                      {TlCaseMode::Title, "ab C\27d|\x82\x61-E"},
                                                      {TlCaseMode::Toggle, "ab C\27d|\x82\x61-E"}};
  for (const auto& [mode, expected] : cases) {
    TlTextFrame& frame = NewFrame(5000, 9000, "aB c\27D|\x82\x61-e");
    EXPECT_EQ(TlChangeSelectionCase(context, Select(frame, 1, 10), mode), TlStatus::Ok);
    EXPECT_EQ(TextOf(frame.story), expected);
  }
}

TEST_F(Editing, StyleRunsOfASelectionAreChangedAndApplied) {
  TlTextFrame& frame = NewFrame(5000, 9000, "abcd||efgh");
  TlSetSelectionStyle(context, Select(frame, 2, 4), &wide);
  EXPECT_EQ(TlCollectSelectionStyles(context, Select(frame, 2, 3)).value.values(), std::vector<TlStyle>{&wide});

  TlStyleRunList runs = TlGetSelectionStyleRuns(context, Select(frame, 8, 1)).value;
  ASSERT_EQ(runs.size(), 5u);  // none for the empty paragraph
  // A null style leaves its run alone: "cd" is already wide and stays so, while the plain parts
  // between places 1 and 8 become wide.
  for (TlStyleRun& run : runs) run.style = run.style == &plain ? &wide : nullptr;
  ASSERT_EQ(TlApplyStyleRuns(context, runs), TlStatus::Ok);
  EXPECT_EQ(TlGetStoryText(frame.story).runs,
            (TlRunList{{0, &plain}, {1, &wide}, {5, &plain}, {6, &wide}, {8, &plain}}));
  // Two wide and two plain characters make 340 + 200 = 540. The anchor stands between them, so its
  // x must have moved to 340.
  EXPECT_EQ(frame.last_line()->used_width, 540);
  EXPECT_EQ(context.selection.anchor.x, 340);
}

TEST_F(Editing, PastedTextGetsAStyle) {
  TlTextFrame& frame = NewFrame(5000, 9000, "ab", &wide);
  ASSERT_EQ(TlPasteParagraphs(context, Select(frame, 1, 1), &TlImportStringText(context, "x")), TlStatus::Ok);
  // The story is pasted into itself, so "axb" has to be copied before the insertion changes it:
  // "ax" + "axb" + "b".
  ASSERT_EQ(TlPasteParagraphCopies(context, context.selection, frame.story, &plain), TlStatus::Ok);
  EXPECT_EQ(TextOf(frame.story), "axaxbb");
  EXPECT_EQ(frame.story->runs, (TlRunList{{0, &wide}, {2, &plain}, {5, &wide}}));
}

TEST_F(Editing, SelectionsThatAreNotValidAreRefused) {
  TlTextFrame& frame = NewFrame(5000, 9000, "ab");
  TlSelection unmade;
  TlSelection across{TlPositionAt(*frame.story, 0), TlPositionAt(NewList("other"), 1), true};
  TlTextFrame& doomed = NewFrame(5000, 9000, "cd");
  TlSelection stale = Select(doomed, 0, 1);
  TlDeleteTextFrame(context, &doomed);
  // In turn: never set, spanning two lists, pointing into a deleted frame, and the context's own,
  // which lay in that frame too. Each must be refused by its status.
  for (TlSelection* selection : {&unmade, &across, &stale, &context.selection}) {
    EXPECT_EQ(TlDeleteSelection(context, *selection), TlStatus::NotAnObject);
  }
}

}  // namespace
}  // namespace vrt::test
