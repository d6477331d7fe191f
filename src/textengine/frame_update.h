// The entries of the context's update list, which tells the host what a call has changed.
#pragma once

#include <cstdint>
#include <optional>

#include "textengine/rect.h"
#include "textengine/types.h"

namespace vrt {

// Lines of a frame, counted from 1; both ends are included.
struct TlLineRange {
  int32_t first = 0;
  int32_t last = 0;
};

struct TlFrameUpdate {
  TlTextFrame* frame = nullptr;
  TlHostId host_id = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  TlRect text_bounds;
  TlRect invalid_rect;
  TlRect redraw_rect;
  bool overflow = false;
  std::optional<TlLineRange> edited_lines;
};

// Empties the list for a call that is to change the frame; false when that is not one of the context's.
bool TlBeginFrameChange(TlContext& context, const TlTextFrame* frame);
// Appends an entry for the frame, whose rectangles and redraw flags it takes over.
void TlAddFrameUpdate(TlContext& context, TlTextFrame& frame);
// Appends one for each frame of the chain that has something to redraw.
void TlReportFlaggedFrames(TlContext& context, TlTextFrame& frame);
// Notes an edit in the first entry that has the frame's host id; false when there is none.
bool TlFlagFrameUpdateEdit(TlContext& context, const TlTextFrame& frame, TlLineRange lines);

}  // namespace vrt
