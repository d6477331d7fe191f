// CDib: its stored forms. The pixels are read before anything is sized by the header, so a header alone costs nothing.
#include <algorithm>
#include <utility>

#include "base/checked.h"
#include "geometry/geometry_io.h"
#include "platform/frames/dib_rows.h"
#include "raster/bitmaps/dib.h"
#include "streams/record_stream.h"
#include "styles/colour/colour_io.h"

namespace vrt {
namespace {

// What ReadDibRecord takes before the palette: two sizes of 4 bytes, depth and compression of 2
// each, the image size of 4, the resolution of 8, and two colour counts of 2 each.
constexpr uint32_t kDibRecordHeaderSize = 28;
// Stored in the top bit of a depth or of a count of planes.
constexpr uint8_t kTransparentBit = 0x80;

using ColourReader = bool (*)(ColourValue&, CRecordStream&);

// The common tail of both newer layouts, which differ in their header and in how a colour is
// stored. A format without a valid byte count is refused before any of it is read.
std::optional<CDib> ReadPaletteAndPixels(CRecordStream& stream, const DibFormat& format, ColourReader read_colour) {
  const std::optional<size_t> byte_count = DibByteCount(format);
  if (!byte_count) return std::nullopt;
  CDib dib(format);
  std::vector<ColourValue> colours;
  std::vector<uint8_t> bits;
  const auto read_entry = [&](ColourValue& colour) { return read_colour(colour, stream); };
  // The palette precedes the pixels in the stream, so the order of these two reads matters. At
  // depths without a palette the first one asks for 0 entries.
  if (!stream.ReadArray(dib.GetDibPaletteSize(), colours, read_entry) || !stream.ReadArray(*byte_count, bits)) {
    return std::nullopt;
  }
  dib.SetDibPalette(colours);
  dib.SetDibBits(std::move(bits));
  return dib;
}

std::optional<CDib> ReadDibRecord(CRecordStream& stream) {
  DibFormat format;
  // Compression and the two colour counts take 16 bits in the stream but 32 in the format.
  if (!stream.Read(format.size.width, format.size.height, format.bits_per_pixel, As<uint16_t>(format.compression),
                   format.image_size, format.pixels_per_metre, As<uint16_t>(format.colours_used),
                   As<uint16_t>(format.colours_important))) {
    return std::nullopt;
  }
  return ReadPaletteAndPixels(stream, format, ReadColour);
}

std::optional<CDib> ReadPositionalDib(CRecordStream& stream) {
  DibFormat format;
  uint8_t depth = 0;
  if (!stream.Read(depth, As<uint8_t>(format.compression), AsNumber(format.colours_used),
                   AsNumber(format.colours_important), format.image_size, format.pixels_per_metre, format.size.width,
                   format.size.height)) {
    return std::nullopt;
  }
  // Only newer streams keep the flag in the depth: 0x81 there means 1 bit and transparent, while
  // in older ones the whole byte is taken as the depth.
  const bool transparent = stream.version() > kStreamVersion300 && (depth & kTransparentBit);
  format.bits_per_pixel = transparent ? depth - kTransparentBit : depth;
  std::optional<CDib> dib = ReadPaletteAndPixels(stream, format, ReadColourPositional);
  if (dib) dib->set_transparent_flag(transparent);
  return dib;
}

// The header of the two older layouts, whose rows are stored top line first.
struct OldLayout {
  IntSize size;
  uint8_t planes = 0;
  uint8_t bits = 0;  // Of a pixel in one plane.
  uint32_t row_size = 0;

