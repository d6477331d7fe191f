// Drawing text frames, by handing their lines to the host as glyph runs. The host may draw other frames meanwhile.
#pragma once

#include "textengine/frame_update.h"
#include "textengine/glyph_run.h"
#include "textengine/rect.h"
#include "textengine/status.h"
#include "textengine/types.h"

namespace vrt {

// All give NotAnObject for a frame that is not the context's. Only the first tells the host the frame's direction.
TlStatus TlDrawFrame(TlContext& context, TlTextFrame* frame, TlHostData draw_argument);
TlStatus TlDrawFrameInRect(TlContext& context, TlTextFrame* frame, const TlRect& rect, TlHostData draw_argument);
TlStatus TlDrawFrameLineRange(TlContext& context, TlTextFrame* frame, TlLineRange lines, TlHostData draw_argument);

// Places a run of the current style as a field code asks; code 0 puts it back on the line.
void TlSetFieldRunStyle(TlContext& context, const TlLine& line, TlCode field_code, TlRunStyle& run_style);

}  // namespace vrt
