// The composer's third step: sets a line whose end is chosen within its width.
#pragma once

#include <cstdint>

#include "textengine/line_scanner.h"

namespace vrt {

struct TlAlignedLine {
  int64_t offset = 0;  // from the indent
  int64_t used_width = 0;
  int32_t letter_spacing = 0;
};

// Shares the free width among the line's fill characters, or leaves it beside the text.
TlAlignedLine TlAlignLine(const TlLineScanner& line, TlAlignment alignment);
// Shares it among the spaces and, past their limits, the letters.
TlAlignedLine TlJustifyLine(const TlLineScanner& line);

// Sets the spaces between the words of a range so that it is `width` wide; true when one of them changed.
bool TlSpreadSpaces(TlContext& context, TlParagraph& paragraph, TlTextRange range, int32_t width);

}  // namespace vrt
