// Conversion of DIB pixels to another size and depth by ordered dithering.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/point.h"
#include "platform/frames/dib_rows.h"
#include "platform/windows.h"

namespace vrt {

struct DibView {
  BITMAPINFOHEADER header{};
  std::span<const RGBQUAD> colours;  // A pixel without an entry here is black.
  std::span<const uint8_t> bits;
};

struct DibConversion {
  IntPoint source_origin;  // In stored rows: nothing is flipped.
  IntSize source_size;
  IntPoint dither_origin;  // Where the result will lie on the device.
  IntSize size;
  uint16_t bits_per_pixel = 8;  // 1, 4 and 8 index the default colour tables of halftone.h; 24 is not dithered.
  bool average = false;         // When shrinking, take the mean of the pixels that merge instead of the first.
};

// Writes the rows of the result to `out`, leaving their padding alone. False, with nothing written, for a compressed
// DIB, a depth other than 1, 4, 8 or 24, an empty result, a source rectangle that is not inside the DIB, or a buffer
// that is too short.
bool ConvertDibDepth(const DibView& dib, const DibConversion& conversion, std::span<uint8_t> out);

}  // namespace vrt
