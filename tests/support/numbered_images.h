// Images whose every pixel tells where it lies, so that a picture of one shows which pixel went where.
#pragma once

#include <memory>
#include <utility>

#include "raster/bitmaps/bitmap_holder.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "raster/bitmaps/masked_dib.h"

namespace vrt::test {

// For sides of up to 256.
inline COLORREF NumberedColour(int x, int y) { return RGB(x, y, 77); }

inline CDib NumberedDib(int width, int height) {
  CDib dib(DibFormat{.size = {width, height}, .bits_per_pixel = 24});
  dib.AllocateDibBits();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) dib.SetPixel({x, y}, ColourFromCOLORREF(NumberedColour(x, y)));
  }
  return dib;
}

// Transparent in `hole`.
inline CMaskedDib NumberedMaskedDib(int width, int height, const IntRect& hole) {
  CMaskedDib dib(NumberedDib(width, height));
  dib.ResetDibMask(false);
  for (int y = hole.top; y <= hole.bottom; ++y) {
    for (int x = hole.left; x <= hole.right; ++x) dib.mask().SetMaskBit(y, x, false);
  }
  return dib;
}

template <class Bitmap>
BitmapHolder Held(Bitmap bitmap) {
  return BitmapHolder(std::make_unique<Bitmap>(std::move(bitmap)));
}

}  // namespace vrt::test
