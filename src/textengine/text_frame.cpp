/*
 * Keeps a text frame and its chain consistent between layouts: size mode, shape, lines, shared
 * story and the areas to redraw. Chain operations start from the head whichever frame they are
 * given, so that all members agree. Freeing a line flags its paragraph as Changed, which is the
 * note that layout later acts on. The measuring functions read the lines as they stand, so their
 * answers are as current as the last layout.
 */
#include "textengine/text_frame.h"

#include <algorithm>
#include <utility>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/selection.h"
#include "textengine/story.h"

namespace vrt {
namespace {

int32_t LongestLine(const TlTextFrame& frame) {
  return frame.lines.empty() ? 0 : std::ranges::max(frame.lines, {}, &TlLine::used_width).used_width;
}

TlRect HorizontalExtent(TlContext& context, const TlTextFrame& frame) {
  TlRect extent{0, 0, frame.width, frame.height};
  if (TlHasAutoWidth(frame.size_mode)) extent.width = LongestLine(frame);
  if (TlHasAutoHeight(frame.size_mode)) {
    const TlLine* last = frame.last_line();
    // Subtracted in 64 bits and then saturated, so extreme values cannot wrap. A baseline of 100
    // and a hook value of -30 give a height of 130.
    extent.height = last ? SaturateToInt32(int64_t{last->baseline} - context.host.TlBottomHook(frame)) : 0;
  }
  return extent;
}

TlRect VerticalExtent(TlContext& context, const TlTextFrame& frame) {
  const int32_t height = TlHasAutoHeight(frame.size_mode) ? LongestLine(frame) : 0;
  if (!TlHasAutoWidth(frame.size_mode)) return {0, 0, frame.width, height};
  if (frame.lines.empty()) return {};
  const TlStyle style = TlLineStartStyle(frame.lines.front());
  // Lines of vertical text are columns that advance from right to left, so the first line sets the
  // right edge. With the first line at x 200, a font size of 12 and the last line at x 140, the
  // extent runs from 140 to 212.
  const int64_t right = int64_t{frame.lines.front().x} + (style ? context.host.HostStyleFontSize(style) : 0);
  return TlRectFromEdges(std::min<int64_t>(frame.lines.back().x, right), 0, right, height);
}

}  // namespace

void TlSetSizeMode(TlTextFrame& frame, TlSizeMode mode) {
  using enum TlSizeMode;
  if (TlIsShaped(mode)) {
    frame.size_mode = mode;
  } else if (mode == Fixed || TlHasAutoHeight(mode) || TlHasAutoWidth(mode)) {
    // Automatic bits add up: AutoHeight (16) followed by AutoWidth (32) gives AutoSize (48). Fixed
    // keeps none of them, and a shape mode has none to keep.
    const uint32_t kept = mode == Fixed ? 0 : ToNumber(frame.size_mode) & ToNumber(AutoSize);
    TlDropFrameShape(frame);
    frame.size_mode = static_cast<TlSizeMode>(kept | ToNumber(mode));
  }
}

void TlClearSizeModeBits(TlTextFrame& frame, TlSizeMode bits) {
  frame.size_mode = static_cast<TlSizeMode>(ToNumber(frame.size_mode) & ~ToNumber(bits));
}

void TlDropFrameShape(TlTextFrame& frame) {
  frame.polygon = {};
  frame.region.reset();
  frame.region_span_count = 0;
  if (TlIsShaped(frame.size_mode)) frame.size_mode = TlSizeMode::Fixed;
}

void TlSetVerticalAlignmentCode(TlTextFrame& frame, TlVerticalAlignment alignment) {
  // Compared before the assignment, so setting the same alignment again asks for no new alignment
  // pass.
  if (frame.vertical_alignment != alignment) frame.flags.Set(TlObjectFlag::NeedsAlignment);
  frame.vertical_alignment = alignment;
}

void TlNumberChain(TlTextFrame& frame) {
  int32_t position = 0;
  for (TlTextFrame* member = TlGetChainHead(&frame); member; member = member->next) member->chain_position = position++;
}

void TlSetChainStory(TlTextFrame& frame, TlParagraph* story) {
  for (TlTextFrame* member = TlGetChainHead(&frame); member; member = member->next) member->story = story;
}

void TlFreeChainStory(TlContext& context, TlTextFrame& frame) {
  TlParagraph* story = frame.story;
  // The lines go first, since freeing them sets a flag on their paragraphs, which must still
  // exist. The frames then let go of the story before it is freed.
  TlFreeChainLines(context, *TlGetChainHead(&frame));
  TlSetChainStory(frame, nullptr);
  TlFreeStory(context, story);
}

bool TlInChain(const TlTextFrame& chain, const TlTextFrame& frame) {
  return TlGetChainHead(&chain) == TlGetChainHead(&frame);
}

void TlFreeFrameLines(TlContext& context, TlTextFrame& frame, const TlLine* kept) {
  // Works from the back, so `kept` must be null or a line of this frame; any other line would
  // never be met. With null it stops when the list is empty.
  while (frame.last_line() != kept) {
    TlLine& line = frame.lines.back();
    line.paragraph->flags.Set(TlObjectFlag::Changed);
    TlFreeLine(context, line);
  }
}

void TlFreeChainLines(TlContext& context, TlTextFrame& first) {
  for (TlTextFrame* frame = &first; frame; frame = frame->next) TlFreeFrameLines(context, *frame);
}

void TlFreeTextFrame(TlContext& context, TlTextFrame& frame) {
  TlFreeFrameLines(context, frame);
  TlForgetFrame(context, frame);
  // Pending updates point to the frame and would dangle once it is removed below.
  std::erase_if(context.updates, [&frame](const TlFrameUpdate& update) { return update.frame == &frame; });
  TlUnlinkObject(frame);
  context.frames.Remove(frame);
}

void TlAddInvalidRect(TlTextFrame& frame, const TlRect& rect) {
  frame.invalid_rect = TlUnionRects(frame.invalid_rect, rect);
  frame.flags.Set(TlObjectFlag::NeedsRedraw);
}

void TlAddRedrawRect(TlTextFrame& frame, const TlRect& rect) {
  frame.redraw_rect = TlUnionRects(frame.redraw_rect, rect);
  frame.flags.Set(TlObjectFlag::NeedsRedraw);
}

// Empties the rectangles only; NeedsRedraw stays as it is.
void TlClearFrameRects(TlTextFrame& frame) { frame.invalid_rect = frame.redraw_rect = {}; }

std::vector<TlShownRange> TlShownRanges(const TlTextFrame& frame) {
  std::vector<TlShownRange> ranges;
  for (const TlLine& line : frame.lines) {
    if (ranges.empty() || ranges.back().paragraph != line.paragraph) ranges.push_back({line.paragraph, line.first});
    ranges.back().end = line.end;
  }
  return ranges;
}

bool TlHasOverflow(const TlTextFrame& frame) {
  if (const TlLine* last = frame.last_line()) return last->paragraph->next || !last->ends_paragraph;
  // Without lines, the first frame of a chain overflows as soon as there is a story. A later frame
  // does so only if some frame after it shows lines.
  if (!frame.previous && frame.story) return true;
  const TlTextFrame* later = frame.next;
  while (later && later->lines.empty()) later = later->next;
  return later != nullptr;
}

TlRect TlMeasureTextBounds(const TlTextFrame& frame) {
  TlRect bounds;
  for (const TlLine& line : frame.lines) {
    TlRect box = TlLineBox(line);
    box.width = std::max(box.width, 1);
    bounds = TlUnionRects(bounds, box);
  }
  return bounds;
}

void TlUpdateTextBounds(TlTextFrame& frame) {
  // Marks the bounds as measured and tests the old mark in one step; a change to a line has to
  // clear it, or the old bounds stay.
  if (std::exchange(frame.text_bounds_measured, true)) return;
  frame.text_bounds = TlMeasureTextBounds(frame);
}

TlRect TlMeasureFrameExtent(TlContext& context, const TlTextFrame& frame) {
  const bool follows_text = TlHasAutoHeight(frame.size_mode) || TlHasAutoWidth(frame.size_mode);
  // A vertical frame of fixed size also takes the horizontal path, which then returns its plain
  // rectangle.
  return follows_text && frame.direction.vertical() ? VerticalExtent(context, frame) : HorizontalExtent(context, frame);
}

// Counted from the nearer end of the frame's lines, which are linked in their order.
int32_t TlSelectionLineNumber(const TlLine& line) {
  const TlLine* earlier = &line;
  const TlLine* later = &line;
  for (int32_t steps = 0;; ++steps) {
    if (!earlier->previous) return steps + 1;
    if (!later->next) return TlCountFrameLines(*line.frame) - steps;
    earlier = earlier->previous;
    later = later->next;
  }
}

}  // namespace vrt
