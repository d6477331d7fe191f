// Where the characters of a line stand, for hit tests and the caret. Positions along a line are x values of the frame,
// or y values when the line is vertical.
#pragma once

#include <cstdint>

#include "textengine/rect.h"
#include "textengine/text_element.h"
#include "textengine/types.h"

namespace vrt {

struct TlLineHit {
  double distance = 0;   // squared, from the point to the caret's foot
  int32_t index = 0;     // the caret stands before this character
  int32_t position = 0;  // along the line
};
// The caret nearest to a point of the frame.
TlLineHit TlLinePointDistance(TlContext& context, const TlLine& line, TlPoint point);
// The position of the caret before a character.
int32_t TlCharOffsetInLine(TlContext& context, const TlLine& line, int32_t index);
// kTlEndOfText for an empty line.
TlCode TlLastCharOfLine(const TlLine& line);
// Shows the host each character that starts in [from, to) along the line.
void TlWalkLineChars(TlContext& context, const TlLine& line, int32_t from, int32_t to, TlHostData host_data);

}  // namespace vrt
