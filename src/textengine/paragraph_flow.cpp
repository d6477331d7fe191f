#include "textengine/paragraph_flow.h"

#include <algorithm>
#include <optional>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/line_composer.h"
#include "textengine/line_cursor.h"
#include "textengine/line_scanner.h"
#include "textengine/paragraph_lines.h"

namespace vrt {
namespace {

// Stays clear of the two values that stand for no baseline.
int32_t MovedBaseline(int32_t baseline, int64_t distance) {
  return std::max(SaturateToInt32(baseline + distance), kTlUnsetBaseline + 1);
}

class ParagraphFlow {
 public:
  ParagraphFlow(TlContext& context, TlFrameFiller& filler, TlParagraph& paragraph, TlKeepSettings keep)
      : context_(context), filler_(filler), paragraph_(paragraph), keep_(keep) {}

  // Starts behind `previous`, or at the top of the frame when that is null. Returns the paragraph's last line.
  TlLine* Run(TlTextFrame& frame, TlLine* previous, int32_t baseline) {
    filler_.TlEnterFrame(frame);
    line_above_ = previous;
    baseline_ = baseline;
    if (FillFrame()) return line_above_;
    if (TlKeepParagraphTogether()) {
      line_above_ = previous;
      state_ = {};
    }
    if (!FillLaterFrames()) return nullptr;
    return !TlKeepLastLines() || FillLaterFrames() ? line_above_ : nullptr;
  }

 private:
  TlTextFrame& frame() const { return *context_.current_frame; }

  // True when the paragraph has ended.
  bool FillFrame() {
    lines_in_frame_ = 0;
    while (const std::optional<TlComposedLine> line = TlComposeNextLine()) {
      Place(*line);
      if (line->kind == TlBreakKind::ParagraphEnd) return true;
      if (line->kind == TlBreakKind::FrameBreak) break;
    }
    if (lines_in_frame_ > 0) last_cut_ = Cut{line_above_, state_of_last_line_};
    return false;
  }

  bool FillLaterFrames() {
    while (TlAdvanceFrame()) {
      if (FillFrame()) return true;
    }
    return false;
  }

  bool TlAdvanceFrame() {
    TlFreeFrameLines(context_, frame(), line_above_);
    if (!frame().next) return false;
    filler_.TlEnterFrame(*frame().next);
    const TlLine* stale = frame().first_line();
    if (stale && stale->paragraph->number < paragraph_.number) TlFreeFrameLines(context_, frame());
    line_above_ = nullptr;
    baseline_ = kTlUnsetBaseline;
    return true;
  }

  // Whether the paragraph must start again in the next frame: the host wants it in one frame, or too few lines fit.
  bool TlKeepParagraphTogether() {
    const bool too_short = keep_.keep_together || lines_in_frame_ < keep_.min_lines_at_start;
    if (!too_short || !paragraph_.previous || !frame().next) return false;
    last_cut_.reset();
    return true;
  }

  // When too few lines were left for the last frame, goes back to give it one more.
  bool TlKeepLastLines() {
    if (lines_in_frame_ >= keep_.min_lines_at_end || !last_cut_ || !last_cut_->line->previous) return false;
    filler_.TlEnterFrame(*last_cut_->line->frame);
    line_above_ = last_cut_->line->previous;
    state_ = last_cut_->state;
    return true;
  }

  void SelectFirstStyle() { TlSelectStyle(context_, TlStyleOfRun(paragraph_, TlRunOfChar(paragraph_, state_.first))); }

  // None when the frame is full.
  std::optional<TlComposedLine> TlComposeNextLine() {
    SelectFirstStyle();
    const TlLineMetrics metrics = TlCurrentStyleMetrics(context_);
    // In a shape, the search goes on beside the last line and steps down by itself.
    const bool beside = lines_in_frame_ > 0 && filler_.shaped();
    const int32_t baseline = lines_in_frame_ > 0 && !beside ? MovedBaseline(baseline_, metrics.line_height) : baseline_;
    const int32_t start_x = beside ? room_right_ : kTlNoCoordinate;
    std::optional<TlLineRoom> room = filler_.TlFindLineRoom(baseline, start_x, metrics);
    if (!room) return std::nullopt;

    TlComposedLine line = TlComposeLine(context_, paragraph_, state_, room->geometry);
    if (line.stalled && !filler_.shaped()) return std::nullopt;
    const int64_t taller_by = int64_t{line.geometry.metrics.line_height} - metrics.line_height;
    if (taller_by > 0 && baseline != kTlUnsetBaseline) {
      room = TlRecheckTallerLine(line, *room, beside ? baseline : MovedBaseline(baseline, taller_by), start_x);
      if (!room) return std::nullopt;
    }
    room_right_ = room->right;
    return line;
  }

