/*
 * Turns laid out lines into glyph runs for the host. Each drawing call picks its lines and gives
 * them to DrawLines, which has a LinePainter walk each line with a cursor. The painter gathers
 * glyphs of one style in a buffer and hands them over when the style changes, the buffer is full
 * or the line ends. Positions along the line are kept in a 64-bit pen and narrowed to 32 bits,
 * with saturation, on output. All lines of one call draw on the same allowance of leader glyphs.
 */
#include "textengine/frame_drawing.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <list>
#include <ranges>

#include "base/checked.h"
#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/line_cursor.h"
#include "textengine/measuring.h"
#include "textengine/run_groups.h"

namespace vrt {
namespace {

// For one drawing call. A tab can be billions of units wide; leaders beyond this number are left blank.
constexpr int64_t kMaxLeaderGlyphs = 50'000;

// Puts the start of the style's line `rise` above the line's own.
void PlaceRunStyle(TlRunStyle& run_style, const TlLine& line, int64_t rise) {
  // With a baseline of 1000, a vertical shift of 50 and a rise of 200, the drop is -150 and the
  // run's baseline becomes 850. In a vertical line the same drop moves x by 150 to the right.
  const bool vertical = line.direction.vertical();
  const int64_t drop = line.vertical_shift - rise;
  run_style.x = SaturateToInt32(line.x - (vertical ? drop : 0));
  run_style.baseline = SaturateToInt32(line.baseline + (vertical ? 0 : drop));
}

// What fills a gap: a blank `lead`, then `count` glyphs that are `advance` apart. What remains
// after them is left to the caller.
struct Leaders {
  int64_t lead = 0;  // before the first one
  int64_t advance = 0;
  int64_t count = 0;
};

// `advance` must be above 0. Take a start of 250, a span of 430 and an advance of 100. Grid leads
// with 50 to reach 300 and fits 3 leaders. AtStart fits 4 and leaves 30 at the end, while the
// default case puts those 30 in front so that the last leader ends at the stop.
Leaders TlLeaderGaps(const TlTabStop& stop, int64_t start, int64_t span, int64_t advance) {
  // Distance to the next multiple of `advance`. The remainder of a negative number is negative or
  // 0 in C++, hence the addition and the second remainder.
  const auto past_grid = [advance](int64_t position) { return (position % advance + advance) % advance; };
  int64_t lead = 0;
  switch (stop.leader_alignment) {
    case TlLeaderAlignment::Grid: lead = past_grid(-start); break;
    case TlLeaderAlignment::StaggeredGrid: lead = past_grid(-start) + (stop.half_glyph_move ? advance / 2 : 0); break;
    case TlLeaderAlignment::AtStart: break;
    case TlLeaderAlignment::Stretched:
      // Spreads the remainder over the glyphs: 430 with an advance of 100 gives 4 glyphs of 107,
      // and 2 units stay over. The test also keeps the divisor at 1 or more.
      if (advance < span) advance += span % advance / (span / advance);
      break;
    default: lead = span % advance;
  }
  // No leader fits, so the lead takes the whole gap.
  if (advance > span || lead > span) return {span, advance, 0};
  return {lead, advance, (span - lead) / advance};
}

// The host can draw other frames while it is given a run, so nothing is kept in the context across that call.
class LinePainter {
 public:
  LinePainter(TlContext& context, const TlLine& line, TlHostData draw_argument, int64_t& leaders_left)
      : context_(context),
        line_(line),
        draw_argument_(draw_argument),
        leaders_left_(leaders_left),
        object_pending_(line.number == 0) {}

  void Paint() {
    const std::optional<TlLineInitial> initial = TlFindLineInitial(context_, line_);
    if (initial) TlDrawInitial(*initial);
    TlLineCursor cursor(context_, line_, initial);
    while (!cursor.done() && cursor.style()) PaintStyleRun(cursor);
    // The hyphen joins the last run, so it must be added before that run is flushed. A line
    // without a style has no font to draw it in.
    if (run_style_.style && TlLineAddsHyphen(line_)) AddHyphen();
    TlFlushGlyphRun();
  }

 private:
  void PaintStyleRun(TlLineCursor& cursor) {
    TlSetRunStyle(cursor.style(), cursor.offset());
    const size_t run = cursor.run();
    // Must follow TlSetRunStyle, whose size, width and position StartGroup overrides. Within a
    // group the placement gives all the advances, and tabs get no leaders.
    const std::optional<TlGroupPlacement> group = cursor.grouped() ? std::optional(StartGroup(run)) : std::nullopt;
    for (; !cursor.done() && cursor.run() == run; cursor.Next()) {
      const TlTextElement& element = cursor.element();
      if (group) {
        Add(element.code, group->Advance(element.value));
      } else if (element.code == kTlTab || element.code == kTlFill) {
        TlDrawLeader(element);
      } else {
        Add(element.code, cursor.advance());
      }
    }
  }

