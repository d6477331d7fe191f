/*
 * Composes one line, from the state that the earlier lines left to the state for the next. The
 * first style is selected, then the initial letter and the indents fix the room; after that the
 * text is scanned, its end chosen, the line aligned and its box measured. The order matters, since
 * each step reads what earlier ones left in the context, the scanner or the line's geometry. The
 * start state is only read; its successor begins as a copy of it and is changed on the way.
 */
#include "textengine/line_composer.h"

#include <algorithm>

#include "base/checked.h"
#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/line_alignment.h"
#include "textengine/line_breaks.h"
#include "textengine/line_cursor.h"
#include "textengine/line_scanner.h"
#include "textengine/measuring.h"
#include "textengine/run_groups.h"

namespace vrt {
namespace {

class LineComposer {
 public:
  LineComposer(TlContext& context, TlParagraph& paragraph, const TlLineStartState& start, const TlLineGeometry& room)
      : context_(context), paragraph_(paragraph), start_(start), line_{.geometry = room, .next = start} {}

  TlComposedLine Compose() {
    TlSelectStyle(context_, TlStyleOfRun(paragraph_, TlRunOfChar(paragraph_, start_.first)));
    const TlCurrentStyle& style = context_.current;
    const TlParagraphMode mode(style.alignment);
    // The limit must be above the number of hyphenated lines directly before: a limit of 2 lets
    // this line hyphenate after one such line, but not after two.
    const bool may_hyphenate = context_.host.TlHyphenateHook(style.style) &&
                               context_.host.TlHyphenLineLimit(style.style) > start_.hyphenated_lines;
    // Comes before the indents, because InitialIndent reads the box that is stored here.
    const int32_t text_start = start_.first == 0 ? PlaceInitial(mode) : start_.first;
    // Counted from the room's x. An available width of 5000 with a right indent of 200 and an
    // indent of 300 leaves a limit of 4500.
    const int64_t indent = InitialIndent() + FirstLineIndent(mode) + AnchorIndent() - LeadingHang(mode);
    const int64_t width = int64_t{geometry_.available_width} - style.right_indent;
    const int32_t limit = SaturateToInt32(width - indent);

    // Done before the early return, so that a line left empty is also counted and hands on its
    // frame and baseline.
    ++line_.next.number;
    line_.next.previous_frame = context_.current_frame;
    line_.next.previous_baseline = geometry_.baseline;
    if (limit <= 0) {
      LeaveEmpty(mode);
      // The initial letter and the first-line indent end after some lines, so they do not stall
      // the text. With width 1000, an anchor indent of 200 and an initial of 900 the limit is
      // -100, yet the line is not stalled, as 800 remain without the initial.
      line_.stalled = width - AnchorIndent() <= 0;
      return line_;
    }

    TlLineScanner scanner(context_, paragraph_, start_.first, text_start, geometry_.x + indent, limit, mode);
    scanner.ScanLine();
    TlChooseLineEnd(scanner, Justifies(scanner.mode().alignment), may_hyphenate);
    // Align moves x and sets the used width and letter spacing. MeasureBox and Finish build on
    // these, and Finish widens the box that MeasureBox sets, so the three keep this order.
    Align(scanner, indent);
    MeasureBox(scanner);
    Finish(scanner.state(), text_start);
    return line_;
  }

 private:
  // Returns where the text goes on behind the initial letter.
  int32_t PlaceInitial(TlParagraphMode mode) {
    TlTextElement& element = paragraph_.text[0];
    std::optional<TlInlineGlyph> glyph;
    if (mode.starts_at_margin && TlIsGraphicChar(element.code)) {
      glyph = context_.host.HostInlineGlyphBox(context_.current.style, geometry_.x, geometry_.baseline,
                                               paragraph_.characters());
    }
    // TlFindLineInitial looks for this flag when the finished line is measured.
    element.flags.Set(TlElementFlag::Initial, glyph.has_value());
    line_.next.initial = glyph ? std::optional(glyph->box) : std::nullopt;
    if (!glyph) return 0;
    // A hidden mark in front of the letter is passed along with it, but never beyond the end of
    // the text.
    return std::min(element.code == kTlHiddenMark ? 2 : 1, paragraph_.length());
  }

