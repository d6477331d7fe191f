/*
 * Works out where a line's text stands once its end is chosen, and how wide its fills, spaces and
 * letters become. Widths come from the break record that the scanner ended at. The shared amounts
 * are written back into the paragraph's elements, while offset, width and letter spacing are
 * returned, so a later walk sees the new widths but must be handed the letter spacing.
 * TlSpreadSpaces needs no scanner and measures its range by walking it.
 */
#include "textengine/line_alignment.h"

#include <algorithm>

#include "base/checked.h"
#include "geometry/rounding.h"
#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/line_cursor.h"
#include "textengine/measuring.h"

namespace vrt {
namespace {

bool Hyphenated(const TlLineScanner& line) { return line.state().kind == TlBreakKind::Hyphenation; }

// An element whose value was adjusted against the next one gets its natural advance back when the line ends there.
int64_t GlyphWidth(const TlLineScanner& line) {
  const TlBreakRecord& end = line.state();
  if (!Hyphenated(line)) return end.glyph_width;
  const TlTextElement& last = line.paragraph().text[end.index - 1];
  if (!last.flags.Has(TlElementFlag::Adjusted)) return end.glyph_width;
  // With a natural advance of 500 and an adjusted value of 480, the line grows by 20.
  return end.glyph_width + TlCharAdvance(line.context(), last.code) - last.value;
}

// The tracking after the last glyph is no part of the text's width.
int32_t TrailingTracking(const TlLineScanner& line) { return Hyphenated(line) ? 0 : line.context().current.tracking; }

int32_t TrailingHang(const TlLineScanner& line) {
  if (!line.mode().hangs_trailing) return 0;
  TlContext& context = line.context();
  if (Hyphenated(line)) return TlTrailingHangWidth(context, context.current.hyphenation.hyphen);
  // Break characters at the end are passed over; the first other character decides, and it hangs
  // if it is punctuation.
  for (int32_t i = line.state().index; i-- > line.first();) {
    const TlCode code = line.paragraph().text[i].code;
    if (!TlIsBreakChar(code)) return TlIsPunctuationChar(code) ? TlTrailingHangWidth(context, code) : 0;
  }
  return 0;
}

// From the line's end backwards, passes `skip` elements of a code and sets the next `count`.
void SetLastValues(const TlLineScanner& line, TlCode code, int32_t skip, int32_t count, int32_t value) {
  for (int32_t i = line.state().index; count > 0 && i-- > line.first();) {
    TlTextElement& element = line.paragraph().text[i];
    // Only matching elements use up the skip: with skip 1 and count 2, the last space keeps its
    // value and the two before it are set.
    if (element.code != code || skip-- > 0) continue;
    element.value = value;
    --count;
  }
}

// With nothing to share among, the whole amount.
double Share(int64_t amount, int64_t count) {
  return static_cast<double>(amount) / static_cast<double>(count == 0 ? 1 : count);
}

struct Spacing {
  int32_t space = 0;
  int32_t letter = 0;
};

Spacing ShareSlack(const TlCurrentStyle& style, const TlBreakRecord& end, int64_t slack, int64_t letter_gaps) {
  const int32_t space = TlRoundHalfUp(Share(slack, end.spaces));
  // Without spaces, or when the glyphs alone are too wide, the letters take the whole amount and
  // their limits are not applied.
  if (end.spaces == 0 || space < 0) return {0, RoundToInt32(Share(slack, letter_gaps))};
  const bool too_wide = space > style.max_space_width;
  if (!too_wide && space >= style.min_space_width) return {space, 0};

  // TlLineCursor gives the letter before a space no letter spacing, so a space takes one gap away.
  const int64_t gaps = letter_gaps - end.spaces;
  const int32_t wanted = too_wide ? TlRoundHalfUp(Share(slack - end.committed.max, gaps))
                                  : RoundToInt32(Share(slack - end.committed.min, gaps));
  const int32_t letter = std::min(std::max(wanted, style.min_letter_spacing), style.max_letter_spacing);
  if (letter == wanted) return {too_wide ? style.max_space_width : style.min_space_width, letter};
  return {TlRoundHalfUp(Share(slack - letter * gaps, end.spaces)), letter};
}

}  // namespace

TlAlignedLine TlAlignLine(const TlLineScanner& line, TlAlignment alignment) {
  const TlBreakRecord& end = line.state();
  TlAlignedLine aligned{.used_width = GlyphWidth(line) + end.committed.normal};
  if (end.fills > 0) {
    SetLastValues(line, kTlFill, 0, end.fills, TlRoundHalfUp(Share(line.limit() - aligned.used_width, end.fills)));
    aligned.used_width = line.limit();
  }
  const int64_t free_width = line.limit() - aligned.used_width + TrailingTracking(line);
  if (alignment == TlAlignment::Centre) aligned.offset = TlRoundHalfUp(Share(free_width, 2));
  if (alignment == TlAlignment::Right) aligned.offset = free_width + TrailingHang(line);
  return aligned;
}

TlAlignedLine TlJustifyLine(const TlLineScanner& line) {
  const TlBreakRecord& end = line.state();
  const int64_t width = line.limit() + TrailingHang(line);
  const int64_t slack = width - GlyphWidth(line) + TrailingTracking(line);
  // Letter spacing stays behind the last glyph if the line ends hyphenated; otherwise 10 glyphs
  // have 9 gaps. The line must hold a character, as the element before its end is read.
  const int64_t letter_gaps = end.glyphs - (TlEndsHyphenated(line.paragraph().text[end.index - 1]) ? 0 : 1);
  const Spacing spacing = ShareSlack(line.context().current, end, slack, letter_gaps);
  SetLastValues(line, kTlSpace, end.trailing_spaces, end.spaces, spacing.space);
  return {.used_width = width, .letter_spacing = spacing.letter};
}

bool TlSpreadSpaces(TlContext& context, TlParagraph& paragraph, TlTextRange range, int32_t width) {
  int64_t slack = width;
  int32_t spaces = 0, inner_spaces = 0;
  for (TlLineCursor cursor(context, paragraph, range, 0); !cursor.done(); cursor.Next()) {
    if (cursor.element().code == kTlSpace) {
      ++spaces;
    } else {
      slack -= cursor.advance();
      // Spaces behind the last graphic character stay out of the count: of the three in "a b c "
      // two are set.
      if (TlIsGraphicChar(cursor.element().code)) inner_spaces = spaces;
    }
  }
  if (inner_spaces == 0) return false;

  const int32_t value = SaturateToInt32(slack / inner_spaces);
  bool changed = false;
  // Needs no test for the range's end, because the first walk has counted this many spaces from
  // the same start.
  for (int32_t i = range.start; inner_spaces > 0; ++i) {
    TlTextElement& element = paragraph.text[i];
    if (element.code != kTlSpace) continue;
    changed |= element.value != value;
    element.value = value;
    --inner_spaces;
  }
  return changed;
}

}  // namespace vrt