  void TlSetRunStyle(TlStyle style, int64_t pen) {
    // The glyphs still in the buffer belong to the old style and start, so they go out before
    // either changes.
    TlFlushGlyphRun();
    run_start_ = pen_ = pen;
    TlSelectStyle(context_, style);
    run_style_ = {.font_data = context_.current.font_data, .style = style, .direction = line_.direction};
    TlSetFieldRunStyle(context_, line_, 0, run_style_);
  }

  TlGroupPlacement StartGroup(size_t run) {
    const TlGroupPlacement group = TlPlaceGroupGlyphs(context_, *line_.paragraph, run, line_.letter_spacing);
    run_style_.size = group.size;
    run_style_.width_factor = group.width_factor;
    PlaceRunStyle(run_style_, line_, int64_t{context_.current.baseline_shift} + group.rise);
    // The buffer is empty at this point, so the start of the run can move along with the pen.
    run_start_ = pen_ += group.start;
    return group;
  }

  void TlDrawInitial(const TlLineInitial& initial) {
    const TlInlineGlyph& glyph = initial.glyph;
    // The pen starts left of the line's own start: a box 900 wide with an offset of 20 puts it at
    // -920. In a vertical line it is above the start.
    TlSetRunStyle(TlStyleOfRun(*line_.paragraph, 0), -int64_t{glyph.box.width} - glyph.x_offset);
    run_style_.font_data = glyph.font_data;
    run_style_.size = glyph.size;
    run_style_.width_factor = glyph.width_factor;
    PlaceRunStyle(run_style_, line_, int64_t{context_.current.baseline_shift} - glyph.y_offset);
    // Filled in directly because the glyph brings an advance for both axes, while Element sets
    // just the one along the line.
    buffer_[count_++] = {line_.paragraph->text[initial.end - 1].code, glyph.x_advance, glyph.y_advance};
    TlFlushGlyphRun();
  }

  void TlDrawLeader(const TlTextElement& element) {
    TlHost& host = context_.host;
    const int64_t start = TlLineStart(line_) + pen_, end_pen = pen_ + element.value;
    const TlTabStop stop = element.code == kTlTab ? host.HostStyleNextTab(run_style_.style, SaturateToInt32(start))
                                                  : host.HostStyleFirstTab(run_style_.style);
    // Only a code above the space counts as a leader, and a tab of negative width gets none. An
    // advance of 0 also ends here, before TlLeaderGaps would divide by it.
    const int32_t advance = stop.leader > kTlSpace && element.value >= 0 ? NaturalAdvance(stop.leader) : 0;
    if (advance <= 0) return Add(element.code, element.value);
    const Leaders leaders = TlLeaderGaps(stop, start, element.value, advance);
    // A gap that needs more than what is left stays blank as a whole and uses up nothing, so a
    // shorter one later can still be filled.
    if (leaders.count > leaders_left_) return Add(element.code, element.value);

    leaders_left_ -= leaders.count;
    // The tab stays in the run without width, and moves and leaders make up its space. For a lead
    // of 50 and 3 leaders of 100 in a gap of 430, the last move is 80, so the following text
    // starts where the layout put it.
    Add(kTlTab, 0);
    if (leaders.lead != 0) Add(kTlMove, leaders.lead);
    for (int64_t i = 0; i < leaders.count; ++i) Add(stop.leader, leaders.advance);
    if (pen_ != end_pen) Add(kTlMove, end_pen - pen_);
  }

  void AddHyphen() {
    const TlTextElement& last = line_.paragraph->text[TlLineChars(line_).end - 1];
    // Nothing but a hidden mark would stand before the hyphen, so neither is drawn.
    if (line_.number == 0 && count_ == 1 && last.code == kTlHiddenMark) {
      count_ = 0;
      return;
    }
    // An adjusted advance would leave a gap before the hyphen, or pull it in, so the last glyph
    // gets its natural advance again plus the letter spacing.
    if (count_ > 0 && last.flags.Has(TlElementFlag::Adjusted)) {
      buffer_[count_ - 1] = Element(last.code, int64_t{NaturalAdvance(last.code)} + line_.letter_spacing);
    }
    TlSelectStyle(context_, run_style_.style);
    // Add flushes only when another glyph comes, so the buffer can be full here; the extra slot
    // takes the hyphen.
    buffer_[count_++] = Element(context_.current.hyphenation.hyphen, 0);
  }

  int32_t NaturalAdvance(TlCode code) {
    TlSelectStyle(context_, run_style_.style);
    return TlCharAdvance(context_, code);
  }

  TlGlyphRunElement Element(TlCode code, int64_t advance) const {
    TlGlyphRunElement element{TlGetDrawCode(code)};
    (line_.direction.vertical() ? element.y_advance : element.x_advance) = SaturateToInt32(advance);
    return element;
  }

