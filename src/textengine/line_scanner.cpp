/*
 * Adds up the widths of a line one character at a time and copies the running sums at the places
 * where the line may end. ScanLine calls Step until a character ends the line or no longer fits; a
 * caller can then Rewind to a record and Step through a word again, or settle on one with EndAt.
 * Spaces wait in `pending` until something follows them, so those at the end of a line stay out of
 * its width. Styles are selected in the shared context, so selecting another between two steps
 * would spoil the sums.
 */
#include "textengine/line_scanner.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/checked.h"
#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/line_cursor.h"
#include "textengine/measuring.h"
#include "textengine/run_groups.h"

namespace vrt {
namespace {

constexpr size_t kMaxBreakRecords = 99;

// The width is tested between words. A word that has been over the limit for this many characters is not followed to
// its end, or every line of a very long one would scan all the rest of it.
constexpr int32_t kMaxOverhang = 32;

bool EndsLine(TlCode code) {
  return code == kTlLineFeed || code == kTlFrameBreak || (code >= kTlEndLineCentred && code <= kTlEndLineJustified);
}

// The text between a tab and whatever ends it.
struct TabbedText {
  // How much of the text goes in front of the stop. For a width of 300 that is 300 at an End stop
  // and 150 at a Centre one; at a Decimal one it is the part before the decimal character, or all
  // 300 without one.
  int64_t PartBeforeStop(TlTabKind kind) const {
    switch (kind) {
      case TlTabKind::End: return width;
      case TlTabKind::Centre: return width / 2;
      case TlTabKind::Decimal: return width_before_decimal.value_or(width);
      default: return 0;
    }
  }

