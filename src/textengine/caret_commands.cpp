/*
 * Carries out caret and selection commands by working out a target from the current selection.
 * TlDispatchCaretCommand completes and orders a copy of the selection, FindTarget turns the
 * command into a pair of ends, and the result becomes the context's selection; equal ends make a
 * caret. Commands that lead back start from the first end of the selection. Those that go by lines
 * need a position that is laid out, and are left to FindLineTarget. TlMoveCaret is separate: it
 * shifts one position of the caller's and sets no selection.
 */
#include "textengine/caret_commands.h"

#include <optional>

#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/hit_test.h"
#include "textengine/line_measure.h"
#include "textengine/paragraph_lines.h"
#include "textengine/selection.h"
#include "textengine/story.h"

namespace vrt {
namespace {

// Where a command leads; none when there is nowhere to go.
using Target = std::optional<TlSelection>;

// Lets one search serve both words and runs of letters. The two functions have to agree: `bounds`
// at a character that `belongs` accepts must give the run around it.
struct WordRule {
  bool (*belongs)(TlCode);
  TlTextRange (*bounds)(const TlParagraph&, int32_t);
};
constexpr WordRule kWords{TlIsWordChar, TlFindWordBounds};
constexpr WordRule kLetters{TlIsAlphaChar, TlFindLetterRun};

Target CaretAt(const TlTextPosition& position) { return TlSelection{position, position}; }

Target WholeRange(TlParagraph& paragraph, TlTextRange range) {
  return TlSelection{TlPositionAt(paragraph, range.start), TlPositionAt(paragraph, range.end)};
}

// Takes null for no paragraph, so callers can pass a neighbour without a test.
Target WholeParagraph(TlParagraph* paragraph) {
  return paragraph ? WholeRange(*paragraph, {0, kTlParagraphEnd}) : std::nullopt;
}

Target PreviousWord(const TlTextPosition& from, const WordRule& rule) {
  for (TlParagraph* paragraph = from.paragraph; paragraph; paragraph = paragraph->previous) {
    // Starts at the beginning of the run around the caret, so the current word is not found again;
    // earlier paragraphs are searched from their end.
    int32_t offset = paragraph == from.paragraph ? rule.bounds(*paragraph, from.offset).start : paragraph->length();
    // Compares before it decrements, so offset 0 is still tested and an empty paragraph is passed
    // over. In "one two" with a start of 4, it tests the space at 3, then the 'e' at 2, and
    // selects "one".
    while (offset-- > 0) {
      if (rule.belongs(paragraph->text[offset].code)) return WholeRange(*paragraph, rule.bounds(*paragraph, offset));
    }
  }
  return std::nullopt;
}

Target NextWord(const TlTextPosition& from, const WordRule& rule) {
  for (TlParagraph* paragraph = from.paragraph; paragraph; paragraph = paragraph->next) {
    // The mirror image of PreviousWord: begins behind the current run, and at 0 in the paragraphs
    // that follow.
    int32_t offset = paragraph == from.paragraph ? rule.bounds(*paragraph, from.offset).end : 0;
    for (; offset < paragraph->length(); ++offset) {
      if (rule.belongs(paragraph->text[offset].code)) return WholeRange(*paragraph, rule.bounds(*paragraph, offset));
    }
  }
  return std::nullopt;
}

TlTextPosition StartOf(const TlLine& line) { return TlPositionAt(*line.paragraph, line.first); }

// Before the space or break that ends the line, as the place after it belongs to the next line.
TlTextPosition EndOf(const TlLine& line) {
  if (TlIsBreakChar(TlLastCharOfLine(line))) return TlPositionAt(*line.paragraph, line.end - 1);
  // `line.end` is also the offset where the next line starts. The flag ties the position to this
  // line: if it covers 0 to 10, offset 10 with the flag is its end, and without it the start of
  // the next.
  return TlPositionAt(*line.paragraph, line.end, true);
}

// `last` is read only when there is a first line, so both may be null together.
Target WholeLines(const TlLine* first, const TlLine* last) {
  return first ? Target({StartOf(*first), EndOf(*last)}) : std::nullopt;
}

Target WholeLine(const TlLine* line) { return WholeLines(line, line); }

Target WholeFrame(const TlTextFrame* frame) {
  return frame ? WholeLines(frame->first_line(), frame->last_line()) : std::nullopt;
}

Target CaretAtGoal(TlContext& context, TlLine* line, int32_t goal) {
  return line ? CaretAt(TlPositionAtGoal(context, *line, goal)) : std::nullopt;
}

// Text that overflows counts as part of the last frame that shows any before it.
const TlTextFrame* FrameOf(const TlTextPosition& position) {
  if (position.line) return position.line->frame;
  // Goes back to the nearest paragraph that has lines. Without one there is no frame, and the
  // frame commands find no target.
  const TlParagraph* shown = TlPrevLaidOutParagraph(position.paragraph);
  return shown ? TlLastLineOfParagraph(*shown)->frame : nullptr;
}

Target FindLineTarget(TlContext& context, const TlSelection& from, TlCaretCommand command) {
  // An end in overflowing text has no line, so the other end stands in for it. If `first` still
  // has none, neither end has one; if it has one, `second` has one too, so a single test covers
  // both.
  const TlTextPosition& first = from.anchor.line ? from.anchor : from.active;
  const TlTextPosition& second = from.active.line ? from.active : from.anchor;
  if (!first.line) return std::nullopt;
  switch (command) {
    using enum TlCaretCommand;
    case LineUp: return CaretAtGoal(context, TlPrevLineAcross(*first.line), first.goal);
    case LineDown: return CaretAtGoal(context, TlNextLineAcross(*second.line), second.goal);
    case SelectPreviousLine: return WholeLine(TlPrevLineAcross(*first.line));
    case SelectNextLine: return WholeLine(TlNextLineAcross(*second.line));
    case LineStart: return CaretAt(StartOf(*first.line));
    case LineEnd: return CaretAt(EndOf(*second.line));
    default: return std::nullopt;
  }
}

// Expects a selection in text order, with the anchor first; TlDispatchCaretCommand normalises it
// before the call.
Target FindTarget(TlContext& context, const TlSelection& from, TlCaretCommand command) {
  const TlTextPosition& first = from.anchor;
  const TlTextPosition& second = from.active;
  const TlTextFrame* first_frame = FrameOf(first);
  const TlTextFrame* second_frame = FrameOf(second);
  switch (command) {
    using enum TlCaretCommand;
    case SelectPreviousWord: return PreviousWord(first, kWords);
    case SelectNextWord: return NextWord(second, kWords);
    case SelectPreviousLetters: return PreviousWord(first, kLetters);
    case SelectNextLetters: return NextWord(second, kLetters);
    case WordStart:
      return CaretAt(TlPositionAt(*first.paragraph, TlFindWordBounds(*first.paragraph, first.offset).start));
    case WordEnd:
      return CaretAt(TlPositionAt(*second.paragraph, TlFindWordBounds(*second.paragraph, second.offset).end));
    case SelectPreviousParagraph: return WholeParagraph(first.paragraph->previous);
    case SelectNextParagraph: return WholeParagraph(first.paragraph->next);
    case ParagraphStart: return CaretAt(TlPositionAt(*first.paragraph, 0));
    case ParagraphEnd: return CaretAt(TlPositionAt(*second.paragraph, kTlParagraphEnd));
    case SelectFirstParagraph: return WholeParagraph(&TlStoryHead(*first.paragraph));
    case SelectLastParagraph: return WholeParagraph(&TlStoryTail(*second.paragraph));
    // FrameOf can answer null, and so can the link to the neighbour; both end as no target.
    case SelectPreviousFrame: return WholeFrame(first_frame ? first_frame->previous : nullptr);
    case SelectNextFrame: return WholeFrame(second_frame ? second_frame->next : nullptr);
    // The first line can be read without a test: FrameOf takes the frame from a line, so the frame
    // has at least one.
    case FrameStart: return first_frame ? CaretAt(StartOf(*first_frame->first_line())) : std::nullopt;
    case FrameEnd: return second_frame ? CaretAt(EndOf(*second_frame->last_line())) : std::nullopt;
    default: return FindLineTarget(context, from, command);
  }
}

bool MoveToLine(TlContext& context, TlTextPosition& caret, TlLine* (*neighbour)(const TlLine&)) {
  TlLine* line = caret.line ? neighbour(*caret.line) : nullptr;
  // The caret changes only if there is a neighbouring line, and its old goal is read before it is
  // overwritten.
  if (line) caret = TlPositionAtGoal(context, *line, caret.goal);
  return line != nullptr;
}

// Finds the caret at the first offset of a line whose predecessor in the same paragraph ends with
// a break. Such an offset stands for two places, the end of one line and the start of the next.
bool FollowsHyphenatedLine(const TlTextPosition& caret) {
  if (!caret.line || caret.offset != caret.line->first) return false;
  const TlLine* before = TlPrevLineAcross(*caret.line);
  return before && before->paragraph == caret.paragraph && TlLineEndsWithBreak(*before);
}

}  // namespace

TlStatus TlDispatchCaretCommand(TlContext& context, TlSelection& selection, TlCaretCommand command) {
  if (!selection.valid) return TlStatus::NotAnObject;
  // Works on a copy, so the caller's selection stays as it was if there is nothing to do.
  TlSelection from = selection;
  if (!TlCompleteSelection(context, from)) return TlStatus::NothingDone;
  const Target target = FindTarget(context, TlNormalizeSelection(from), command);
  if (!target) return TlStatus::NothingDone;
  selection = *TlSetCurrentSelectionEnds(context, target->anchor, target->active);
  return TlStatus::Ok;
}

bool TlMoveCaret(TlContext& context, TlTextPosition& caret, TlCode code) {
  if (code == kTlCaretUp) return MoveToLine(context, caret, TlPrevLineAcross);
  if (code == kTlCaretDown) return MoveToLine(context, caret, TlNextLineAcross);
  if (code == kTlCaretLeft) {
    // At an offset with two places, the first step left keeps the offset and moves to the end of
    // the line before. From 10 at the start of a line it goes to 10 at the end of the previous
    // one, and the next step goes to 9.
    caret.at_line_end = FollowsHyphenatedLine(caret);
    // From offset 0 this gives -1, which is left to TlRecomputePosition to resolve.
    if (!caret.at_line_end) --caret.offset;
  } else {
    // Recomputing keeps the flag only where a hyphenated line ends.
    caret.at_line_end = !caret.at_line_end;
    // Codes other than up, down and left all move right. A step from 9 reaches 10 with the flag
    // set; if a hyphenated line ends there the flag stays, and the next step clears it and keeps
    // 10, now at the start of the next line.
    if (caret.at_line_end) ++caret.offset;
  }
  return TlRecomputePosition(context, caret);
}

}  // namespace vrt