  // A second room on the same baseline is not at the paragraph's margin.
  bool OnNewBaseline() const { return geometry_.baseline != start_.previous_baseline; }

  int64_t InitialIndent() {
    std::optional<TlRect>& initial = line_.next.initial;
    // The box is dropped for good in another frame or below its bottom, as the next line inherits
    // what is stored here. With a bottom of 3000, a line at 2400 still stands beside it and one at
    // 3600 does not.
    if (initial && start_.first != 0 &&
        (start_.previous_frame != context_.current_frame || geometry_.baseline > initial->bottom())) {
      initial.reset();
    }
    return initial && OnNewBaseline() ? initial->right() - geometry_.x : 0;
  }

  int32_t FirstLineIndent(TlParagraphMode mode) const {
    const TlCurrentStyle& style = context_.current;
    return mode.starts_at_margin && start_.number < style.first_line_count ? style.first_line_indent : 0;
  }

  int64_t AnchorIndent() const {
    // An anchor at 1500 indents a room at 1000 by 500; one to the left of the room gives 0, not a
    // negative indent.
    return start_.anchor_x && OnNewBaseline() ? std::max<int64_t>(int64_t{*start_.anchor_x} - geometry_.x, 0) : 0;
  }

  int32_t LeadingHang(TlParagraphMode mode) const {
    const TlCode code = paragraph_.text[start_.first].code;
    const bool hangs = mode.starts_at_margin && mode.hangs_leading && TlIsPunctuationChar(code);
    return hangs ? TlLeadingHangWidth(context_, code) : 0;
  }

  bool Justifies(TlAlignment alignment) const {
    // A line that is aligned later or has no bound offers no width to fill.
    return alignment == TlAlignment::Justify && !geometry_.aligned_later &&
           geometry_.available_width < kTlUnboundedWidth;
  }

  TlRect BoxBetween(int64_t left, int64_t right) const {
    const int64_t baseline = geometry_.baseline;
    // With a baseline of 1000, an ascent of -800 and a descent of 200, the box reaches from 200 to
    // 1200.
    return TlRectFromEdges(left, baseline + geometry_.metrics.ascent, right, baseline + geometry_.metrics.descent);
  }

  void LeaveEmpty(TlParagraphMode mode) {
    geometry_.alignment = mode.alignment;
    geometry_.used_width = geometry_.available_width;
    geometry_.box = BoxBetween(geometry_.x, geometry_.x);
  }

  void Align(const TlLineScanner& scanner, int64_t indent) {
    const TlBreakRecord& end = scanner.state();
    const bool empty = end.index == start_.first;
    const TlCode last = empty ? kTlEndOfText : paragraph_.text[end.index - 1].code;
    const bool own_alignment = last >= kTlEndLineCentred && last <= kTlEndLineJustified;
    // The distance from the first of these codes is used as the TlAlignment value, so both lists
    // must keep the same order.
    geometry_.alignment = own_alignment ? static_cast<TlAlignment>(last - kTlEndLineCentred) : scanner.mode().alignment;

    // A paragraph's last line is not stretched unless its mode or its own end character asks for
    // it, or it is too wide and has to be squeezed.
    const bool stretches = end.kind != TlBreakKind::ParagraphEnd || own_alignment ||
                           scanner.mode().justifies_last_line || end.width() > scanner.limit();
    const TlAlignedLine aligned =
        Justifies(geometry_.alignment) && stretches && !empty
            ? TlJustifyLine(scanner)
            : TlAlignLine(scanner, geometry_.aligned_later ? TlAlignment::Left : geometry_.alignment);
    geometry_.x = SaturateToInt32(geometry_.x + indent + aligned.offset);
    geometry_.used_width = SaturateToInt32(aligned.used_width);
    geometry_.letter_spacing = aligned.letter_spacing;
  }

