// Rows of pixels as DIBs and frames hold them: their size, their packed palette indexes, their run-length encoding.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "geometry/point.h"

namespace vrt {

// Bytes of one row of a DIB; 0 for a negative width.
constexpr uint64_t DibRowBytes(int32_t width, uint16_t bits_per_pixel) {
  return width < 0 ? 0 : (static_cast<uint64_t>(width) * bits_per_pixel + 31) / 32 * 4;
}

constexpr bool HoldsRows(size_t bytes, uint64_t row_bytes, int64_t rows) {
  return row_bytes == 0 || static_cast<uint64_t>(rows) <= bytes / row_bytes;
}

// Copies as many bytes as both rows have.
inline void CopyCommonBytes(std::span<const uint8_t> from, std::span<uint8_t> to) {
  std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

// Turns red, green, blue into blue, green, red, for every whole pixel.
constexpr void SwapRedAndBlue(std::span<uint8_t> row) {
  for (size_t i = 0; i + 3 <= row.size(); i += 3) std::swap(row[i], row[i + 2]);
}

// A file may leave out padding, or pack runs, but a few bytes of it must not stand for a huge image.
constexpr bool CanPadRows(uint64_t stored_bytes, uint64_t image_bytes) { return image_bytes <= 4 * stored_bytes + 256; }
constexpr bool CanExpandRuns(uint64_t stored_bytes, uint64_t image_bytes) {
  // The runs may themselves come out of a compressed stream, where they take a thousandth of their size.
  constexpr uint64_t kMaxExpandedBytes = 64 << 20;
  return image_bytes <= std::min(256 * stored_bytes + 4096, kMaxExpandedBytes);
}

// Pixel `x` of a row of 1, 4 or 8 bits a pixel.
constexpr uint8_t GetPixelIndex(const uint8_t* row, size_t x, unsigned bits) {
  const size_t per_byte = 8 / bits;
  return static_cast<uint8_t>(row[x / per_byte] >> (8 - bits * (x % per_byte + 1)) & ((1 << bits) - 1));
}

constexpr void SetPixelIndex(uint8_t* row, size_t x, unsigned bits, uint8_t index) {
  const size_t per_byte = 8 / bits;
  const size_t shift = 8 - bits * (x % per_byte + 1);
  uint8_t& byte = row[x / per_byte];
  byte = static_cast<uint8_t>((byte & ~(((1 << bits) - 1) << shift)) | index << shift);
}

// Expands BI_RLE8 or BI_RLE4 bits, or copies BI_RGB bits, to the rows of `out`. Pixels that `in` does not supply are
// 0, and those it places outside the image are dropped. False for any other compression or when `out` is too short.
bool DecodeDibRle(IntSize size, uint16_t bits_per_pixel, uint32_t compression, std::span<const uint8_t> in,
                  std::span<uint8_t> out);

}  // namespace vrt