  void Add(TlCode code, int64_t advance) {
    if (count_ == kTlGlyphRunLength) TlFlushGlyphRun();
    buffer_[count_++] = Element(code, advance);
    pen_ += advance;
  }

  void TlFlushGlyphRun() {
    if (count_ == 0) return;
    TlPoint origin{run_style_.x, run_style_.baseline};
    int32_t& along = line_.direction.vertical() ? origin.y : origin.x;
    // The run's style holds the place of the line's start, and `run_start_` leads from there to
    // the first glyph in the buffer.
    along = SaturateToInt32(along + run_start_);
    context_.host.OutputGlyphRun({std::span(buffer_).first(count_), origin, run_style_, draw_argument_,
                                  TlLineBox(line_), object_pending_, *line_.frame});
    count_ = 0;
    // If the same style goes on after a full buffer, the next run starts where this one ended.
    run_start_ = pen_;
  }

  TlContext& context_;
  const TlLine& line_;
  const TlHostData draw_argument_;
  int64_t& leaders_left_;
  bool object_pending_;

  TlRunStyle run_style_;
  std::array<TlGlyphRunElement, kTlGlyphRunLength + 1> buffer_;  // with room for a hyphen
  size_t count_ = 0;
  int64_t run_start_ = 0;  // from the start of the line, like the pen
  int64_t pen_ = 0;
};

// Draws one line and takes its redraw flag.
void TlDrawLine(TlContext& context, TlLine& line, TlHostData draw_argument, int64_t& leaders_left) {
  LinePainter(context, line, draw_argument, leaders_left).Paint();
  line.flags.Clear(TlObjectFlag::NeedsRedraw);
}

template <class Lines, class Filter>
void DrawLines(TlContext& context, Lines&& lines, TlHostData draw_argument, Filter wanted) {
  int64_t leaders_left = kMaxLeaderGlyphs;
  for (TlLine& line : lines) {
    if (!wanted(line)) continue;
    // Asked before each line that is to be drawn. The lines not reached keep their redraw flag,
    // and the drawing call still answers Ok.
    if (context.host.HostAbortTest()) return;
    TlDrawLine(context, line, draw_argument, leaders_left);
  }
}

}  // namespace

TlStatus TlDrawFrame(TlContext& context, TlTextFrame* frame, TlHostData draw_argument) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  TlSetDirection(context, frame->direction);
  TlClearFrameRects(*frame);
  DrawLines(context, frame->lines, draw_argument, [](const TlLine&) { return true; });
  return TlStatus::Ok;
}

TlStatus TlDrawFrameInRect(TlContext& context, TlTextFrame* frame, const TlRect& rect, TlHostData draw_argument) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  const auto in_rect = [rect](const TlLine& line) { return TlIntersectRects(TlLineBox(line), rect); };
  TlClearFrameRects(*frame);
  DrawLines(context, frame->lines, draw_argument, in_rect);
  return TlStatus::Ok;
}

TlStatus TlDrawFrameLineRange(TlContext& context, TlTextFrame* frame, TlLineRange lines, TlHostData draw_argument) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  const int32_t count = TlCountFrameLines(*frame);
  // Line numbers start at 1 and the range includes its last line. Of 10 lines, 8 to 12 becomes 8
  // to 10, which is reached by going 3 back from the end. An empty frame leaves `first` above
  // `last`.
  const int32_t first = std::max(lines.first, 1);
  const int32_t last = std::min(lines.last, count);
  if (first > last) return TlStatus::Ok;
  // Reached from the nearer end of the frame's lines.
  std::list<TlLine>& all = frame->lines;
  const auto begin =
      first - 1 <= count - first ? std::next(all.begin(), first - 1) : std::prev(all.end(), count - first + 1);
  DrawLines(context, std::ranges::subrange(begin, std::next(begin, last - first + 1)), draw_argument,
            [](const TlLine&) { return true; });
  return TlStatus::Ok;
}

void TlSetFieldRunStyle(TlContext& context, const TlLine& line, TlCode field_code, TlRunStyle& run_style) {
  constexpr double kWholeScale = 10000;
  const TlCurrentStyle& current = context.current;
  // Reads the context's current style, so the run's style must have been selected before. Scales
  // are in ten-thousandths: a font size of 240 with a scale of 5000 gives 120.
  const TlFieldPlacement placement = TlGetFieldPlacement(context, current.font_data, field_code);
  const auto scaled = [](int32_t value, uint16_t scale) {
    return scale == kWholeScale ? value : TlRoundHalfUp(static_cast<double>(value) * scale / kWholeScale);
  };
  run_style.field_code = field_code;
  run_style.size = scaled(current.font_size, placement.height_scale);
  run_style.width_factor = scaled(current.width_factor, placement.width_scale);
  run_style.italic_angle = current.italic_angle;
  PlaceRunStyle(run_style, line, int64_t{current.baseline_shift} + TlFieldWidth(current.font_size, placement.rise));
}

}  // namespace vrt
