// CDib: storage, copies and conversions.
#include "raster/bitmaps/dib.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/checked.h"
#include "platform/frames/dib_rows.h"
#include "platform/frames/frame_dib.h"
#include "raster/bitmaps/built_in_patterns.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "raster/bitmaps/gdi_bitmap.h"
#include "raster/bitmaps/masked_dib.h"

namespace vrt {
namespace {

template <typename Byte>
std::span<Byte> LineOf(const CDib& dib, std::span<Byte> bits, int32_t y) {
  if (bits.empty() || y < 0 || y >= dib.height()) return {};
  return bits.subspan(size_t{dib.stride()} * (dib.height() - 1 - y), dib.stride());
}

}  // namespace

std::optional<size_t> DibByteCount(const DibFormat& format) {
  // A negative width is turned away before a row size is derived from it.
  if (format.size.width < 0) return std::nullopt;
  const auto plain = CheckedSize(DibRowBytes(format.size.width, format.bits_per_pixel), format.size.height);
  // With no stated image size the rows alone decide: 10 rows of 5 pixels at 24 bits need 15 bytes
  // each, padded to 16, so 160 in all. A stated size that passes the test below is used as it is,
  // even when it is larger than the rows.
  if (!plain || format.image_size == 0) return plain;
  const bool enough =
      format.compression == BI_RGB ? format.image_size >= *plain : CanExpandRuns(format.image_size, *plain);
  return enough ? CheckedSize(format.image_size) : std::nullopt;
}

CDib::CDib(const DibFormat& format, std::span<const uint8_t> bits, std::span<const ColourValue> colours)
    : CBitmapObject(format.size),
      bits_per_pixel_(format.bits_per_pixel),
      compression_(format.compression),
      image_size_(format.image_size),
      stride_(static_cast<uint32_t>(DibRowBytes(format.size.width, format.bits_per_pixel))),
      pixels_per_metre_(format.pixels_per_metre),
      colours_used_(format.colours_used),
      colours_important_(format.colours_important) {
  // Both setters work out their sizes from the members, so they can run only after the
  // initialisers above.
  SetDibPalette(colours);
  if (!bits.empty()) SetDibBits({bits.begin(), bits.end()});
}

// Builds a DIB without pixels from the header first, so that the table size and the byte count
// come from the same rules as everywhere else. An 8 x 8 image at 1 bit needs 40 bytes of header, 8
// of colour table and 32 of pixels, 80 together.
std::unique_ptr<CDib> CDib::InitDibFromPacked(std::span<const uint8_t> packed) {
  BITMAPINFOHEADER header;
  if (packed.size() < sizeof header) return nullptr;
  // Copied out rather than cast, since the bytes of `packed` need not be aligned for the
  // structure.
  std::memcpy(&header, packed.data(), sizeof header);
  auto dib = std::make_unique<CDib>(DibFormat{.size = {header.biWidth, header.biHeight},
                                              .bits_per_pixel = header.biBitCount,
                                              .compression = header.biCompression,
                                              .image_size = header.biSizeImage,
                                              .pixels_per_metre = {header.biXPelsPerMeter, header.biYPelsPerMeter},
                                              .colours_used = header.biClrUsed,
                                              .colours_important = header.biClrImportant});

  std::vector<RGBQUAD> quads(dib->GetDibPaletteSize());
  const size_t table_bytes = std::span(quads).size_bytes();
  const std::optional<size_t> byte_count = DibByteCount(dib->format());
  // This test has to come before the table and pixels are taken from `packed`. Bytes after the
  // pixels are ignored.
  if (!byte_count || packed.size() < sizeof header + table_bytes + *byte_count) return nullptr;
  // Without a table `packed` may end right after the header, and then there is no element at that
  // index.
  if (!quads.empty()) std::memcpy(quads.data(), &packed[sizeof header], table_bytes);
  dib->SetDibPaletteFromQuads(quads);
  const auto bits = packed.subspan(sizeof header + table_bytes, *byte_count);
  dib->SetDibBits({bits.begin(), bits.end()});
  return dib;
}

DibFormat CDib::format() const {
  return {size(), bits_per_pixel_, compression_, image_size_, pixels_per_metre_, colours_used_, colours_important_};
}

std::span<const uint8_t> CDib::Line(int32_t y) const {
  // Run-length coded rows have no fixed length, so no line can be found by its stride.
  return compression_ == BI_RGB ? LineOf(*this, bits(), y) : std::span<const uint8_t>();
}

std::span<uint8_t> CDib::Line(int32_t y) {
  return compression_ == BI_RGB ? LineOf(*this, bits(), y) : std::span<uint8_t>();
}

size_t CDib::GetDibPaletteSize() const {
  return bits_per_pixel_ == 1 || bits_per_pixel_ == 4 || bits_per_pixel_ == 8 ? size_t{1} << bits_per_pixel_ : 0;
}

bool CDib::SetDibBits(std::vector<uint8_t> bits) {
  // A format without a valid byte count counts as 0 here, which leaves the DIB without pixels
  // instead of with a block of the wrong size.
  bits.resize(DibByteCount(format()).value_or(0));
  bits_ = std::move(bits);
  return !bits_.empty();
}

bool CDib::SetDibPalette(std::span<const ColourValue> colours) {
  if (colours.empty() || GetDibPaletteSize() == 0) return false;
  // The new palette is filled aside and then moved in, so `colours` may be a view of the present
  // one. Three colours given to a 4-bit image leave entries 3 to 15 black.
  std::vector<ColourValue> palette(GetDibPaletteSize(), StockBlackColour);
  std::copy_n(colours.begin(), std::min(colours.size(), palette.size()), palette.begin());
  palette_ = std::move(palette);
  return true;
}

bool CDib::SetDibPaletteFromQuads(std::span<const RGBQUAD> quads) {
  std::vector<ColourValue> colours;
  colours.reserve(quads.size());
  // The reserved byte of the quad is dropped.
  for (const RGBQUAD quad : quads) colours.push_back({Rgb{quad.rgbRed, quad.rgbGreen, quad.rgbBlue}});
  return SetDibPalette(colours);
}

bool CDib::SetDibPaletteEntries(std::span<const ColourValue> colours, size_t start) {
  // An image without a palette is refused here too, as no `start` is below a size of 0.
  if (colours.empty() || start >= palette_.size()) return false;
  // Colours beyond the end are dropped: with 16 entries, 5 colours from entry 14 on replace only
  // entries 14 and 15.
  std::copy_n(colours.begin(), std::min(colours.size(), palette_.size() - start), &palette_[start]);
  return true;
}

bool CDib::MakePatternDib(uint32_t index, const ColourValue& colour0, const ColourValue& colour1) {
  if (index >= BuiltInPatterns.size()) return false;
  *this = CDib({.size = {8, 8}, .bits_per_pixel = 1, .image_size = 32}, {}, std::array{colour0, colour1});
  // The block starts as zeros. A row is one byte of pattern and three of padding, hence the image
  // size of 32 for 8 rows, and the padding stays 0.
  AllocateDibBits();
  for (int32_t y = 0; y < height(); ++y) Line(y)[0] = BuiltInPatterns[index][y];
  return true;
}

// Resets the transparent flag as well, unlike Assign.
void CDib::ClearDib() { *this = CDib(); }

std::vector<uint8_t> CDib::Pack(Packing packing) const {
  // Sized by the depth, not by the palette, so the table is complete even when the palette is
  // empty; its entries are then zero, that is, black.
  std::vector<RGBQUAD> quads(GetDibPaletteSize());
  std::ranges::transform(palette_, quads.begin(), [](const ColourValue& colour) {
    const Rgb rgb = ColourToRGB(colour);
    return RGBQUAD{rgb.blue, rgb.green, rgb.red, 0};
  });
  const BITMAPINFOHEADER header{.biSize = sizeof(BITMAPINFOHEADER),
                                .biWidth = width(),
                                .biHeight = height(),
                                .biPlanes = GetPlanes(),
                                .biBitCount = bits_per_pixel_,
                                .biCompression = compression_,
                                .biSizeImage = image_size_,
                                .biXPelsPerMeter = pixels_per_metre_.x,
                                .biYPelsPerMeter = pixels_per_metre_.y,
                                .biClrUsed = 0,
                                .biClrImportant = colours_important_};
  std::vector<uint8_t> packed = PackDibHeader(header, quads);
  if (packing == Packing::WithPixels) packed.insert(packed.end(), bits_.begin(), bits_.end());
  return packed;
}

UniqueGlobal CDib::CopyDibToGlobal(Packing packing) const {
  // A header on its own claims no pixels, so only the form with pixels has to pass this test.
  if (packing == Packing::WithPixels && !IsWholeForGdi()) return nullptr;
  const std::vector<uint8_t> packed = Pack(packing);
  // A moveable block is a handle rather than an address, so it must be locked before it can be
  // written.
  UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, packed.size()));
  const ScopedGlobalLock lock(block.get());
  // On this path the block is still owned here and is freed on return.
  if (lock.bytes().empty()) return nullptr;
  CopyCommonBytes(packed, lock.bytes());
  return block;
}