  // The box reaches from the left ink extent of the first character to the right one of the last.
  void MeasureBox(const TlLineScanner& scanner) {
    geometry_.metrics = scanner.LineMetrics(geometry_.metrics);
    const int32_t end = scanner.state().index;
    int64_t right = int64_t{geometry_.x} + geometry_.used_width + context_.current.right_extent;
    // The right extent counts from the start of the last character, so that character's advance is
    // taken off: a text end of 5000, an advance of 500 and an extent of 620 put the edge at 5120.
    if (end > start_.first && paragraph_.text[end - 1].code >= kTlSpace) right -= paragraph_.text[end - 1].value;
    geometry_.box = BoxBetween(geometry_.x + scanner.min_x() + geometry_.metrics.left_extent, right);
    if (start_.first == 0 && line_.next.initial) geometry_.box = TlEnclosingRect(geometry_.box, *line_.next.initial);
  }

  void Finish(const TlBreakRecord& end, int32_t text_start) {
    line_.kind = end.kind;
    line_.next.first = end.index;
    // Any other kind of end sets the count of successive hyphenated lines back to 0.
    line_.next.hyphenated_lines = end.kind == TlBreakKind::Hyphenation ? start_.hyphenated_lines + 1 : 0;
    if (end.index > start_.first) paragraph_.text[end.index - 1].flags.Set(TlElementFlag::EndsLine);

    bool anchored = false;
    // Starts behind the initial letter, since x already lies beside it, and uses the values and
    // letter spacing that Align has set.
    TlLineCursor cursor(context_, paragraph_, {text_start, end.index}, geometry_.letter_spacing);
    for (; !cursor.done(); cursor.Next()) {
      const int64_t x = geometry_.x + cursor.offset();
      // A grouped run takes no room, so the offset at its first character is where the group is
      // attached. One call there covers the whole run.
      if (cursor.grouped() && cursor.index() == paragraph_.runs[cursor.run()].position) WidenForGroup(cursor.run(), x);
      if (cursor.element().code == kTlAnchor && !anchored) {
        anchored = true;
        line_.next.anchor_x = SaturateToInt32(start_.anchor_x.value_or(0) + x);
      }
    }
  }

  void WidenForGroup(size_t run, int64_t base_x) {
    const TlGroupPlacement group = TlPlaceGroupGlyphs(context_, paragraph_, run, geometry_.letter_spacing);
    const int64_t left = base_x + group.box_start;
    geometry_.box = TlEnclosingRect(geometry_.box, BoxBetween(left, left + group.box_width));
  }

  TlContext& context_;
  TlParagraph& paragraph_;
  const TlLineStartState& start_;
  TlComposedLine line_;
  // Refers to this object's own line_, which must be declared before it. A copy of the composer
  // would still write to the first one's line.
  TlLineGeometry& geometry_ = line_.geometry;
};

}  // namespace

void TlComposedLine::MoveTo(int32_t baseline) {
  const int32_t distance = SaturateToInt32(int64_t{baseline} - geometry.baseline);
  geometry.baseline = next.previous_baseline = baseline;
  geometry.box = TlShiftRect(geometry.box, distance, kTlHorizontal);
  // The initial moves with the paragraph's first line; later lines only stand beside it and leave
  // it in place.
  if (next.initial && next.number == 1) next.initial = TlShiftRect(*next.initial, distance, kTlHorizontal);
}

TlComposedLine TlComposeLine(TlContext& context, TlParagraph& paragraph, const TlLineStartState& start,
                             const TlLineGeometry& room) {
  return LineComposer(context, paragraph, start, room).Compose();
}

}  // namespace vrt
