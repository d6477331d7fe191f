/*
 * Brings lines up to date after changes to text, styles or frames. Requests leave flags: on frames
 * that need layout, and on paragraphs that must be measured or flowed again. While automatic
 * layout is on, TlLayoutChain turns frame flags into paragraph flags, and TlReflowFromFrame flows
 * the flagged paragraphs in story order. While it is off, the flags just gather until
 * TlResumeLayout works through them. Reporting the frames and checking the selection come after
 * the flow, as both depend on the new lines.
 */
#include "textengine/story_flow.h"

#include "base/scope.h"
#include "textengine/context.h"
#include "textengine/frame_filler.h"
#include "textengine/line_cursor.h"
#include "textengine/measuring.h"
#include "textengine/paragraph_flow.h"
#include "textengine/paragraph_lines.h"
#include "textengine/selection.h"
#include "textengine/story.h"

namespace vrt {
namespace {

// The paragraph after the one that `line_before` ends must be flowed again unless it still starts right behind it.
void TlCheckNextParagraphPosition(TlContext& context, TlParagraph& paragraph, const TlLine* line_before) {
  const TlLine* line = line_before ? line_before->next : nullptr;
  // The next line must be this paragraph's first and stand where the paragraph would start now.
  // With no line before it, nothing can be compared, and the paragraph is flagged.
  const bool stays = line && line->paragraph == &paragraph && line->number == 0 &&
                     TlLinePosition(*line) ==
                         TlParagraphStartPosition(context, paragraph, TlStyleOfRun(paragraph, 0), line_before).position;
  if (!stays) paragraph.flags.Set(TlObjectFlag::Changed);
}

// From `first` to the story's end: those before it are not looked at.
void FlowChangedParagraphs(TlContext& context, TlTextFrame& head, TlParagraph& first) {
  // One filler serves the whole run and leaves its last frame once, after the loop.
  TlFrameFiller filler(context);
  for (TlParagraph* paragraph = &first; paragraph; paragraph = paragraph->next) {
    // Measuring that was put off while layout was suspended has to happen before the flow, which
    // works with the widths.
    if (paragraph->flags.Has(TlObjectFlag::WidthsPending)) {
      TlMeasureParagraph(context, *paragraph);
      paragraph->flags.Set(TlObjectFlag::Changed);
    }
    if (!paragraph->flags.Has(TlObjectFlag::Changed)) continue;
    const TlLine* last = TlFlowStory(context, filler, head, *paragraph);
    // This may flag the next paragraph, which the loop then flows in turn. The chain reaction ends
    // at the first paragraph that still starts in the right place.
    if (paragraph->next) TlCheckNextParagraphPosition(context, *paragraph->next, last);
  }
  filler.TlLeaveFrame();
}

// The paragraph that would be the first to reach a frame that has no lines.
TlParagraph* ParagraphNextTo(const TlTextFrame& frame) {
  // In the first frame of a chain the story starts. Further on, the paragraph of the nearest line
  // before the gap comes first, since its text would run on into the frame. Only then does a later
  // line count.
  if (!frame.previous) return frame.story;
  for (const TlTextFrame* earlier = frame.previous; earlier; earlier = earlier->previous) {
    if (const TlLine* line = earlier->last_line()) return line->paragraph;
  }
  for (const TlTextFrame* later = frame.next; later; later = later->next) {
    if (const TlLine* line = later->first_line()) return line->paragraph;
  }
  return frame.story;
}

void ApplyStyleChange(TlContext& context, TlTextFrame& head, TlParagraph& paragraph, TlStyle style,
                      Flags<TlStyleChange> changes) {
  if (!context.auto_layout) {
    (paragraph.first_line ? *paragraph.first_line->frame : head).flags.Set(TlObjectFlag::NeedsLayout);
    // The widths stay out of date until FlowChangedParagraphs measures them.
    if (changes.Has(TlStyleChange::Measure)) paragraph.flags.Set(TlObjectFlag::WidthsPending);
  } else if (changes.Has(TlStyleChange::Measure)) {
    TlMeasureParagraph(context, paragraph);
  }
  if (changes.Has(TlStyleChange::Reflow)) paragraph.flags.Set(TlObjectFlag::Changed);
  if (changes.Has(TlStyleChange::Redraw)) TlFlagLinesInRange(paragraph, kTlParagraphStart, kTlParagraphEnd);
  if (!context.host.TlGroupSwitch(style)) return;
  // Follows the paragraph from frame to frame and stops at the first line of another one.
  for (TlLine* line = paragraph.first_line; line && line->paragraph == &paragraph; line = TlNextLineAcross(*line)) {
    if (TlLineUsesStyle(*line, style)) TlFlagLine(*line, TlObjectFlag::NeedsRedraw);
  }
}

}  // namespace

// Without a frame, the one that shows the paragraph is looked up. A story that no frame shows
// needs no layout, and that counts as success.
TlStatus TlReflowFromFrame(TlContext& context, TlTextFrame* frame, TlParagraph* paragraph) {
  if (!frame && paragraph) frame = TlFindStoryFrame(context, *paragraph);
  if (!frame) return TlStatus::Ok;
  if (!context.auto_layout) {
    // The paragraph is not recorded here, so its own flags must tell what has to be flowed later.
    frame->flags.Set(TlObjectFlag::NeedsLayout);
  } else if (paragraph) {
    TlTextFrame& head = *TlGetChainHead(frame);
    FlowChangedParagraphs(context, head, *paragraph);
    TlReportFlaggedFrames(context, head);
    TlRevalidateSelection(context);
  }
  return TlStatus::Ok;
}

TlStatus TlLayoutChain(TlContext& context, TlTextFrame& frame) {
  if (!context.auto_layout) return TlReflowFromFrame(context, &frame, nullptr);
  bool in_flagged_gap = false;  // frames without lines that follow one another all name the same paragraph
  for (TlTextFrame* member = &frame; member; member = member->next) {
    // A frame with lines ends the gap even if it is not flagged, because empty frames behind it
    // follow another paragraph.
    if (!member->lines.empty()) in_flagged_gap = false;
    if (!member->flags.Has(TlObjectFlag::NeedsLayout)) continue;
    // Cleared before the flow, so a flag that the flow sets again is not lost.
    member->flags.Clear(TlObjectFlag::NeedsLayout);
    if (!in_flagged_gap) TlFlagFrameParagraphs(*member);
    in_flagged_gap = member->lines.empty();
  }
  // Starts at the top of the story, as the flagged paragraph of an empty frame may begin in an
  // earlier frame.
  return TlReflowFromFrame(context, &frame, frame.story);
}

TlStatus TlRefillFrame(TlContext& context, TlTextFrame& frame) {
  // TlLayoutChain skips frames without this flag. With layout suspended, it stays set for
  // TlResumeLayout.
  frame.flags.Set(TlObjectFlag::NeedsLayout);
  return TlLayoutChain(context, frame);
}

TlStatus TlLayoutFlaggedChains(TlContext& context) {
  if (!context.auto_layout) return TlStatus::Ok;
  for (TlTextFrame& frame : context.frames) {
    if (!frame.flags.Has(TlObjectFlag::NeedsLayout)) continue;
    TlSetDirection(context, frame.direction);
    // Starting at the head clears the flags of the whole chain, so its other members are skipped
    // when the loop gets to them.
    if (const TlStatus status = TlLayoutChain(context, *TlGetChainHead(&frame)); status != TlStatus::Ok) return status;
  }
  return TlStatus::Ok;
}

TlStatus TlSetChainDirection(TlContext& context, TlTextFrame& frame, TlTextDirection direction) {
  TlTextFrame& head = *TlGetChainHead(&frame);
  bool turned = false;
  for (TlTextFrame* member = &head; member; member = member->next) {
    if (member->direction == direction) continue;
    // Tested ahead of the assignment, so a bad direction is never stored. A chain that already
    // runs this way ends without a layout.
    if (direction != kTlHorizontal && direction != kTlVertical) return TlStatus::BadArgument;
    member->direction = direction;
    member->flags.Set(TlObjectFlag::NeedsLayout);
    turned = true;
  }
  if (!turned) return TlStatus::Ok;
  TlSetDirection(context, direction);
  // Turning affects the lines of the whole story, not just those in the frames that changed.
  TlFlagParagraphList(head.story, TlObjectFlag::Changed);
  return TlLayoutChain(context, head);
}

TlParagraph* TlFlagFrameParagraphs(TlTextFrame& frame) {
  for (const TlLine& line : frame.lines) line.paragraph->flags.Set(TlObjectFlag::Changed);
  // An empty frame has no line to name a paragraph, so its neighbours in the chain supply one. The
  // result is null when the chain has no story.
  TlParagraph* first = frame.lines.empty() ? ParagraphNextTo(frame) : frame.lines.front().paragraph;
  if (first) first->flags.Set(TlObjectFlag::Changed);
  return first;
}

TlStatus TlLayoutFrame(TlContext& context, TlTextFrame* frame) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  return TlRefillFrame(context, *frame);
}

