/*
 * Expands run-length coded pixels, or copies plain ones, into rows padded to four bytes.
 * DecodeDibRle checks the sizes and clears the image, then hands coded input to RleDecoder, which
 * moves a position forward through the image and sets pixels as it goes. The decoder relies on
 * both: it adds bits to zeros and divides by the width.
 */
#include "platform/frames/dib_rows.h"

#include <algorithm>

#include "platform/windows.h"

namespace vrt {
namespace {

// Follows the run-length codes over a cleared image.
class RleDecoder {
 public:
  RleDecoder(IntSize size, size_t row_bytes, bool nibbles, std::span<const uint8_t> in, std::span<uint8_t> out)
      : size_(size), row_bytes_(row_bytes), nibbles_(nibbles), in_(in), out_(out) {}

  void Run() {
    while (y_ < size_.height && in_.size() >= 2) {
      const uint8_t count = Next();
      const uint8_t value = Next();
      if (count == 0 && value == kEndOfLine) {
        x_ = 0;
        ++y_;
        continue;
      }
      // A position past the right edge moves on to the next row. This comes after the end-of-line
      // test: with a width of 10 and a full row, x is 10, and wrapping first would make the end of
      // line skip a row.
      y_ += x_ / size_.width;
      x_ %= size_.width;
      if (count > 0) {
        for (int i = 0; i < count; ++i) Put(PixelOf(value, i));
      } else if (value == kEndOfBitmap) {
        return;
      } else if (value == kDelta) {
        x_ += Next();
        y_ += Next();
      } else {
        // Values from 3 up are the number of literal pixels that follow.
        CopyPixels(value);
      }
    }
  }

 private:
  static constexpr uint8_t kEndOfLine = 0;
  static constexpr uint8_t kEndOfBitmap = 1;
  static constexpr uint8_t kDelta = 2;

  // 0 past the end of the input.
  uint8_t Next() {
    if (in_.empty()) return 0;
    const uint8_t byte = in_.front();
    in_ = in_.subspan(1);
    return byte;
  }

  // The pixel that `byte` supplies at a position in its run.
  uint8_t PixelOf(uint8_t byte, int position) const { return !nibbles_ ? byte : position % 2 ? byte & 0xF : byte >> 4; }

  void CopyPixels(int count) {
    uint8_t byte = 0;
    for (int i = 0; i < count; ++i) {
      if (!nibbles_ || i % 2 == 0) byte = Next();
      Put(PixelOf(byte, i));
    }
    // Literal pixels are padded to an even number of bytes: five nibbles take three bytes, so a
    // fourth is passed over.
    const int bytes = nibbles_ ? (count + 1) / 2 : count;
    if (bytes % 2) Next();
  }

  void Put(uint8_t pixel) {
    // The position advances even when the pixel is dropped, so later codes still land in the right
    // place.
    const int64_t x = x_++;
    const auto column = static_cast<size_t>(nibbles_ ? x / 2 : x);
    // The rows are too short for the pixels when the depth does not suit the compression.
    if (x >= size_.width || y_ >= size_.height || column >= row_bytes_) return;
    // The first pixel of a byte takes the high nibble. Or-ing is enough since the image starts as
    // zeros and no pixel is visited twice.
    out_[static_cast<size_t>(y_) * row_bytes_ + column] |= nibbles_ && x % 2 == 0 ? pixel << 4 : pixel;
  }

  IntSize size_;
  size_t row_bytes_;
  bool nibbles_;
  std::span<const uint8_t> in_;
  std::span<uint8_t> out_;
  int64_t x_ = 0;
  int64_t y_ = 0;
};

}  // namespace

bool DecodeDibRle(IntSize size, uint16_t bits_per_pixel, uint32_t compression, std::span<const uint8_t> in,
                  std::span<uint8_t> out) {
  if (compression != BI_RGB && compression != BI_RLE8 && compression != BI_RLE4) return false;
  // An image without pixels succeeds and leaves `out` untouched.
  if (size.width < 1 || size.height < 1) return true;
  const uint64_t row_bytes = DibRowBytes(size.width, bits_per_pixel);
  if (!HoldsRows(out.size(), row_bytes, size.height)) return false;

  // Bytes of `out` beyond the last row keep their values.
  const std::span<uint8_t> image = out.first(static_cast<size_t>(row_bytes * size.height));
  std::ranges::fill(image, 0);
  if (compression == BI_RGB) {
    std::copy_n(in.begin(), std::min(in.size(), image.size()), image.begin());
  } else {
    RleDecoder(size, static_cast<size_t>(row_bytes), compression == BI_RLE4, in, image).Run();
  }
  return true;
}

}  // namespace vrt
