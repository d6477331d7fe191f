// The measures of characters in the context's current style, which must not be null.
#pragma once

#include <cstdint>

#include "textengine/host.h"
#include "textengine/rect.h"
#include "textengine/text_element.h"
#include "textengine/types.h"

namespace vrt {

// Has the style measured afresh when it is next selected.
void TlForgetStyle(TlContext& context, TlStyle style);
// Tells the context and the host which way lines run; no style is current afterwards.
void TlSetDirection(TlContext& context, TlTextDirection direction);

// With the tracking, unless the character has no width.
int32_t TlCharAdvance(TlContext& context, TlCode code);
// How far a punctuation mark hangs into the margin at the start or the end of a line.
int32_t TlLeadingHangWidth(TlContext& context, TlCode code);
int32_t TlTrailingHangWidth(TlContext& context, TlCode code);
int32_t TlPairKern(TlContext& context, TlCode first, TlCode second);
int32_t TlPairKernScaled(TlContext& context, TlCode first, TlCode second, double factor);

// Sets the ascent (negative, as y points down), the descent and the two ink extents of `context.current`.
void TlComputeFontExtents(TlContext& context);

// The defaults for a code that is no field code.
TlFieldPlacement TlGetFieldPlacement(TlContext& context, TlFontData font, TlCode code);
// Adds one half and truncates: negative values round towards zero.
int32_t TlRoundHalfUp(double value);
// A field's value counts per thousand units of font size.
int32_t TlFieldWidth(int32_t font_size, int32_t value);

}  // namespace vrt
