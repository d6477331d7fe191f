// Placing a frame's lines between its top and its bottom.
#pragma once

#include "textengine/types.h"

namespace vrt {

// Sets the vertical shift of every line, and the frame's text bounds.
void TlApplyVerticalAlignment(TlContext& context, TlTextFrame& frame);

}  // namespace vrt
