// Converters from a row of image pixels to a row of a DIB at the depth of a device.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/point.h"
#include "platform/windows.h"

namespace vrt {

// The values are the bytes of a pixel. Rgb is stored as blue, green, red.
enum class DitherSource : uint8_t { Grey = 1, Rgb = 3, Cmyk = 4 };

// What the pixels of the result are, and how they are chosen. The last four give 4-bit rows over the 16 colours.
enum class DitherSetup {
  TrueColour,   // 24 bits, not dithered
  Palette256,   // 8 bits, ordered over the halftone palette
  Vga16,        // ordered
  Diffuse16,    // error diffusion over the bright colours; black and white for a grey source
  DiffuseMono,  // error diffusion, black and white
  OrderedMono,  // a clustered-dot screen, black and white
};

struct DitherRow {
  std::span<const uint8_t> source;  // Exactly the row's pixels.
  std::span<uint8_t> destination;
  std::span<int32_t> errors{};  // For error diffusion: three a pixel, zero at first and then handed from row to row.
  IntPoint origin{};            // Of the first pixel in the threshold matrices.
  HDC dc = nullptr;             // Asked which greys it shows; null is taken to have both.
};

using RowConverter = void (*)(const DitherRow& row);

RowConverter GetRowConverter(DitherSetup setup, DitherSource source);

}  // namespace vrt
