// Turning one paragraph into lines, frame after frame.
#pragma once

#include "textengine/frame_filler.h"
#include "textengine/types.h"

namespace vrt {

// Flows the paragraph on from the last line of the one before it, or from the top of `head`, reusing its lines. Returns
// the line that ends it; null when it overflows the chain or has no style, as then do all that follow it.
TlLine* TlFlowStory(TlContext& context, TlFrameFiller& filler, TlTextFrame& head, TlParagraph& paragraph);

}  // namespace vrt