bool CDib::IsWholeForGdi() const {
  // Each run-length encoding belongs to one depth. Others, such as BI_BITFIELDS, rely on data that
  // Pack does not write.
  return !bits_.empty() && (compression_ == BI_RGB || (compression_ == BI_RLE4 && bits_per_pixel_ == 4) ||
                            (compression_ == BI_RLE8 && bits_per_pixel_ == 8));
}

std::unique_ptr<CDib> CDib::CopyDibRect(const IntRect& rect) const {
  // The right and bottom edges are the last column and row inside the rectangle, so they must stay
  // below the width and height. {2, 1, 9, 4} makes a part of 8 x 4 pixels.
  if (rect.IsEmpty() || rect.left < 0 || rect.top < 0 || rect.right >= width() || rect.bottom >= height())
    return nullptr;
  DibFormat part_format = format();
  part_format.size = {rect.Width() + 1, rect.Height() + 1};
  // The old size describes the whole picture; 0 lets the byte count follow from the part's own
  // rows.
  part_format.image_size = 0;
  auto part = std::make_unique<CDib>(part_format, std::span<const uint8_t>(), palette_);
  part->AllocateDibBits();
  // Without pixels that can be read one by one the part keeps its zeroed block. For a run-length
  // coded picture, ExpandRuns gives a DIB from which a part can be cut.
  if (!HasEditablePixels()) return part;

  const auto left = static_cast<size_t>(rect.left);
  const auto count = static_cast<size_t>(part->width());
  // This is 1 at 8 bits, 3 at 24, and 0 at 1 or 4 bits, where several pixels share a byte. Those
  // are moved one index at a time, because `left` may fall in the middle of a byte.
  const size_t bytes_per_pixel = bits_per_pixel_ / 8;
  for (int32_t y = 0; y < part->height(); ++y) {
    const std::span<const uint8_t> from = Line(rect.top + y);
    const std::span<uint8_t> to = part->Line(y);
    if (bytes_per_pixel != 0) {
      CopyCommonBytes(from.subspan(left * bytes_per_pixel, count * bytes_per_pixel), to);
      continue;
    }
    for (size_t x = 0; x < count; ++x) {
      SetPixelIndex(to.data(), x, bits_per_pixel_, GetPixelIndex(from.data(), left + x, bits_per_pixel_));
    }
  }
  return part;
}

