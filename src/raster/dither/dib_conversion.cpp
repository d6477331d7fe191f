#include "raster/dither/dib_conversion.h"

#include <algorithm>

#include "raster/dither/halftone.h"

namespace vrt {
namespace {

bool IsConvertibleDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

bool HoldsRows(size_t bytes, uint64_t row_bytes, int64_t rows) {
  return row_bytes == 0 || static_cast<uint64_t>(rows) <= bytes / row_bytes;
}

bool IsRangeInside(int32_t start, int32_t length, int64_t limit) {
  return start >= 0 && length >= 1 && int64_t{start} + length <= limit;
}

bool CanConvert(const DibView& dib, const DibConversion& conversion, size_t out_bytes) {
  const BITMAPINFOHEADER& header = dib.header;
  const auto& [origin, source_size, dither_origin, size, depth, average] = conversion;
  const int64_t rows = std::max<int64_t>(header.biHeight, -int64_t{header.biHeight});
  return header.biPlanes == 1 && header.biCompression == BI_RGB && IsConvertibleDepth(header.biBitCount) &&
         IsConvertibleDepth(depth) && size.width >= 1 && size.height >= 1 &&
         IsRangeInside(origin.x, source_size.width, header.biWidth) &&
         IsRangeInside(origin.y, source_size.height, rows) &&
         HoldsRows(dib.bits.size(), DibRowBytes(header.biWidth, header.biBitCount),
                   int64_t{origin.y} + source_size.height) &&
         HoldsRows(out_bytes, DibRowBytes(size.width, depth), size.height);
}

RGBQUAD ReadPixel(const DibView& dib, const uint8_t* row, size_t x) {
  size_t index = 0;
  switch (dib.header.biBitCount) {
    case 1: index = row[x / 8] >> (7 - x % 8) & 1; break;
    case 4: index = row[x / 2] >> (x % 2 ? 0 : 4) & 0xF; break;
    case 8: index = row[x]; break;
    default: return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
  }
  return index < dib.colours.size() ? dib.colours[index] : RGBQUAD{};
}

COLORREF MeanColour(const DibView& dib, size_t left, size_t first_row, IntSize box) {
  const auto row_bytes = static_cast<size_t>(DibRowBytes(dib.header.biWidth, dib.header.biBitCount));
  uint64_t red = 0;
  uint64_t green = 0;
  uint64_t blue = 0;
  for (int32_t y = 0; y < box.height; ++y) {
    const uint8_t* row = &dib.bits[(first_row + y) * row_bytes];
    for (int32_t x = 0; x < box.width; ++x) {
      const RGBQUAD pixel = ReadPixel(dib, row, left + x);
      red += pixel.rgbRed;
      green += pixel.rgbGreen;
      blue += pixel.rgbBlue;
    }
  }
  const uint64_t count = static_cast<uint64_t>(box.width) * box.height;
  return count == 1 ? RGB(red, green, blue) : RGB(red / count, green / count, blue / count);
}

void ReplaceBits(uint8_t& byte, int mask, int shift, int value) {
  byte = static_cast<uint8_t>((byte & ~(mask << shift)) | value << shift);
}

void WritePixel(uint8_t* row, size_t x, int depth, COLORREF colour, IntPoint on_device) {
  switch (depth) {
    case 1:
      ReplaceBits(row[x / 8], 1, static_cast<int>(7 - x % 8), DitherMonoBit(colour, on_device.x, on_device.y));
      break;
    case 4: ReplaceBits(row[x / 2], 0xF, x % 2 ? 0 : 4, DitherVgaIndex(colour, on_device.x, on_device.y)); break;
    case 8: row[x] = DitherColourIndex(colour, on_device.x, on_device.y); break;
    default:
      row[3 * x] = GetBValue(colour);
      row[3 * x + 1] = GetGValue(colour);
      row[3 * x + 2] = GetRValue(colour);
  }
}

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
    const int bytes = nibbles_ ? (count + 1) / 2 : count;
    if (bytes % 2) Next();
  }

  void Put(uint8_t pixel) {
    const int64_t x = x_++;
    const auto column = static_cast<size_t>(nibbles_ ? x / 2 : x);
    // The rows are too short for the pixels when the depth does not suit the compression.
    if (x >= size_.width || y_ >= size_.height || column >= row_bytes_) return;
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

bool ConvertDibDepth(const DibView& dib, const DibConversion& conversion, std::span<uint8_t> out) {
  if (!CanConvert(dib, conversion, out.size())) return false;

  const auto& [origin, source_size, dither_origin, size, depth, average] = conversion;
  const IntSize box =
      average ? IntSize{std::max(1, source_size.width / size.width), std::max(1, source_size.height / size.height)}
              : IntSize{1, 1};
  const auto row_bytes = static_cast<size_t>(DibRowBytes(size.width, depth));
  for (int32_t y = 0; y < size.height; ++y) {
    const auto source_y = static_cast<size_t>(origin.y + int64_t{source_size.height} * y / size.height);
    for (int32_t x = 0; x < size.width; ++x) {
      const auto source_x = static_cast<size_t>(origin.x + int64_t{source_size.width} * x / size.width);
      WritePixel(&out[y * row_bytes], x, depth, MeanColour(dib, source_x, source_y, box),
                 dither_origin + IntPoint{x, y});
    }
  }
  return true;
}

bool DecodeDibRle(IntSize size, uint16_t bits_per_pixel, uint32_t compression, std::span<const uint8_t> in,
                  std::span<uint8_t> out) {
  if (compression != BI_RGB && compression != BI_RLE8 && compression != BI_RLE4) return false;
  if (size.width < 1 || size.height < 1) return true;
  const uint64_t row_bytes = DibRowBytes(size.width, bits_per_pixel);
  if (!HoldsRows(out.size(), row_bytes, size.height)) return false;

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
