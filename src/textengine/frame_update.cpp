#include "textengine/frame_update.h"

#include <algorithm>

#include "textengine/context.h"

namespace vrt {
namespace {

TlRect TlCollectRedrawRect(TlTextFrame& frame) {
  TlRect rect = frame.redraw_rect;
  for (TlLine& line : frame.lines) {
    if (line.flags.Has(TlObjectFlag::NeedsRedraw)) rect = TlUnionRects(rect, TlLineBox(line));
    line.flags.Clear(TlObjectFlag::NeedsRedraw);
  }
  frame.flags.Clear(TlObjectFlag::NeedsRedraw);
  return rect;
}

}  // namespace

bool TlBeginFrameChange(TlContext& context, const TlTextFrame* frame) {
  context.updates.clear();
  return TlIsObjectOfContext(context, frame);
}

void TlAddFrameUpdate(TlContext& context, TlTextFrame& frame) {
  TlUpdateTextBounds(frame);
  context.updates.push_back({.frame = &frame,
                             .host_id = frame.host_id,
                             .width = frame.width,
                             .height = frame.height,
                             .text_bounds = frame.text_bounds,
                             .invalid_rect = frame.invalid_rect,
                             .redraw_rect = TlCollectRedrawRect(frame),
                             .overflow = TlHasOverflow(frame)});
  TlClearFrameRects(frame);
}

void TlReportFlaggedFrames(TlContext& context, TlTextFrame& frame) {
  for (TlTextFrame* member = TlGetChainHead(&frame); member; member = member->next) {
    if (member->flags.Has(TlObjectFlag::NeedsRedraw)) TlAddFrameUpdate(context, *member);
  }
}

bool TlFlagFrameUpdateEdit(TlContext& context, const TlTextFrame& frame, TlLineRange lines) {
  const auto update = std::ranges::find(context.updates, frame.host_id, &TlFrameUpdate::host_id);
  if (update == context.updates.end()) return false;
  update->edited_lines = lines;
  return true;
}

}  // namespace vrt
