/*
 * Translates between places on a composed line and its characters, in both directions. Both walk
 * the line with TlLineCursor, so they agree with the advances used for drawing. Offsets count from
 * where the text starts behind an initial letter, which puts the letter itself at negative
 * offsets. The public functions add the line's start to turn offsets into positions.
 */
#include "textengine/line_measure.h"

#include <algorithm>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/line_cursor.h"
#include "textengine/run_groups.h"

namespace vrt {
namespace {

struct Caret {
  int32_t index;
  int64_t offset;  // from the start of the line
};

int32_t AddedHyphenWidth(TlContext& context, const TlLine& line) {
  if (!TlLineAddsHyphen(line)) return 0;
  // The hyphen is as wide as in the last character's style, which stays selected in the context
  // afterwards.
  const TlStyle style = TlStyleOfRun(*line.paragraph, TlRunOfChar(*line.paragraph, TlLineChars(line).end - 1));
  return TlSelectStyle(context, style) == TlStatus::Ok ? context.current.hyphen_width : 0;
}

Caret NearestCaret(TlContext& context, const TlLine& line, int64_t offset) {
  const std::optional<TlLineInitial> initial = TlFindLineInitial(context, line);
  // An initial 800 wide covers -800 to 0. An offset of -500 lies in its left half and gives
  // character 0; -300 goes on to the text behind it.
  if (initial && offset < -(initial->glyph.box.width / 2)) return {0, -int64_t{initial->glyph.box.width}};

  TlLineCursor cursor(context, line, initial);
  Caret before_last{cursor.index(), 0};
  for (; !cursor.done(); cursor.Next()) {
    before_last = {cursor.index(), cursor.offset()};
    // The middle of a character decides: for one of 500 at the line's start, 240 gives the caret
    // before it and 250 the next one.
    if (cursor.offset() + cursor.advance() / 2 > offset) return before_last;
  }
  // The place behind the last character belongs to this line if the paragraph or a break ends it.
  // Otherwise the same index opens the next line, so the caret stays before the last character.
  if (line.ends_paragraph || TlLineEndsWithBreak(line)) {
    return {cursor.index(), cursor.offset() + AddedHyphenWidth(context, line)};
  }
  return before_last;
}

// Of a caret inside a group, from the start of the group's base.
int64_t OffsetInGroup(TlContext& context, const TlLine& line, size_t run, int32_t index) {
  const TlParagraph& paragraph = *line.paragraph;
  const TlGroupPlacement group = TlPlaceGroupGlyphs(context, paragraph, run, line.letter_spacing);
  int64_t offset = group.start;
  for (int32_t i = paragraph.runs[run].position; i < index; ++i) offset += group.Advance(paragraph.text[i].value);
  return offset;
}

int64_t CaretOffset(TlContext& context, const TlLine& line, int32_t index) {
  const std::optional<TlLineInitial> initial = TlFindLineInitial(context, line);
  // Hidden marks before the initial share its left edge.
  if (initial && index < initial->end) return -int64_t{initial->glyph.box.width};
  TlLineCursor cursor(context, line, initial);
  while (!cursor.done() && cursor.index() < index) cursor.Next();
  if (cursor.done()) return cursor.offset() + AddedHyphenWidth(context, line);
  // The cursor gives grouped characters no advance, so the way inside the group is added
  // separately.
  return cursor.offset() + (cursor.grouped() ? OffsetInGroup(context, line, cursor.run(), index) : 0);
}

}  // namespace

TlLineHit TlLinePointDistance(TlContext& context, const TlLine& line, TlPoint point) {
  // Direction is dealt with first, so that what follows can measure along and across the line.
  const TlPoint turned = TlFrameToLinePoint(point, line.direction, line.frame->width);
  const int64_t start = TlLineStart(line);
  const Caret caret = NearestCaret(context, line, turned.x - start);
  const auto along = static_cast<double>(turned.x - start - caret.offset);
  const double across = static_cast<double>(turned.y) - TlLinePosition(line) - line.vertical_shift;
  // The distance is squared, which is enough for comparing lines: 30 along and 40 across give
  // 2500.
  return {along * along + across * across, caret.index, SaturateToInt32(start + caret.offset)};
}

int32_t TlCharOffsetInLine(TlContext& context, const TlLine& line, int32_t index) {
  return SaturateToInt32(TlLineStart(line) + CaretOffset(context, line, index));
}

TlCode TlLastCharOfLine(const TlLine& line) {
  const auto [first, end] = TlLineChars(line);
  return first < end ? line.paragraph->text[end - 1].code : kTlEndOfText;
}

void TlWalkLineChars(TlContext& context, const TlLine& line, int32_t from, int32_t to, TlHostData host_data) {
  for (TlLineCursor cursor(context, line, TlFindLineInitial(context, line)); !cursor.done(); cursor.Next()) {
    const int32_t position = SaturateToInt32(TlLineStart(line) + cursor.offset());
    // A character counts by where it starts, with `from` included and `to` left out, so adjoining
    // ranges do not report one twice. The initial letter is not reported.
    if (position < from || position >= to) continue;
    context.host.IgnoreDrawHook(line, cursor.index(), position, cursor.advance(), host_data);
  }
}

}  // namespace vrt