std::optional<CDib> CDib::ExpandRuns() const {
  if (compression_ == BI_RGB || !IsWholeForGdi()) return std::nullopt;
  DibFormat plain = format();
  plain.compression = BI_RGB;
  // The old size counts encoded bytes and would be wrong for plain rows.
  plain.image_size = 0;
  CDib expanded(plain, {}, palette_);
  expanded.transparent_flag_ = transparent_flag_;
  // The decoder writes into a block that must already have its full size. If there is none to
  // allocate, the answer is still a DIB, but one without pixels.
  if (expanded.AllocateDibBits()) DecodeDibRle(size(), bits_per_pixel_, compression_, bits_, expanded.bits_);
  return expanded;
}

std::unique_ptr<CBitmapObject> CDib::Clone() const { return std::make_unique<CDib>(*this); }

std::unique_ptr<CBitmapObject> CDib::MoveToClone() { return std::make_unique<CDib>(std::move(*this)); }

void CDib::Assign(const CBitmapObject& other) {
  const auto* dib = dynamic_cast<const CDib*>(&other);
  if (!dib) return;
  // Other kinds of bitmap leave this one unchanged. Copying first lets `other` be this very DIB,
  // and this DIB's flag goes into the copy because the move replaces all members.
  CDib copy = *dib;
  copy.transparent_flag_ = transparent_flag_;
  *this = std::move(copy);
}

bool CDib::IsEqual(const CBitmapObject& other) const {
  if (other.type() != BitmapTypeCode::Dib) return false;
  const auto& dib = static_cast<const CDib&>(other);
  // The pixel blocks are compared byte for byte, row padding included, so two DIBs that look alike
  // can differ here.
  return format() == dib.format() && std::ranges::equal(palette_, dib.palette_, ColoursEqual) && bits_ == dib.bits_;
}

std::unique_ptr<CGdiBitmap> CDib::ToGdiBitmap() const {
  return IsMonochrome() ? CGdiBitmap::GdiBitmapFromDibOnScreen(*this) : nullptr;
}

std::unique_ptr<CDib> CDib::ToDib() const { return std::make_unique<CDib>(*this); }

std::unique_ptr<CMaskedDib> CDib::ToMaskedDib() const { return std::make_unique<CMaskedDib>(*this); }

std::unique_ptr<CFrameBitmap> CDib::ToFrameBitmap() const { return std::make_unique<CFrameBitmap>(*this); }

}  // namespace vrt
