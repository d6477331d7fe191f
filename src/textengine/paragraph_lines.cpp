/*
 * Answers questions about the laid-out lines of a paragraph, flags or frees them, and works out
 * where the next paragraph begins. The searches start at first_line and follow the chain across
 * frames until a line belongs to another paragraph, so they rely on a paragraph's lines being
 * contiguous. A paragraph without lines simply yields null.
 */
#include "textengine/paragraph_lines.h"

#include <algorithm>
#include <utility>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/line_measure.h"

namespace vrt {
namespace {

TlLine* NextLineOfParagraph(const TlLine& line) {
  TlLine* next = TlNextLineAcross(line);
  return next && next->paragraph == line.paragraph ? next : nullptr;
}

// Tests the lines in order and returns the first match, which settles cases where two lines share
// a position.
template <class Predicate>
TlLine* FindLine(const TlParagraph& paragraph, Predicate matches) {
  TlLine* line = paragraph.first_line;
  while (line && !matches(*line)) line = NextLineOfParagraph(*line);
  return line;
}

}  // namespace

TlLine* TlFindLineOfChar(const TlParagraph& paragraph, int32_t position) {
  return FindLine(paragraph, [&](const TlLine& line) { return line.first <= position && position <= line.end; });
}

TlLinePlace TlFindLineAtPosition(TlContext& context, const TlParagraph& paragraph, int32_t position, bool at_line_end) {
  const auto hangs_at_end = [&](const TlLine& line) {
    return at_line_end && position == line.end && TlLineEndsWithBreak(line);
  };
  TlLine* found = FindLine(paragraph, [&](const TlLine& line) {
    // Keeps a caret in a stretch that has no line from landing on a later line.
    if (position < line.first) return false;
    // The end of a line normally belongs to the next line, but the one that ends the paragraph has
    // none after it.
    return position < line.end || hangs_at_end(line) || (position == line.end && line.ends_paragraph);
  });
  if (!found) return {};
  return {found, TlCharOffsetInLine(context, *found, position), hangs_at_end(*found)};
}

void TlFlagLinesInRange(const TlParagraph& paragraph, int32_t start, int32_t end) {
  // Lines come in text order, so the first one beyond `end` stops the walk. For 10 to 20, a line
  // [0, 10) is left out, while [10, 20) and [20, 30) are flagged.
  for (TlLine* line = paragraph.first_line; line && line->first <= end; line = NextLineOfParagraph(*line)) {
    if (line->end > start) TlFlagLine(*line, TlObjectFlag::NeedsRedraw);
  }
}

void TlFreeParagraphLines(TlContext& context, TlParagraph& paragraph, TlLine* after, const TlTextFrame* limit) {
  TlLine* next = after ? TlNextLineAcross(*after) : paragraph.first_line;
  while (next && (next->paragraph == &paragraph || !paragraph.next)) {
    // The successor is fetched before the line is freed, as the link is gone afterwards.
    TlLine& line = *std::exchange(next, TlNextLineAcross(*next));
    if (!limit || line.frame->chain_position >= limit->chain_position) TlFreeLine(context, line);
  }
}

bool TlParagraphHasLineInFrame(const TlParagraph& paragraph, const TlTextFrame& frame) {
  return FindLine(paragraph, [&](const TlLine& line) { return line.frame == &frame; }) != nullptr;
}

TlLine* TlFirstLineInLaterFrame(const TlParagraph& paragraph, const TlTextFrame& frame) {
  // Frames without lines are skipped, so the result may lie several frames on.
  const TlTextFrame* later = frame.next;
  while (later && !later->first_line()) later = later->next;
  return later && later->first_line()->paragraph == &paragraph ? later->first_line() : nullptr;
}

TlLine* TlFindLastLine(const TlParagraph& paragraph) { return FindLine(paragraph, TlLineEndsParagraph); }

// Unlike TlFindLastLine, this also finds a line when the paragraph overflows its frames.
TlLine* TlLastLineOfParagraph(const TlParagraph& paragraph) {
  return FindLine(paragraph, [](const TlLine& line) { return !NextLineOfParagraph(line); });
}

// Goes through the whole list, as paragraphs without lines may lie between others that have some.
TlParagraph* TlLastLaidOutParagraph(TlParagraph* list) {
  TlParagraph* last = nullptr;
  for (; list; list = list->next) {
    if (list->first_line) last = list;
  }
  return last;
}

TlParagraph* TlPrevLaidOutParagraph(TlParagraph* paragraph) {
  while (paragraph && !paragraph->first_line) paragraph = paragraph->previous;
  return paragraph;
}

TlParagraphStart TlParagraphStartPosition(TlContext& context, const TlParagraph& paragraph, TlStyle style,
                                          const TlLine* previous_line, TlStyle previous_style) {
  if (!paragraph.previous) return {nullptr, kTlUnsetBaseline};
  if (!previous_line) previous_line = TlFindLastLine(*paragraph.previous);
  if (!previous_line) return {};
  if (!previous_style) previous_style = TlGetParagraphEndStyle(*paragraph.previous);

  // Both spacings are added up, not merged: 500 with 120 after and 80 before gives 700. The sum is
  // formed in 64 bits so that it cannot overflow before it is saturated.
  int64_t position = TlLinePosition(*previous_line);
  if (previous_style) position += context.host.HostStyleSpaceAfter(previous_style);
  if (style) position += context.host.HostStyleSpaceBefore(style);
  // The lower bound keeps a real position from being taken for one of the values that mean no
  // baseline.
  return {previous_line->frame, std::max(SaturateToInt32(position), kTlUnsetBaseline + 1)};
}

}  // namespace vrt
