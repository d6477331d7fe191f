/*
 * Edits the text of a single paragraph and keeps its style runs, the widths stored in its elements
 * and the redraw flags of its lines in step. The functions that take a range cut it to the text,
 * change text or runs, measure again what the edit touched and set Changed. Measuring goes through
 * TlMeasureRange, which selects the style of each run in the context before asking for widths, so
 * another style can be current afterwards. A new paragraph has WidthsPending, which stays set
 * until TlMeasureParagraph runs.
 */
#include "textengine/paragraph.h"

#include <algorithm>

#include "platform/windows.h"
#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/measuring.h"
#include "textengine/paragraph_lines.h"
#include "textengine/record_format.h"
#include "textengine/selection.h"
#include "textengine/story.h"

namespace vrt {
namespace {

// Works with the context's current style, so the caller has to select the element's style first.
// Fixed advances, fields and fills keep the value they carry, since it does not come from the
// style.
void TlSetElementWidth(TlContext& context, TlTextElement& element) {
  element.flags.Clear(kTlComposerFlags);
  switch (element.code) {
    case kTlTab:
    case kTlLineFeed:
    case kTlFrameBreak:
    case kTlEndLineCentred:
    case kTlEndLineLeft:
    case kTlEndLineRight:
    case kTlEndLineJustified: element.value = 0; break;
    case kTlFixedAdvance:
    case kTlField:
    case kTlFill: break;
    case kTlSpace: element.value = context.current.space_width; break;
    default: element.value = TlCharAdvance(context, element.code); break;
  }
}

// Characters without a style have no measure yet and are passed over.
void TlMeasureRange(TlContext& context, TlParagraph& paragraph, TlTextRange range, TlStyle filter) {
  const TlRunList& runs = paragraph.runs;
  int32_t index = range.start;
  // A lookup takes a caret, whose style is that of the character before it, hence index + 1 for
  // the character at `index`. With runs at 0 and 4 and the range [2, 7), the first pass measures 2
  // and 3, the second 4 to 6.
  for (size_t run = TlFindRun(runs, index + 1); index < range.end; ++run) {
    const int32_t end = run + 1 < runs.size() ? std::min(range.end, runs[run + 1].position) : range.end;
    const TlStyle style = runs[run].value;
    if ((!filter || style == filter) && TlSelectStyle(context, style) == TlStatus::Ok) {
      for (; index < end; ++index) TlSetElementWidth(context, paragraph.text[index]);
    }
    // Moves past a run that was skipped too; otherwise its characters would be measured in the
    // style of the next run.
    index = end;
  }
}

// The words that cross either edge of the range are measured again as well, whatever the filter.
// An edge at the start or end of the text has no neighbour outside the range.
void TlRemeasureParagraphRange(TlContext& context, TlParagraph& paragraph, TlTextRange range, TlStyle filter) {
  TlMeasureRange(context, paragraph, range, filter);
  if (range.start > 0) TlRemeasureAround(context, paragraph, range.start);
  if (range.end < paragraph.length()) TlRemeasureAround(context, paragraph, range.end);
}

TlCode ChangedCase(TlCode code, TlCode previous, TlCaseMode mode) {
  switch (mode) {
    case TlCaseMode::Lower: return TlToLowerChar(code);
    case TlCaseMode::Upper: return TlToUpperChar(code);
    case TlCaseMode::Title: return TlIsAlphaChar(previous) ? TlToLowerChar(code) : TlToUpperChar(code);
    case TlCaseMode::Toggle: return TlToggleCase(code);
  }
  // Reached only for a value outside the enumeration, which leaves the character as it is.
  return code;
}

// Needs a range already cut to the text. The character before the range decides how title case
// begins: applied to the last four letters of "hello", it keeps the "e" small.
void TlChangeCase(std::span<TlTextElement> text, TlTextRange range, TlCaseMode mode) {
  TlCode previous = range.start > 0 ? text[range.start - 1].code : kTlSpace;
  for (TlTextElement& element : text.subspan(range.start, range.end - range.start)) {
    const TlCode code = element.code;
    // Leaves `previous` alone, so a control code inside a word does not start a new one for title
    // case.
    if (code < kTlSpace) continue;
    if (code < kTlFirstDoubleByte) element.code = ChangedCase(code, previous, mode);
    previous = code;
  }
}

// A space that ends a line takes no part in justification, and the spaces beyond it belong to another line.
int32_t NearestSpaceWidth(const TlParagraph& paragraph, int32_t position) {
  for (const int32_t step : {1, -1}) {
    // Looks forward from the caret first and then back; a space that ends a line stops the search
    // in that direction only. Without any usable space the result is 0.
    for (int32_t i = step > 0 ? position : position - 1; i >= 0 && i < paragraph.length(); i += step) {
      const TlTextElement& element = paragraph.text[i];
      if (element.code != kTlSpace) continue;
      if (element.flags.Has(TlElementFlag::EndsLine)) break;
      return element.value;
    }
  }
  return 0;
}

// Grows an empty range at the cut position in both directions. In "one two", position 5 gives [4,
// 7) when only letters belong.
TlTextRange ExtendWhile(const TlParagraph& paragraph, int32_t position, bool (*belongs)(TlCode)) {
  TlTextRange range = TlClampRange(paragraph, position, position);
  while (range.start > 0 && belongs(paragraph.text[range.start - 1].code)) --range.start;
  while (range.end < paragraph.length() && belongs(paragraph.text[range.end].code)) ++range.end;
  return range;
}

// Lines from the one that holds `position` on show other characters after an edit there, even where their place and
// length stay the same, so only their flag tells the host to paint them again.
void FlagLinesFrom(const TlParagraph& paragraph, int32_t position) {
  TlFlagLinesInRange(paragraph, position, kTlParagraphEnd);
}

}  // namespace

// Sorts the ends before cutting them: in a text of 10 characters, 12 and 3 become [3, 10).
TlTextRange TlClampRange(const TlParagraph& paragraph, int32_t a, int32_t b) {
  return {std::clamp(std::min(a, b), 0, paragraph.length()), std::clamp(std::max(a, b), 0, paragraph.length())};
}

// Without `previous`, the paragraph stays unlinked and its head null. The caller supplies the
// number, as it is not derived from `previous`.
TlParagraph& TlNewParagraph(TlContext& context, TlStyle style, TlParagraph* previous, int32_t number) {
  TlParagraph& paragraph = context.paragraphs.Add();
  paragraph.runs.front().value = style;
  paragraph.flags = TlObjectFlag::WidthsPending;
  paragraph.number = number;
  // Starting from the clock keeps the ids apart from those of stories that were saved earlier.
  if (context.paragraph_id_counter == 0) context.paragraph_id_counter = GetTickCount();
  paragraph.id = ++context.paragraph_id_counter;
  if (previous) {
    paragraph.head = &TlStoryHead(*previous);
    TlLinkChainAfter(*previous, paragraph);
  }
  return paragraph;
}

TlParagraph& TlCopyParagraphRange(TlContext& context, const TlParagraph& source, int32_t start, int32_t end) {
  const TlTextRange range = TlClampRange(source, start, end);
  TlParagraph& copy = TlNewParagraph(context, nullptr, nullptr, 0);
  copy.id = source.id;
  // Goes in front of the closing element that the new paragraph already has, so that the copy
  // keeps exactly one.
  copy.text.insert(copy.text.begin(), source.text.begin() + range.start, source.text.begin() + range.end);
  copy.runs = TlCopyRunRange(source.runs, range.start, range.end);
  // Both cut ends have lost their neighbours, so the words there are measured without them.
  TlRemeasureAround(context, copy, 0);
  TlRemeasureAround(context, copy, copy.length());
  return copy;
}

// The copied widths do not count as measured: WidthsPending stays set from TlNewParagraph until
// this context measures the copy.
TlParagraph& TlCopyParagraph(TlContext& context, const TlParagraph& source, TlParagraph* previous) {
  TlParagraph& copy = TlNewParagraph(context, nullptr, previous, source.number);
  copy.id = source.id;
  copy.text = source.text;
  copy.runs = source.runs;
  return copy;
}

void TlFreeParagraph(TlContext& context, TlParagraph& paragraph) {
  TlUnlinkParagraph(context, paragraph);
  TlDropSelectionParagraph(context, paragraph);
  // Has to come last, because the two calls before it still use the paragraph.
  context.paragraphs.Remove(paragraph);
}

void TlResetParagraphText(TlContext& context, TlParagraph& paragraph) {
  FlagLinesFrom(paragraph, 0);
  // One closing element and one run remain, since neither list may be empty.
  paragraph.text.assign(1, {});
  paragraph.runs.assign(1, {0, context.default_style});
  paragraph.flags.Set(TlObjectFlag::Changed);
}

bool TlDeleteParagraphText(TlContext& context, TlParagraph& paragraph, int32_t start, int32_t end) {
  const TlTextRange range = TlClampRange(paragraph, start, end);
  if (range.start < range.end) FlagLinesFrom(paragraph, range.start);
  paragraph.text.erase(paragraph.text.begin() + range.start, paragraph.text.begin() + range.end);
  // The text has been erased by now, so this is the new length.
  TlDeleteRunRange(paragraph.runs, paragraph.length(), range.start, range.end);
  // The two sides of the gap now meet at range.start, and may form one word.
  TlRemeasureAround(context, paragraph, range.start);
  paragraph.flags.Set(TlObjectFlag::Changed);
  // Only a deletion that covers the whole first line frees it here; with a first line of [0, 12),
  // deleting [0, 12) does and [0, 11) does not.
  if (TlLine* line = paragraph.first_line; line && range.start == 0 && range.end >= line->end)
    TlFreeLine(context, *line);
  return paragraph.length() == 0;
}

int32_t TlInsertParagraphText(TlContext& context, TlParagraph& target, TlParagraph& source, int32_t position) {
  // The elements are copied with their widths, so these must be valid beforehand.
  if (source.flags.Has(TlObjectFlag::WidthsPending)) TlMeasureParagraph(context, source);
  // Copies, as a paragraph may be pasted into itself.
  const std::vector<TlTextElement> text(source.text.begin(), source.text.end() - 1);
  const TlRunList runs = source.runs;
  // Taken before the insertion, which would change it when source and target are the same
  // paragraph.
  const int32_t length = source.length();

  position = std::clamp(position, 0, target.length());
  if (length > 0) FlagLinesFrom(target, position);
  target.text.insert(target.text.begin() + position, text.begin(), text.end());
  // Subtracting gives the target's length before the insertion: 4 characters put into 10 make 14,
  // and 10 is passed on.
  TlInsertRuns(target.runs, target.length() - length, runs, length, position);
  target.flags.Set(TlObjectFlag::Changed);
  // Only the two seams need measuring, as the words inside the inserted text keep their
  // neighbours.
  TlRemeasureAround(context, target, position + length);
  TlRemeasureAround(context, target, position);
  TlRebaseParagraphStyles(context, target, TlGetParagraphStartStyle(target));
  // The source is rebased as well, so this call can change its runs, widths and flags.
  TlRebaseParagraphStyles(context, source, TlGetParagraphStartStyle(source));
  return position + length;
}

void TlSetParagraphStyle(TlContext& context, TlParagraph& paragraph, int32_t start, int32_t end, TlStyle style) {
  const TlTextRange range = TlClampRange(paragraph, start, end);
  // An empty range counts only at position 0, which lets an empty paragraph receive a style.
  if (range.start == range.end && range.start != 0) return;
  TlSetRunValue(paragraph.runs, paragraph.length(), range.start, range.end, style);
  TlRemeasureParagraphRange(context, paragraph, range, style);
  paragraph.flags.Set(TlObjectFlag::Changed);
}

void TlRebaseParagraphStyles(TlContext& context, TlParagraph& paragraph, TlStyle model) {
  if (!model) return;
  // Works on a copy to find out whether the host changed anything; if not, the paragraph is
  // neither flagged nor measured again.
  TlRunList runs = paragraph.runs;
  for (TlRunEntry& run : runs) {
    if (run.value) run.value = context.host.RebaseStyle(run.value, model);
  }
  if (runs == paragraph.runs) return;
  // Neighbouring runs can end up with the same style, and the stored list must stay normalised.
  TlNormalizeRunList(runs, paragraph.length());
  paragraph.runs = std::move(runs);
  paragraph.flags.Set(TlObjectFlag::Changed);
  TlMeasureParagraph(context, paragraph);
}

void TlChangeParagraphCase(TlContext& context, TlParagraph& paragraph, int32_t start, int32_t end, TlCaseMode mode) {
  const TlTextRange range = TlClampRange(paragraph, start, end);
  if (range.start == range.end) return;
  TlChangeCase(paragraph.text, range, mode);
  TlRemeasureParagraphRange(context, paragraph, range, nullptr);
  paragraph.flags.Set(TlObjectFlag::Changed);
}

// An empty paragraph is not marked Changed, but it stops being pending all the same.
void TlMeasureParagraph(TlContext& context, TlParagraph& paragraph, TlStyle filter) {
  if (paragraph.length() > 0) {
    TlMeasureRange(context, paragraph, {0, paragraph.length()}, filter);
    paragraph.flags.Set(TlObjectFlag::Changed);
  }
  paragraph.flags.Clear(TlObjectFlag::WidthsPending);
}

// Starting two characters back and one on reaches across a break next to the edit into the
// neighbouring word, and the final + 1 takes in the closing break. In "one two three", with spaces
// as breaks, position 5 gives [0, 8).
void TlRemeasureAround(TlContext& context, TlParagraph& paragraph, int32_t position) {
  const auto in_word = [](TlCode code) { return !TlIsBreakChar(code); };
  const int32_t start = ExtendWhile(paragraph, position - 2, in_word).start;
  const int32_t next_break = ExtendWhile(paragraph, position + 1, in_word).end;
  TlMeasureRange(context, paragraph, TlClampRange(paragraph, start, next_break + 1), nullptr);
}

bool TlParagraphUsesStyle(const TlParagraph& paragraph, TlStyle style) {
  return std::ranges::find(paragraph.runs, style, &TlRunEntry::value) != paragraph.runs.end();
}

// A position beyond the text reads the closing element, so the result is then 0, as it is for an
// empty paragraph.
TlCode TlGetCharBefore(const TlParagraph& paragraph, int32_t position) {
  return paragraph.text[std::min(std::max(position, 1) - 1, paragraph.length())].code;
}

// A position outside the text yields only the default values. At 0 no character precedes the
// caret, so a paragraph mark is reported.
TlCharInfo TlGetCharInfo(TlContext& context, const TlParagraph& paragraph, int32_t position) {
  TlCharInfo info{.kind = TlCharKind::Ordinary};
  if (position < 0 || position > paragraph.length()) return info;
  info.style = TlGetParagraphStyleAt(paragraph, position);
  info.space_width = NearestSpaceWidth(paragraph, position);
  if (position == 0) {
    info.code = kTlParagraphMark;
    return info;
  }
  const TlTextElement& element = paragraph.text[position - 1];
  info.code = element.code;
  info.value = element.value;
  if (element.code == kTlField) info.kind = TlCharKind::Field;
  // The stored value of an adjusted element is not its plain width, so that is asked for again. If
  // the style cannot be selected, the stored value stands.
  if (element.flags.Has(TlElementFlag::Adjusted) && TlSelectStyle(context, info.style) == TlStatus::Ok) {
    info.value = TlCharAdvance(context, element.code);
  }
  return info;
}

// A caret that touches a word on either side finds it; between two other characters the range is
// empty.
TlTextRange TlFindWordBounds(const TlParagraph& paragraph, int32_t position) {
  return ExtendWhile(paragraph, position, TlIsWordChar);
}

TlTextRange TlFindLetterRun(const TlParagraph& paragraph, int32_t position) {
  return ExtendWhile(paragraph, position, TlIsAlphaChar);
}

size_t TlParagraphSaveSize(const TlParagraph& paragraph) {
  size_t size = kTlParagraphObjectSize + kTlRunRecordSize * paragraph.runs.size();
  for (const TlTextElement& element : paragraph.characters())
    size += TlIsValueChar(element.code) ? kTlValueCharRecordSize : kTlCharRecordSize;
  return size;
}

}  // namespace vrt
