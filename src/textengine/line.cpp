/*
 * Creates, places, realigns, flags and frees the composed lines of text frames. A frame's list
 * owns its lines, while their links give the order, and both are changed together. Geometry
 * arrives in line coordinates and is turned into frame coordinates once, when it is stored. Each
 * change to a line's box or shift also marks the frame's text bounds as unmeasured. The vertical
 * shift stays out of the stored box and is added only when the box is asked for.
 */
#include "textengine/line.h"

#include <algorithm>
#include <iterator>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/line_alignment.h"
#include "textengine/line_cursor.h"
#include "textengine/line_geometry.h"
#include "textengine/paragraph_lines.h"
#include "textengine/selection.h"
#include "textengine/style_lists.h"

namespace vrt {
namespace {

TlLineLayout LayoutInFrame(const TlLineGeometry& geometry, const TlTextFrame& frame) {
  const auto turn = [&](int32_t drop) {
    return TlLineToFramePoint({geometry.x, SaturateToInt32(int64_t{geometry.baseline} + drop)}, frame.direction,
                              frame.width);
  };
  // Ascent and descent are measured across the line, which is x in a vertical frame and y in a
  // horizontal one.
  const auto across = frame.direction.vertical() ? &TlPoint::x : &TlPoint::y;
  const TlPoint start = turn(0);
  return {.x = start.x,
          .baseline = start.y,
          .used_width = geometry.used_width,
          .box = TlRotateRect(geometry.box, frame.direction, frame.width),
          .top = turn(geometry.metrics.ascent).*across,
          .bottom = turn(geometry.metrics.descent).*across,
          .letter_spacing = geometry.letter_spacing,
          .direction = frame.direction};
}

// Whatever moves or resizes a line's box.
void ForgetTextBounds(const TlLine& line) { line.frame->text_bounds_measured = false; }

// The start of a vertical line is a y, held in `baseline`. Line and box move to the same start;
// `top` and `bottom` lie across the line and stay valid.
void MoveLineStart(TlLine& line, int64_t start) {
  ForgetTextBounds(line);
  if (line.direction.vertical()) {
    line.baseline = line.box.y = SaturateToInt32(start);
  } else {
    line.x = line.box.x = SaturateToInt32(start);
  }
}

void JustifyAgain(TlContext& context, TlLine& line, int32_t width) {
  if (TlSpreadSpaces(context, *line.paragraph, TlLineChars(line), width)) TlFlagLine(line, TlObjectFlag::NeedsRedraw);
  ForgetTextBounds(line);
  const bool vertical = line.direction.vertical();
  // The box is longer than the text by half its thickness: a width of 3000 and a thickness of 400
  // give 3200, while `used_width` becomes 3000.
  const int64_t thickness = vertical ? line.box.width : line.box.height;
  (vertical ? line.box.height : line.box.width) = SaturateToInt32(width + thickness / 2);
  line.used_width = width;
}

std::span<const TlRunEntry> LineRuns(const TlLine& line) {
  const auto [first, end] = TlLineChars(line);
  const size_t first_run = TlRunOfChar(*line.paragraph, first);
  // An empty line has `end` equal to `first`; the clamp makes it yield the one run at its first
  // character instead of looking before it.
  const size_t last_run = TlRunOfChar(*line.paragraph, std::max(first, end - 1));
  return std::span(line.paragraph->runs).subspan(first_run, last_run + 1 - first_run);
}

}  // namespace

TlLine& TlNewLine(TlParagraph& paragraph, TlTextFrame& frame, TlLine* previous) {
  TlLine* next = previous ? previous->next : frame.first_line();
  // Without a successor the line goes to the end of the list. The iterator is kept in the line so
  // that TlFreeLine can erase it without a search; list iterators survive other insertions and
  // removals.
  const auto place = frame.lines.emplace(next ? next->place : frame.lines.end());
  TlLine& line = *place;
  line.place = place;
  line.frame = &frame;
  line.paragraph = &paragraph;
  ForgetTextBounds(line);
  if (next) {
    TlLinkBefore(line, *next);
  } else if (previous) {
    TlLinkChainAfter(*previous, line);
  }
  return line;
}

// When the successor heads its frame, its `previous` is null, and TlNewLine then puts the line at
// the top, which is again just before it.
TlLine& TlNewLineBefore(TlParagraph& paragraph, TlTextFrame& frame, TlLine& successor) {
  return TlNewLine(paragraph, frame, successor.previous);
}

void TlFreeLine(TlContext& context, TlLine& line) {
  TlForgetLine(context, line);
  TlParagraph& paragraph = *line.paragraph;
  if (paragraph.first_line == &line) {
    // The next line must be looked up while this one is still linked. The paragraph may go on in a
    // later frame, hence the search across frames.
    TlLine* next = TlNextLineAcross(line);
    paragraph.first_line = next && next->paragraph == &paragraph ? next : nullptr;
  }
  TlAddInvalidRect(*line.frame, TlLineBox(line));
  ForgetTextBounds(line);
  TlUnlinkObject(line);
  // This destroys the line, so nothing may use it afterwards.
  line.frame->lines.erase(line.place);
}

bool TlSetLineFromGeometry(TlLine& line, int32_t first, int32_t end, int32_t number, bool ends_paragraph,
                           const TlLineGeometry& geometry) {
  TlLineLayout layout = LayoutInFrame(geometry, *line.frame);
  layout.number = number;
  layout.ends_paragraph = ends_paragraph;
  // The old shift is copied in so that it does not count as a difference; a changed line then
  // loses it and an unchanged one keeps it.
  layout.vertical_shift = line.vertical_shift;
  // Only the number of characters is compared, not their place. An edit further up that moves a
  // line from [10, 20) to [12, 22) leaves it unchanged if the rest agrees, though the new range is
  // stored.
  const bool changed = layout != line || end - first != line.end - line.first ||
                       geometry.available_width != line.available_width ||
                       geometry.metrics.tallest_style != line.tallest_style;
  if (changed) layout.vertical_shift = 0;

  ForgetTextBounds(line);
  static_cast<TlLineLayout&>(line) = layout;
  line.first = first;
  line.end = end;
  line.available_width = geometry.available_width;
  line.tallest_style = geometry.metrics.tallest_style;
  line.alignment = geometry.aligned_later ? std::optional(geometry.alignment) : std::nullopt;
  return changed;
}

// Starts are set outright, not added to, so a repeated call gives the same place. With a width of
// 5000 and 3000 used, a centred line starts at 1000 and a right-aligned one at 2000. A line
// without a kept alignment is left alone, as is a justified one that ends its paragraph.
void TlRealignLine(TlContext& context, TlLine& line, int32_t width) {
  const int64_t free_width = int64_t{width} - line.used_width;
  if (line.alignment == TlAlignment::Centre) MoveLineStart(line, free_width / 2);
  if (line.alignment == TlAlignment::Right) MoveLineStart(line, free_width);
  if (line.alignment == TlAlignment::Justify && !line.ends_paragraph) JustifyAgain(context, line, width);
}

void TlFlagLine(TlLine& line, TlObjectFlags flags) {
  line.flags.Set(flags);
  if (flags.Has(TlObjectFlag::NeedsRedraw)) TlAddRedrawRect(*line.frame, TlLineBox(line));
}

void TlSetVerticalShift(TlLine& line, int32_t shift) {
  if (line.vertical_shift == shift) return;
  ForgetTextBounds(line);
  line.vertical_shift = shift;
  TlFlagLine(line, TlObjectFlag::NeedsRedraw);
}

// Unlike TlSetVerticalShift, this asks for no redraw.
void TlClearVerticalShift(TlLine& line) {
  ForgetTextBounds(line);
  line.vertical_shift = 0;
}

TlRect TlLineBox(const TlLineLayout& line) { return TlShiftRect(line.box, line.vertical_shift, line.direction); }

TlRect TlLineRangeRect(const TlLine& line, int32_t from, int32_t to) {
  // Resolved in 64 bits, since start plus width can exceed 32. For a line that starts at 100 and
  // uses 500, the range from kTlLineEndX to 250 covers 250 to 600.
  const auto resolve = [&line](int32_t position) -> int64_t {
    if (position == kTlLineStartX) return TlLineStart(line);
    return position == kTlLineEndX ? int64_t{TlLineStart(line)} + line.used_width : position;
  };
  const int64_t low = std::min(resolve(from), resolve(to)), high = std::max(resolve(from), resolve(to));
  const TlRect box = TlLineBox(line);
  return line.direction.vertical() ? TlRectFromEdges(box.x, low, box.right(), high)
                                   : TlRectFromEdges(low, box.y, high, box.bottom());
}

int32_t TlLineStart(const TlLine& line) { return line.direction.vertical() ? line.baseline : line.x; }

int32_t TlLinePosition(const TlLine& line) {
  return TlFrameToLinePoint({line.x, line.baseline}, line.direction, line.frame->width).y;
}

bool TlLineEndsWithBreak(const TlLine& line) {
  // The clamp keeps a line whose end is 0 from reading before the text; the paragraph must hold at
  // least one element.
  const TlTextElement& last = line.paragraph->text[std::max(TlLineChars(line).end - 1, 0)];
  return TlEndsHyphenated(last) || last.code == kTlHyphen;
}

TlStyle TlLineStartStyle(const TlLine& line) {
  return TlStyleOfRun(*line.paragraph, TlFindRun(line.paragraph->runs, line.first));
}

bool TlLineUsesStyle(const TlLine& line, TlStyle style) {
  return std::ranges::count(LineRuns(line), style, &TlRunEntry::value) > 0;
}

void TlCollectLineStyles(const TlLine& line, TlStyleList& styles) {
  for (const TlRunEntry& run : LineRuns(line)) styles.Add(run.value);
}

TlLine* TlPrevLineAcross(const TlLine& line) {
  TlLine* found = line.previous;
  // Frames without lines are passed over, so the neighbour may be several frames away.
  for (TlTextFrame* frame = line.frame->previous; !found && frame; frame = frame->previous) found = frame->last_line();
  return found;
}

TlLine* TlNextLineAcross(const TlLine& line) {
  TlLine* found = line.next;
  for (TlTextFrame* frame = line.frame->next; !found && frame; frame = frame->next) found = frame->first_line();
  return found;
}

TlParagraph* TlLastParagraphWithLine(TlParagraph* paragraph) {
  TlParagraph* last = nullptr;
  for (; paragraph && paragraph->first_line; paragraph = paragraph->next) last = paragraph;
  return last;
}

TlLine* TlLastLineOfStory(TlParagraph* paragraph) {
  const TlParagraph* last = TlLastParagraphWithLine(paragraph);
  return last ? TlLastLineOfParagraph(*last) : nullptr;
}

}  // namespace vrt
