// Draws a bitmap on any quadrilateral by sampling it into small upright images, which the device can stretch.
#pragma once

#include "raster/bitmaps/blit_target.h"
#include "raster/bitmaps/transformed_bitmap.h"

namespace vrt {

struct SampledBitmap {
  const CBitmapObject& bitmap;
  IntRect source;
  BitmapQuad quad;  // In device coordinates.
  DWORD rop;
};

// Displays get masked bands of many lines, other devices each opaque run of a line. `sampling_level` says how coarsely
// an enlarged image is sampled: 0 at every device pixel, 2 about twice in a source pixel, any other about four times.
bool DrawSampledBitmap(BlitTarget& target, const SampledBitmap& image, const IntRect& clip, uint32_t sampling_level);

}  // namespace vrt
