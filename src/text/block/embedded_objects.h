// The symbols that character styles embed in text: where they stand, and how much drawing they may cause.
#pragma once

#include <cstdint>

namespace vrt {

class CCharStyle;
class TextHost;

// Where a run starts in its line.
struct ObjectLineBox {
  int32_t x = 0;
  int32_t top = 0;
  int32_t baseline = 0;
};

// Places and draws the style's shown symbol in the host's render state. Answers the room that it takes in the line.
int32_t DrawEmbeddedObject(TextHost& host, CCharStyle& style, const ObjectLineBox& line);

// An embedded symbol can hold text that embeds symbols in turn, each many times over. So the symbols of one block
// and all the text within them share an allowance for each drawing; text that is not embedded is never limited.
void ResetEmbeddedTextAllowance();
// False when these glyphs are to be left out.
bool SpendEmbeddedTextAllowance(int64_t glyphs);

}  // namespace vrt
