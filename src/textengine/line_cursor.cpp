/*
 * Finds the run and style of a character and walks a range with the advances that its characters
 * are drawn with. The cursor keeps index, run and offset in step: the offset is the sum of the
 * advances passed so far, and the run changes when the index reaches its end. The composer walks a
 * range it is still working on, while measuring walks a finished line from behind its initial
 * letter.
 */
#include "textengine/line_cursor.h"

#include <algorithm>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/measuring.h"
#include "textengine/run_groups.h"

namespace vrt {

size_t TlRunOfChar(const TlParagraph& paragraph, int32_t index) { return TlFindRun(paragraph.runs, index + 1); }

TlStyle TlStyleOfRun(const TlParagraph& paragraph, size_t run) {
  const TlRunList& runs = paragraph.runs;
  if (runs[run].value || runs.size() == 1) return runs[run].value;
  // The first run borrows from the second, any other from the one before it.
  return runs[run == 0 ? 1 : run - 1].value;
}

int32_t TlRunEnd(const TlParagraph& paragraph, size_t run) {
  return run + 1 < paragraph.runs.size() ? paragraph.runs[run + 1].position : paragraph.length();
}

TlTextRange TlLineChars(const TlLine& line) { return TlClampRange(*line.paragraph, line.first, line.end); }

bool TlEndsHyphenated(const TlTextElement& element) {
  using enum TlElementFlag;
  return element.flags.HasAny(TlElementFlags(SoftBreak) | DictionaryBreak | SoftHyphen);
}

bool TlLineAddsHyphen(const TlLine& line) {
  const auto [first, end] = TlLineChars(line);
  // An empty line has no last element to look at.
  if (first == end) return false;
  const TlTextElement& last = line.paragraph->text[end - 1];
  return TlEndsHyphenated(last) && last.code != kTlHyphen;
}

std::optional<TlLineInitial> TlFindLineInitial(TlContext& context, const TlLine& line) {
  const TlParagraph& paragraph = *line.paragraph;
  const TlStyle style = TlStyleOfRun(paragraph, 0);
  if (line.first != 0 || !style || !paragraph.text[0].flags.Has(TlElementFlag::Initial)) return std::nullopt;
  const int32_t end = TlLineChars(line).end;
  int32_t letter = 0;
  while (letter < end && paragraph.text[letter].code == kTlHiddenMark) ++letter;
  // The line holds nothing but hidden marks, so there is no letter to box.
  if (letter == end) return std::nullopt;
  const std::optional<TlInlineGlyph> glyph = context.host.HostInlineGlyphBox(
      style, TlLineStart(line), TlLinePosition(line), paragraph.characters().subspan(letter));
  if (!glyph) return std::nullopt;
  // With one hidden mark in front, the letter has index 1 and the text goes on at 2.
  return TlLineInitial{*glyph, letter + 1};
}

TlLineCursor::TlLineCursor(TlContext& context, const TlParagraph& paragraph, TlTextRange range, int32_t letter_spacing)
    : context_(context), paragraph_(paragraph), end_(range.end), letter_spacing_(letter_spacing), index_(range.start) {
  EnterRun(TlRunOfChar(paragraph, index_));
}

TlLineCursor::TlLineCursor(TlContext& context, const TlLine& line, const std::optional<TlLineInitial>& initial)
    : TlLineCursor(context, *line.paragraph, {initial ? initial->end : TlLineChars(line).start, TlLineChars(line).end},
                   line.letter_spacing) {}

void TlLineCursor::Next() {
  // The advance belongs to the current character, so it is added before the index moves.
  offset_ += advance();
  ++index_;
  // At the end of the range no further run is entered, as there may be none.
  if (!done() && index_ >= TlRunEnd(paragraph_, run_)) EnterRun(run_ + 1);
}

int32_t TlLineCursor::advance() const {
  if (grouped_) return 0;
  const TlTextElement& current = element();
  switch (current.code) {
    // A field's value is not its advance; the width is worked out from it and the font size, and
    // is 0 without a style.
    case kTlField: return style() ? TlFieldWidth(context_.host.HostStyleFontSize(style()), current.value) : 0;
    case kTlFixedAdvance:
    case kTlTab:
    case kTlFill:
    case kTlSpace: return current.value;
    default:
      // With a letter spacing of 10, the a of "ab c" gets it and the b before the space does not.
      // ShareSlack counts its gaps the same way. Reading one element ahead means that the text
      // must have one behind the last character walked.
      if (paragraph_.text[index_ + 1].code == kTlSpace) return current.value;
      return SaturateToInt32(int64_t{current.value} + letter_spacing_);
  }
}

void TlLineCursor::EnterRun(size_t run) {
  run_ = run;
  grouped_ = TlIsGroupedRun(context_, paragraph_, run);
}

}  // namespace vrt
