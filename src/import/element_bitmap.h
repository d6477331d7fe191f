// Turns the pixel rows of a bitmap element into its DIB.
#pragma once

#include <cstdint>
#include <span>

#include "import/picture_element.h"

namespace vrt {

// For a bitmap element without a DIB, whose rows need no palette: one bit a pixel in the element's line colour and
// second colour, or 24 bits with red first. Any other rows, or too few, make no DIB. The rows are given up either way.
void AttachElementBitmap(PictureElement& element);

// Makes the DIB of indexed rows, packed or in planes. `palette` holds red, green, blue and a spare byte for each index.
// False when it, the sizes and the rows do not agree.
[[nodiscard]] bool AttachIndexedBitmap(BitmapData& bitmap, std::span<const uint8_t> palette);

}  // namespace vrt