TlStatus TlLayoutFrameNow(TlContext& context, TlTextFrame* frame) {
  // Layout counts as on for this call even while it is suspended, so the chain is flowed before
  // the call returns.
  const ScopedValue layout_on(context.auto_layout, true);
  return TlLayoutFrame(context, frame);
}

void TlSuspendLayout(TlContext& context) { context.auto_layout = false; }

TlStatus TlResumeLayout(TlContext& context) {
  context.updates.clear();
  // Must come before the next call, which does nothing while layout is off.
  context.auto_layout = true;
  // A failure is kept for the return value, so that alignment and selection are still brought up
  // to date.
  const TlStatus status = TlLayoutFlaggedChains(context);
  for (TlTextFrame& frame : context.frames) {
    if (frame.flags.Has(TlObjectFlag::NeedsAlignment)) TlRealignFrame(context, frame);
  }
  TlRevalidateSelection(context);
  return status;
}

TlStatus TlNotifyStyleChanged(TlContext& context, TlStyle style, Flags<TlStyleChange> changes) {
  context.updates.clear();
  if (!style) return TlStatus::BadArgument;
  // Done before ApplyStyleChange measures paragraphs with the style again.
  TlForgetStyle(context, style);
  for (TlTextFrame& head : context.frames) {
    // A story is reached through the first frame of its chain, so each chain is handled once.
    if (head.previous) continue;
    for (TlParagraph* paragraph = head.story; paragraph; paragraph = paragraph->next) {
      if (TlParagraphUsesStyle(*paragraph, style)) ApplyStyleChange(context, head, *paragraph, style, changes);
    }
    if (!context.auto_layout) continue;
    // Runs after the whole story has been flagged, so one pass flows the paragraphs that use the
    // style.
    if (const TlStatus status = TlReflowFromFrame(context, &head, head.story); status != TlStatus::Ok) return status;
  }
  return TlStatus::Ok;
}

}  // namespace vrt