  int64_t width = 0;
  std::optional<int64_t> width_before_decimal;
};

// Glyphs already carry their widths, but a space gets its value when the scan reaches it, so here
// it is taken from the current style.
TabbedText MeasureTabbedText(TlContext& context, std::span<const TlTextElement> text) {
  const TlCurrentStyle& current = context.current;
  const TlCode decimal = context.host.TlDecimalTabChar(current.style);
  TabbedText tabbed;
  for (const TlTextElement& element : text) {
    const TlCode code = element.code;
    if (code == kTlTab || code == kTlFill || code == kTlEndOfText || EndsLine(code)) break;
    if (code == decimal && !tabbed.width_before_decimal) tabbed.width_before_decimal = tabbed.width;
    tabbed.width += code == kTlSpace   ? current.space_width
                    : code == kTlField ? TlFieldWidth(current.width_factor, element.value)
                                       : element.value;
  }
  return tabbed;
}

}  // namespace

// Values above the baseline are negative, so a positive shift raises both: -800 and 200 with a
// shift of 100 become -900 and 100.
TlLineMetrics TlCurrentStyleMetrics(const TlContext& context) {
  const TlCurrentStyle& current = context.current;
  return {.left_extent = current.left_extent,
          .ascent = SaturateToInt32(int64_t{current.ascent} - current.baseline_shift),
          .descent = SaturateToInt32(int64_t{current.descent} - current.baseline_shift),
          .line_height = current.line_height,
          .tallest_style = current.style};
}

TlLineScanner::TlLineScanner(TlContext& context, TlParagraph& paragraph, int32_t first, int32_t start, int64_t origin,
                             int64_t limit, TlParagraphMode mode)
    : context_(context), paragraph_(paragraph), first_(first), origin_(origin), limit_(limit), mode_(mode) {
  state_.index = start;
  // Unless the opening run is grouped, its style is not recorded, and its metrics must come in
  // through the argument of LineMetrics.
  SelectRun(TlRunOfChar(paragraph, first));
  if (grouped_) RecordStyle();
}

void TlLineScanner::ScanLine() {
  for (int32_t overhang = 0; Step();) {
    // Counts the characters in a row that leave the line too long even with its narrowest spaces;
    // a space starts the count again. The 33rd ends the scan with a record inside the word.
    overhang = !after_space_ && state_.min_width() > limit_ ? overhang + 1 : 0;
    if (overhang > kMaxOverhang) return TlSaveBreak(TlBreakKind::Word);
  }
}

void TlLineScanner::Rewind(size_t record) {
  records_.resize(record + 1);
  EndAt(records_.back());
  // The next glyph has to open a word again; a Word record that it saves at the same index is
  // dropped as a duplicate. The group's end is cleared because it may lie in the text just
  // forgotten.
  after_space_ = true;
  group_base_end_ = 0;
}

bool TlLineScanner::Step() {
  TlTextElement& element = paragraph_.text[state_.index];
  if (element.code != kTlEndOfText && state_.index >= TlRunEnd(paragraph_, run_)) EnterNextRun();
  element.flags.Clear(TlElementFlags(TlElementFlag::SoftBreak) | TlElementFlag::DictionaryBreak |
                      TlElementFlag::EndsLine);
  if (EndsLine(element.code)) {
    TakeLineEnd(element);
    return false;
  }
  switch (element.code) {
    case kTlEndOfText: TlSaveBreak(TlBreakKind::ParagraphEnd); return false;
    case kTlTab: return TakeTab(element);
    case kTlSpace: TakeSpace(element); return true;
    case kTlAnchor:
      element.value = 0;
      ++state_.index;
      return true;
    default: return TakeGlyph(element);
  }
}

void TlLineScanner::TlSaveBreak(TlBreakKind kind) {
  TlBreakRecord record = state_;
  record.kind = kind;
  // The hyphen's width goes into the record but not into the running sums, as the scan goes on
  // without the hyphen.
  if (kind == TlBreakKind::Hyphenation) record.glyph_width += context_.current.hyphen_width;
  AppendRecord(record);
}

void TlLineScanner::AppendRecord(const TlBreakRecord& record) {
  // A word that is scanned again meets its own first record.
  if (!records_.empty() && records_.back().index == record.index && records_.back().kind == record.kind) return;
  // Dropping the oldest record moves the others down by one, so a record number kept from before
  // no longer fits.
  if (records_.size() == kMaxBreakRecords) records_.erase(records_.begin());
  records_.push_back(record);
}

// Styles that begin behind the last character must not affect the line: with index 12, one
// recorded at 12 goes and one at 11 stays. Step records it again if the scan goes on.
void TlLineScanner::EndAt(const TlBreakRecord& record) {
  state_ = record;
  const int32_t last = std::max(first_, state_.index - 1);
  while (!styles_.empty() && styles_.back().position > last) styles_.pop_back();
  SelectRun(TlRunOfChar(paragraph_, last));
}

TlLineMetrics TlLineScanner::LineMetrics(TlLineMetrics metrics) const {
  for (const auto& [position, style] : styles_) {
    metrics.left_extent = std::min(metrics.left_extent, style.left_extent);
    metrics.ascent = std::min(metrics.ascent, style.ascent);
    metrics.descent = std::max(metrics.descent, style.descent);
    if (style.line_height > metrics.line_height) {
      metrics.line_height = style.line_height;
      metrics.tallest_style = style.tallest_style;
    }
  }
  return metrics;
}

void TlLineScanner::SelectRun(size_t run) {
  run_ = run;
  grouped_ = TlIsGroupedRun(context_, paragraph_, run);
  TlSelectStyle(context_, TlStyleOfRun(paragraph_, run));
}

void TlLineScanner::EnterNextRun() {
  SelectRun(TlRunOfChar(paragraph_, state_.index));
  RecordStyle();
  if (state_.index == first_ + 1) mode_ = TlParagraphMode(context_.current.alignment);
}

void TlLineScanner::RecordStyle() {
  TlLineMetrics metrics = TlCurrentStyleMetrics(context_);
  // The ascent of a grouped run builds on that of the run after it, which must exist: -800 with a
  // group size of 400 and an offset of 50 gives -1250.
  if (grouped_) {
    const TlStyle style = context_.current.style;
    TlSelectStyle(context_, TlStyleOfRun(paragraph_, run_ + 1));
    const int64_t base_ascent = TlCurrentStyleMetrics(context_).ascent;
    TlSelectStyle(context_, style);
    metrics.ascent =
        SaturateToInt32(base_ascent - TlGroupFontSize(context_, paragraph_, run_) - context_.host.TlGroupOffset(style));
  }
  styles_.push_back({state_.index, metrics});
}

bool TlLineScanner::MayBreakIdeographs() const {
  if (records_.empty()) return true;
  const int32_t index = state_.index;
  // A word scanned again must find the same break. Past this test there is a character before
  // `index` to look at.
  if (index == records_.back().index) return true;
  return index >= group_base_end_ && !TlMayNotStartLine(paragraph_.text[index].code) &&
         !TlMayNotEndLine(paragraph_.text[index - 1].code);
}

bool TlLineScanner::StartWord(bool count_pending_spaces) {
  if (after_space_) {
    // Saved before the pending spaces are committed, so a line that ends here leaves them out of
    // its width.
    TlSaveBreak(TlBreakKind::Word);
    // With 950 used, 60 pending and a limit of 1000, a glyph is refused, while a fill or a hyphen
    // is still taken.
    if (state_.min_width() + (count_pending_spaces ? state_.pending.min : 0) > limit_) return false;
  }
  state_.committed.min += state_.pending.min;
  state_.committed.normal += state_.pending.normal;
  state_.committed.max += state_.pending.max;
  state_.spaces += std::exchange(state_.trailing_spaces, 0);
  state_.pending = {};
  after_space_ = false;
  return true;
}

bool TlLineScanner::TakeGlyph(TlTextElement& element) {
  const TlCode code = element.code;
  const bool is_spacing = TlIsValueChar(code) || code == kTlFill || (code >= kTlFigureSpace && code <= kTlEmSpace);
  // In an ideographic style a word can begin at any ordinary glyph, so this replaces what the last
  // space or glyph set.
  if (!is_spacing && code != kTlHyphen && context_.current.kind == kTlIdeographicStyleKind) {
    after_space_ = MayBreakIdeographs();
  }
  if (!StartWord(code != kTlFill && code != kTlHyphen)) return false;

  ++state_.index;
  if (grouped_) {
    group_base_end_ = TlGroupBase(context_, paragraph_, run_).end;
  } else if (code == kTlFill) {
    element.value = 0;
    ++state_.fills;
  } else if (code == kTlField) {
    state_.glyph_width += TlFieldWidth(context_.current.font_size, element.value);
    min_x_ = std::min(min_x_, state_.glyph_width);
  } else {
    state_.glyph_width += element.value;
    if (!is_spacing) ++state_.glyphs;
    if (code == kTlHyphen) TlSaveBreak(TlBreakKind::AfterHyphen);
  }
  return true;
}

void TlLineScanner::TakeSpace(TlTextElement& element) {
  const TlCurrentStyle& current = context_.current;
  element.value = current.space_width;
  ++state_.index;
  if (grouped_) return;
  after_space_ = true;
  state_.pending.min += current.min_space_width;
  state_.pending.normal += current.space_width;
  state_.pending.max += current.max_space_width;
  ++state_.trailing_spaces;
}

bool TlLineScanner::TakeTab(TlTextElement& element) {
  TlSaveBreak(TlBreakKind::Word);
  element.value = 0;
  const int64_t width = state_.width() + state_.pending.normal;
  const int64_t x = origin_ + width;
  const TlTabStop stop = context_.host.HostStyleNextTab(context_.current.style, SaturateToInt32(x));
  const TabbedText text = MeasureTabbedText(context_, paragraph_.characters().subspan(state_.index + 1));
  // An End stop at 3000 with x at 1200 and 500 of text gives 1300, so the text ends at 3000. Text
  // too long for the gap leaves the tab no width.
  element.value = SaturateToInt32(std::max<int64_t>(stop.position - x - text.PartBeforeStop(stop.kind), 0));
  // The line ends before a tab whose text does not fit. At width 0 the tab is taken anyway, or the
  // next line would meet it again.
  if (width > 0 && x + element.value + text.width > limit_) return false;

  // Justification must not move the stop, so the spaces before it count as glyphs from here on.
  state_.glyph_width = width + element.value;
  state_.committed = state_.pending = {};
  state_.spaces = state_.trailing_spaces = 0;
  after_space_ = true;
  ++state_.index;
  return true;
}

void TlLineScanner::TakeLineEnd(TlTextElement& element) {
  element.value = 0;
  ++state_.index;
  if (element.code == kTlFrameBreak) return TlSaveBreak(TlBreakKind::FrameBreak);
  const bool ends_text = element.code != kTlLineFeed && paragraph_.text[state_.index].code == kTlEndOfText;
  TlSaveBreak(ends_text ? TlBreakKind::ParagraphEnd : TlBreakKind::LineFeed);
}

}  // namespace vrt
