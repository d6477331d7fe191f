// CDib: reading, filling and inverting pixels.
#include <algorithm>
#include <array>

#include "platform/frames/dib_rows.h"
#include "platform/frames/frame_pixels.h"
#include "raster/bitmaps/dib.h"

namespace vrt {
namespace {

// Complementing a COLORREF also sets its unused top byte; this mask clears it again.
constexpr COLORREF kAllChannels = 0xFFFFFF;

std::vector<COLORREF> ToColorRefs(std::span<const ColourValue> palette) {
  std::vector<COLORREF> table(palette.size());
  std::ranges::transform(palette, table.begin(), ColourToCOLORREF);
  return table;
}

// Replaces the pixels of `rect`, which lies inside the image, by those of `rewrite(byte)`; the other pixels of a byte
// stay as they are.
template <typename Rewrite>
void RewriteBytes(CDib& dib, const IntRect& rect, Rewrite rewrite) {
  // Pixels run from the high bits of a byte to the low ones, and the right edge is included. At 4
  // bits, columns 1 to 4 are bits 4 to 19: the low half of byte 0 (mask 0x0F), all of byte 1, and
  // the high half of byte 2 (mask 0xF0). At 8 and 24 bits both masks are 0xFF.
  const uint64_t first_bit = uint64_t{dib.GetBitsPerPixel()} * rect.left;
  const uint64_t last_bit = uint64_t{dib.GetBitsPerPixel()} * (rect.right + 1) - 1;
  const auto first = static_cast<size_t>(first_bit / 8);
  const auto last = static_cast<size_t>(last_bit / 8);
  const int first_mask = 0xFF >> first_bit % 8;
  const int last_mask = 0xFF << (7 - last_bit % 8) & 0xFF;
  const auto rewrite_under = [&](uint8_t& byte, int mask) {
    byte = static_cast<uint8_t>((byte & ~mask) | (rewrite(byte) & mask));
  };

  for (int32_t y = rect.top; y <= rect.bottom; ++y) {
    const std::span<uint8_t> line = dib.Line(y);
    // When the run begins and ends in one byte, both masks apply: columns 2 to 5 at 1 bit give
    // 0x3F & 0xFC, which is 0x3C.
    rewrite_under(line[first], first == last ? first_mask & last_mask : first_mask);
    for (size_t i = first + 1; i < last; ++i) line[i] = rewrite(line[i]);
    if (first != last) rewrite_under(line[last], last_mask);
  }
}

// A byte of pixels in `colour`, at 1, 4 or 8 bits.
uint8_t FillByte(const CDib& dib, const ColourValue& colour) {
  // A 1-bit image does not consult its palette here: a lightness above 0 sets all eight pixels of
  // the byte, and 0 clears them.
  if (dib.IsMonochrome()) {
    const Rgb rgb = ColourToRGB(colour);
    return RGBtoL({rgb.blue, rgb.green, rgb.red}) > 0 ? 0xFF : 0;
  }
  const size_t index = FindNearestPaletteEntry(ColourToCOLORREF(colour), ToColorRefs(dib.palette()));
  // Multiplying by 0x11 puts the index into both halves of the byte, so 5 becomes 0x55.
  return static_cast<uint8_t>(dib.GetBitsPerPixel() == 4 ? index * 0x11 : index);
}

// Takes a byte of 4- or 8-bit pixels to the entries that are nearest to their complements.
std::array<uint8_t, 256> InversionTable(const CDib& dib) {
  const std::vector<COLORREF> colours = ToColorRefs(dib.palette());
  std::array<uint8_t, 256> inverse{};
  for (size_t i = 0; i < colours.size(); ++i) {
    // Works from colours and not from indices, as the complement of an index may name an unrelated
    // colour. Entries past the palette stay 0.
    inverse[i] = static_cast<uint8_t>(FindNearestPaletteEntry(~colours[i] & kAllChannels, colours));
  }
  if (dib.GetBitsPerPixel() == 8) return inverse;
  std::array<uint8_t, 256> pairs;
  // Two pixels are looked up at once: byte 0x3A takes its high half from inverse[3] and its low
  // half from inverse[10].
  for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = static_cast<uint8_t>(inverse[i >> 4] << 4 | inverse[i & 0xF]);
  return pairs;
}

}  // namespace

size_t FindNearestPaletteEntry(COLORREF colour, std::span<const COLORREF> table) {
  const Rgb wanted = RgbFromCOLORREF(colour);
  const auto square = [](int value) { return value * value; };
  // An empty table also gives 0, so the result is a valid index only if the table has entries.
  size_t nearest = 0;
  int least = INT32_MAX;
  for (size_t i = 0; i < table.size(); ++i) {
    const auto [red, green, blue] = RgbFromCOLORREF(table[i]);
    const int distance = square(red - wanted.red) + square(green - wanted.green) + square(blue - wanted.blue);
    // Equal distances pass on to replace the earlier find. In a 4-bit palette of 3 colours padded
    // with black, a search for black ends at entry 15.
    if (distance > least) continue;
    least = distance;
    nearest = i;
  }
  return nearest;
}

bool CDib::HasEditablePixels() const {
  // Depths such as 16 and 32 bits have no palette size and so are left out.
  return compression_ == BI_RGB && !bits_.empty() && (bits_per_pixel_ == 24 || GetDibPaletteSize() != 0);
}

IntRect CDib::EditablePartOf(const IntRect& rect) const {
  return HasEditablePixels() ? IntersectIntRect(rect, PixelBounds()) : kEmptyIntRect;
}

ColourValue CDib::GetPixel(IntPoint point) const {
  // White stands for a point outside the image or in compressed pixels. Inside an uncompressed
  // image, black stands for missing pixels, a depth that cannot be read, or a missing palette.
  if (compression_ != BI_RGB || !PixelBounds().Contains(point)) return StockWhiteColour;
  if (!HasEditablePixels()) return StockBlackColour;
  const std::span<const uint8_t> line = Line(point.y);
  const auto x = static_cast<size_t>(point.x);
  // The three bytes of a pixel are stored as blue, green, red.
  if (bits_per_pixel_ == 24) return {Rgb{line[3 * x + 2], line[3 * x + 1], line[3 * x]}};
  return palette_.empty() ? StockBlackColour : palette_[GetPixelIndex(line.data(), x, bits_per_pixel_)];
}

bool CDib::TestMaskAt(IntPoint point) const {
  // The qualified call keeps to this class's own test even if a derived class overrides
  // IsTransparent. That test implies 1 bit per pixel, and the bounds test must precede the read
  // from the line.
  return CDib::IsTransparent() && HasEditablePixels() && PixelBounds().Contains(point) &&
         GetPixelIndex(Line(point.y).data(), point.x, 1);
}

void CDib::SetPixel(IntPoint point, const ColourValue& colour) {
  FillRect({point.x, point.y, point.x, point.y}, colour);
}

void CDib::FillRect(const IntRect& rect, const ColourValue& colour) {
  const IntRect part = EditablePartOf(rect);
  if (part.IsEmpty()) return;
  if (bits_per_pixel_ != 24) {
    // The byte is worked out once, in the capture, and not again for each byte written.
    return RewriteBytes(*this, part, [value = FillByte(*this, colour)](uint8_t) { return value; });
  }

  const Rgb rgb = ColourToRGB(colour);
  const size_t offset = size_t{3} * part.left;
  // Only the first line is built pixel by pixel; the others are copied from it. Columns 2 to 4
  // start at byte 6 and take 9 bytes, as the right edge is included.
  const std::span<uint8_t> first_line = Line(part.top).subspan(offset, size_t{3} * (part.Width() + 1));
  for (size_t i = 0; i < first_line.size(); i += 3) {
    first_line[i] = rgb.blue;
    first_line[i + 1] = rgb.green;
    first_line[i + 2] = rgb.red;
  }
  for (int32_t y = part.top + 1; y <= part.bottom; ++y) CopyCommonBytes(first_line, Line(y).subspan(offset));
}

void CDib::InvertRect(const IntRect& rect) {
  const IntRect part = EditablePartOf(rect);
  if (part.IsEmpty()) return;
  // At 24 bits, flipping the bits complements the channels; at 1 bit, it exchanges the two palette
  // entries. Palette indices at 4 and 8 bits need the table instead.
  if (bits_per_pixel_ == 1 || bits_per_pixel_ == 24) {
    RewriteBytes(*this, part, [](uint8_t byte) { return static_cast<uint8_t>(~byte); });
  } else {
    RewriteBytes(*this, part, [table = InversionTable(*this)](uint8_t byte) { return table[byte]; });
  }
}

}  // namespace vrt
