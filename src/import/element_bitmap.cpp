/*
 * Builds DIBs from the stored rows of bitmap elements in two ways, by whether the pixels need a
 * palette. Either way the sizes are checked against the rows before a blank DIB is allocated and
 * filled line by line. An indexed bitmap must get its palette while the rows are still there,
 * because AttachElementBitmap releases them. A DIB that exists is not built again.
 */
#include "import/element_bitmap.h"

#include <utility>

#include "platform/frames/dib_rows.h"

namespace vrt {
namespace {

// With 8 planes an index still fits the one byte that DibFromPlanes gives each pixel.
constexpr int kMaxPlanes = 8;
constexpr size_t kPaletteEntryBytes = 4;

// A stored line is `planes` rows, one after the other.
bool HoldsImage(const BitmapData& bitmap, int planes) {
  // Widened to 64 bits before multiplying. A row of 10 pixels at 24 bits needs 240 bits, so at
  // least 30 bytes.
  return bitmap.size.width > 0 && bitmap.size.height > 0 &&
         int64_t{bitmap.bytes_per_row} * 8 >= int64_t{bitmap.size.width} * bitmap.bits_per_pixel &&
         HoldsRows(bitmap.rows.size(), bitmap.bytes_per_row * planes, bitmap.size.height);
}

// `index` counts rows, not lines, and must lie within what HoldsImage has checked.
std::span<const uint8_t> StoredRow(const BitmapData& bitmap, size_t index) {
  return std::span(bitmap.rows).subspan(index * bitmap.bytes_per_row, bitmap.bytes_per_row);
}

std::unique_ptr<CDib> MakeBlankDib(IntSize size, int16_t bits_per_pixel) {
  auto dib = std::make_unique<CDib>(DibFormat{.size = size, .bits_per_pixel = static_cast<uint16_t>(bits_per_pixel)});
  return dib->AllocateDibBits() ? std::move(dib) : nullptr;
}

std::unique_ptr<CDib> DibFromPackedRows(const BitmapData& bitmap) {
  if (!HoldsImage(bitmap, 1)) return nullptr;
  auto dib = MakeBlankDib(bitmap.size, bitmap.bits_per_pixel);
  if (!dib) return nullptr;
  for (int32_t y = 0; y < bitmap.size.height; ++y) {
    CopyCommonBytes(StoredRow(bitmap, y), dib->Line(y));
    // DIBs hold blue first. The swap covers the pixels alone, 15 bytes for a width of 5, and
    // leaves any padding.
    if (bitmap.bits_per_pixel == 24) SwapRedAndBlue(dib->Line(y).first(3 * static_cast<size_t>(bitmap.size.width)));
  }
  return dib;
}

// Plane p gives bit p of each pixel's index.
std::unique_ptr<CDib> DibFromPlanes(const BitmapData& bitmap) {
  if (!HoldsImage(bitmap, bitmap.planes)) return nullptr;
  auto dib = MakeBlankDib(bitmap.size, 8);
  if (!dib) return nullptr;
  for (int32_t y = 0; y < bitmap.size.height; ++y) {
    const std::span<uint8_t> line = dib->Line(y);
    for (int plane = 0; plane < bitmap.planes; ++plane) {
      const uint8_t* row = StoredRow(bitmap, y * bitmap.planes + plane).data();
      // Bits are ORed in, so the line has to start out as zeros. Set bits in planes 0 and 2 give
      // index 1 + 4 = 5.
      for (int32_t x = 0; x < bitmap.size.width; ++x) line[x] |= GetPixelIndex(row, x, 1) << plane;
    }
  }
  return dib;
}

std::unique_ptr<CDib> MakeMonochromeDib(const PictureElement& element, const BitmapData& bitmap) {
  auto dib = DibFromPackedRows(bitmap);
  if (!dib) return nullptr;
  // Clear bits take the line colour and set bits the second colour.
  dib->SetDibPalette(std::array{ColourFromCOLORREF(element.line_colour), ColourFromCOLORREF(element.second_colour)});
  dib->set_transparent_flag(!element.flags.Has(ElementFlag::OpaqueBackground));
  return dib;
}

}  // namespace

void AttachElementBitmap(PictureElement& element) {
  auto* bitmap = element.As<BitmapData>();
  if (!bitmap) return;
  if (!bitmap->dib && bitmap->bits_per_pixel == 1) bitmap->dib = MakeMonochromeDib(element, *bitmap);
  if (!bitmap->dib && bitmap->bits_per_pixel == 24 && bitmap->planes == 1) bitmap->dib = DibFromPackedRows(*bitmap);
  // Assigning a new vector gives the memory back, which clear() need not do. It has to follow both
  // attempts above, as they read the rows.
  bitmap->rows = std::vector<uint8_t>();
}

bool AttachIndexedBitmap(BitmapData& bitmap, std::span<const uint8_t> palette) {
  const int depth = bitmap.bits_per_pixel;
  const bool packed = bitmap.planes == 1 && (depth == 1 || depth == 4 || depth == 8);
  const bool planar = depth == 1 && bitmap.planes > 1 && bitmap.planes <= kMaxPlanes;
  // The depth and planes are tested first, which bounds the shift to 8. One plane of 4 bits needs
  // 4 << 4 = 64 bytes, three planes of 1 bit need 4 << 3 = 32.
  if ((!packed && !planar) || palette.size() != kPaletteEntryBytes << (depth * bitmap.planes)) return false;

  // A further palette only recolours the pixels.
  if (!bitmap.dib) bitmap.dib = packed ? DibFromPackedRows(bitmap) : DibFromPlanes(bitmap);
  std::vector<ColourValue> colours;
  for (size_t i = 0; i < palette.size(); i += kPaletteEntryBytes) {
    colours.push_back({Rgb{palette[i], palette[i + 1], palette[i + 2]}});
  }
  return bitmap.dib && bitmap.dib->SetDibPalette(colours);
}

}  // namespace vrt