  // Moves the line to the room that its full height needs; it is composed again only when that has other edges.
  std::optional<TlLineRoom> TlRecheckTallerLine(TlComposedLine& line, const TlLineRoom& first_room, int32_t baseline,
                                                int32_t start_x) {
    const TlLineGeometry& old = first_room.geometry;
    TlLineMetrics metrics = line.geometry.metrics;
    metrics.ascent = old.metrics.ascent;
    SelectFirstStyle();
    std::optional<TlLineRoom> room = filler_.TlFindLineRoom(baseline, start_x, metrics);
    if (!room) return std::nullopt;
    if (room->geometry.x == old.x && room->geometry.available_width == old.available_width) {
      line.MoveTo(room->geometry.baseline);
    } else {
      room->geometry.metrics = old.metrics;
      line = TlComposeLine(context_, paragraph_, state_, room->geometry);
    }
    return room;
  }

  TlLine& TlTakeLineObject() {
    TlLine* old = line_above_ ? line_above_->next : frame().first_line();
    return old && old->paragraph == &paragraph_ ? *old : TlNewLine(paragraph_, frame(), line_above_);
  }

  void Place(const TlComposedLine& composed) {
    const bool ends = composed.kind == TlBreakKind::ParagraphEnd;
    const bool idle = composed.next.first == state_.first && !ends;
    filler_.budget().Spend(idle ? TlLayoutBudget::kEmptyLine : TlLayoutBudget::kLine);

    TlLine& line = TlTakeLineObject();
    if (TlSetLineFromGeometry(line, state_.first, composed.next.first, state_.number, ends, composed.geometry)) {
      frame().flags.Set(TlObjectFlag::NeedsRedraw);
    }
    if (state_.number == 0) paragraph_.first_line = &line;
    line_above_ = &line;
    baseline_ = MovedBaseline(composed.geometry.baseline, 0);
    state_of_last_line_ = state_;
    state_ = composed.next;
    ++lines_in_frame_;
  }

  // The last line before the paragraph went on to another frame.
  struct Cut {
    TlLine* line;
    TlLineStartState state;
  };

  TlContext& context_;
  TlFrameFiller& filler_;
  TlParagraph& paragraph_;
  const TlKeepSettings keep_;

  TlLineStartState state_;
  TlLineStartState state_of_last_line_;
  std::optional<Cut> last_cut_;

  // In the current frame.
  TlLine* line_above_ = nullptr;
  int32_t lines_in_frame_ = 0;
  int32_t baseline_ = kTlUnsetBaseline;  // of the paragraph's last line there, else where its first one is to go
  int32_t room_right_ = kTlNoCoordinate;
};

}  // namespace

TlLine* TlFlowStory(TlContext& context, TlFrameFiller& filler, TlTextFrame& head, TlParagraph& paragraph) {
  const TlStyle style = TlStyleOfRun(paragraph, 0);
  TlLine* previous = paragraph.previous ? TlFindLastLine(*paragraph.previous) : nullptr;
  TlLine* last = nullptr;
  if (style && (previous || !paragraph.previous)) {
    const TlKeepSettings keep = context.host.TlKeepHook(style);
    paragraph.flags.Set(TlObjectFlag::KeepWithPrevious, keep.keep_with_previous);
    const TlParagraphStart start = TlParagraphStartPosition(context, paragraph, style, previous);
    last =
        ParagraphFlow(context, filler, paragraph, keep).Run(previous ? *start.frame : head, previous, start.position);
    if (last) TlFreeParagraphLines(context, paragraph, last);
  } else {
    TlFreeParagraphLines(context, paragraph);
  }
  paragraph.flags.Clear(TlObjectFlag::Changed);
  context.host.TlAfterParagraphHook(paragraph);
  return last;
}

}  // namespace vrt