  // 0 for a combination that is no DIB depth.
  uint16_t Depth() const {
    // One plane of 4 bits and four planes of 1 bit both give depth 4; three planes of 8 bits give
    // 0.
    const uint16_t depth = planes == 1 ? bits : bits == 1 ? planes : 0;
    return depth == 1 || depth == 4 || depth == 8 || depth == 24 ? depth : 0;
  }
  bool HasFourPlanes() const { return planes == 4 && bits == 1; }
  // A spare byte, not a whole number of words.
  uint64_t PlaneSize() const { return (static_cast<uint64_t>(size.width) + 15) / 8; }
  // The least that the row conversions read without a length check of their own: 12 bytes for four
  // planes 16 pixels wide, 15 for 5 pixels at 24 bits. Other rows are copied only as far as they
  // go, so they have no minimum.
  uint64_t LeastRowSize() const {
    return HasFourPlanes() ? 4 * PlaneSize() : Depth() == 24 ? 3 * static_cast<uint64_t>(size.width) : 0;
  }
};

bool ReadOldPalette(CRecordStream& stream, const OldLayout& layout, std::vector<RGBQUAD>& quads) {
  if (layout.bits == 24) return true;
  const int index_bits = layout.planes * layout.bits;
  const auto read_entry = [&](RGBQUAD& quad) {
    // Read field by field, because the stream has red first while RGBQUAD begins with blue.
    return stream.Read(quad.rgbRed, quad.rgbGreen, quad.rgbBlue, quad.rgbReserved);
  };
  // Bounding the index to 8 bits first keeps the shift, and with it the table, to at most 256
  // entries.
  if (index_bits > 8 || !stream.ReadArray(1u << index_bits, quads, read_entry)) return false;
  // The old 1-bit table holds its two entries in the opposite order to the palette of a CDib.
  if (layout.Depth() == 1) std::swap(quads[0], quads[1]);
  return true;
}

// Works in pairs of pixels, so an odd width takes one more from the planes' padding.
void MergePlanes(const OldLayout& layout, std::span<const uint8_t> row, std::span<uint8_t> line) {
  const auto plane_size = static_cast<size_t>(layout.PlaneSize());
  const size_t count = (static_cast<size_t>(layout.size.width) + 1) / 2 * 2;
  for (size_t x = 0; x < count; ++x) {
    int index = 0;
    // Plane 0 supplies the lowest bit of the index: a pixel set in planes 0 and 2 only becomes 5.
    for (size_t plane = 0; plane < 4; ++plane) index |= GetPixelIndex(&row[plane * plane_size], x, 1) << plane;
    SetPixelIndex(line.data(), x, 4, static_cast<uint8_t>(index));
  }
}

bool ReadDibRows(CRecordStream& stream, const OldLayout& layout, CDib& dib) {
  const std::optional<size_t> stored_size = CheckedSize(layout.row_size, layout.size.height);
  const std::optional<size_t> byte_count = DibByteCount(dib.format());
  if (!stored_size || !byte_count || !CanPadRows(*stored_size, *byte_count)) return false;
  std::vector<uint8_t> rows;
  // The row size has to be checked before the loop below, where MergePlanes and the 24-bit copy
  // count on that many bytes in a row.
  if (layout.row_size < layout.LeastRowSize() || !stream.ReadArray(*stored_size, rows)) return false;
  // An image with no bytes of its own is no failure. Its rows have been read by now, so the stream
  // stands behind them.
  if (!dib.AllocateDibBits()) return true;

  for (int32_t y = 0; y < dib.height(); ++y) {
    const auto row = std::span(rows).subspan(size_t{layout.row_size} * y, layout.row_size);
    // `y` counts from the top on both sides; Line finds the matching place in the bottom-up block.
    const std::span<uint8_t> line = dib.Line(y);
    if (layout.HasFourPlanes()) {
      MergePlanes(layout, row, line);
    } else if (layout.Depth() == 24) {
      CopyCommonBytes(row.first(size_t{3} * dib.width()), line);
      // The stored pixels begin with red, those of a DIB with blue.
      SwapRedAndBlue(line.first(size_t{3} * dib.width()));
    } else {
      // Stored rows may be padded differently: a 2-byte row of 16 pixels at 1 bit fills half of
      // the DIB's 4-byte line, and the rest stays zero.
      CopyCommonBytes(row, line);
    }
  }
  return true;
}

std::optional<CDib> ReadOldDib(CRecordStream& stream, StoredBitmapType type) {
  uint32_t present = 0;
  if (!stream.Read(present)) return std::nullopt;
  // A stored absence is a successful read of an empty DIB, unlike the failures, which give none.
  if (present == 0) return CDib();

  OldLayout layout;
  if (!stream.Read(layout.size.width, layout.size.height, layout.planes, layout.bits, layout.row_size) ||
      (type == StoredBitmapType::ExtendedOldDib && !stream.Read(Unused<uint32_t>()))) {
    return std::nullopt;
  }
  const bool transparent = layout.planes & kTransparentBit;
  // The flag must be gone before the layout is asked for its depth: 0x81 has to become 1 plane.
  if (transparent) layout.planes -= kTransparentBit;

  CDib dib({.size = layout.size, .bits_per_pixel = layout.Depth()});
  std::vector<RGBQUAD> quads;
  if (!ReadOldPalette(stream, layout, quads) || !ReadDibRows(stream, layout, dib)) return std::nullopt;
  dib.SetDibPaletteFromQuads(quads);
  dib.set_transparent_flag(transparent);
  return dib;
}

}  // namespace

uint32_t CDib::GetStreamSize() const {
  // Chooses between stated size and rows in the same way as DibByteCount, so it matches the count
  // that a later read asks for. An 8 x 8 image at 1 bit without a stated size has 28 + 32 bytes
  // plus its two colours.
  uint32_t size = kDibRecordHeaderSize + (image_size_ ? image_size_ : stride_ * height());
  for (const ColourValue& colour : palette_) size += GetColourStreamSize(colour);
  return size;
}

bool CDib::Read(CRecordStream& stream, StoredBitmapType stored_type) {
  // Cleared first, so a failed read or an unknown type leaves an empty DIB and not the old
  // picture.
  ClearDib();
  std::optional<CDib> dib;
  switch (stored_type) {
    case StoredBitmapType::Dib:
    case StoredBitmapType::MaskedDib: dib = ReadDibRecord(stream); break;
    case StoredBitmapType::OldDib:
    case StoredBitmapType::ExtendedOldDib: dib = ReadOldDib(stream, stored_type); break;
    default: break;
  }
  if (dib) *this = std::move(*dib);
  return dib.has_value();
}

bool CDib::ReadPositional(CRecordStream& stream) {
  ClearDib();
  std::optional<CDib> dib;
  // The reader passes its result out through `dib`, and the move below relies on ReadRecord
  // answering true only when the reader has done so.
  if (!stream.ReadRecord(RecordKind::Attribute, [&] { return (dib = ReadPositionalDib(stream)).has_value(); })) {
    return false;
  }
  *this = std::move(*dib);
  return true;
}

}  // namespace vrt
