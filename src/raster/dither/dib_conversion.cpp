#include "raster/dither/dib_conversion.h"

#include <algorithm>

#include "raster/dither/halftone.h"

namespace vrt {
namespace {

bool IsConvertibleDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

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
  if (dib.header.biBitCount == 24) return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
  const size_t index = GetPixelIndex(row, x, dib.header.biBitCount);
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

void WritePixel(uint8_t* row, size_t x, int depth, COLORREF colour, IntPoint on_device) {
  switch (depth) {
    case 1: SetPixelIndex(row, x, 1, DitherMonoBit(colour, on_device.x, on_device.y)); break;
    case 4: SetPixelIndex(row, x, 4, DitherVgaIndex(colour, on_device.x, on_device.y)); break;
    case 8: row[x] = DitherColourIndex(colour, on_device.x, on_device.y); break;
    default:
      row[3 * x] = GetBValue(colour);
      row[3 * x + 1] = GetGValue(colour);
      row[3 * x + 2] = GetRValue(colour);
  }
}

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

}  // namespace vrt
