/*
 * Turns a packed DIB into a frame and a frame into a packed DIB. On the way in, TakeApart checks
 * the header and splits the rest into masks, colours and pixel bits; DIBToFrame then expands
 * run-length data, picks a frame type from the depth and colours, and fills the frame row by row.
 * On the way out, FrameToDIB clips the rectangle, gets the header and colour table from
 * PackDibHeader and appends the rows, bottom one first. Rows with the same layout on both sides
 * are copied as bytes, the others pixel by pixel.
 */
#include "platform/frames/frame_dib.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/checked.h"
#include "platform/frames/dib_rows.h"
#include "platform/windows.h"

namespace vrt {
namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr FrameRgb kBlack{0, 0, 0};
constexpr FrameRgb kWhite{255, 255, 255};

// Copies the front of `bytes` to `value`.
template <typename T>
bool Load(std::span<const uint8_t> bytes, T& value) {
  if (bytes.size() < sizeof value) return false;
  // The bytes may start at any address, so the value is copied out rather than read through a cast
  // pointer.
  std::memcpy(&value, bytes.data(), sizeof value);
  return true;
}

// A packed DIB, taken apart.
struct PackedDib {
  BITMAPINFOHEADER header{};
  std::array<uint32_t, 3> masks{};  // Red, green and blue, at 16 and 32 bits.
  // Empty above 8 bits, and shorter than the index range when biClrUsed is smaller.
  std::vector<FrameRgb> colours;
  // A view into the caller's bytes, until DIBToFrame points it at its own buffer of expanded rows.
  std::span<const uint8_t> bits;

  bool IsRunLengthEncoded() const { return header.biCompression == BI_RLE4 || header.biCompression == BI_RLE8; }
};

// The later steps rely on these pairs: CopyRowToFrame, for one, loads a whole number of bytes into
// a uint32_t. JPEG and PNG contents end in the default case.
bool IsKnownEncoding(const BITMAPINFOHEADER& header) {
  const int bits = header.biBitCount;
  switch (header.biCompression) {
    case BI_RGB: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_RLE4: return bits == 4;
    case BI_RLE8: return bits == 8;
    case BI_BITFIELDS: return bits == 16 || bits == 32;
    default: return false;
  }
}

bool LoadHeader(std::span<const uint8_t> packed, BITMAPINFOHEADER& header) {
  BITMAPCOREHEADER core;
  if (!Load(packed, core)) return false;
  // Any size but 12 must be at least 40. Longer headers begin with the same 40 bytes, so only
  // those are loaded, while biSize keeps the full length for finding the colour table.
  if (core.bcSize != sizeof core) return core.bcSize >= sizeof header && Load(packed, header);
  // The short header has no colour count and no resolution. The zeros stand for a full colour
  // table and, in DIBToFrame, the default resolution.
  header = {core.bcSize, core.bcWidth, core.bcHeight, core.bcPlanes, core.bcBitCount, BI_RGB, 0, 0, 0, 0, 0};
  return true;
}

std::optional<PackedDib> TakeApart(std::span<const uint8_t> packed) {
  PackedDib dib;
  BITMAPINFOHEADER& header = dib.header;
  if (!LoadHeader(packed, header) || !IsKnownEncoding(header)) return std::nullopt;

  // Offsets are summed in 64 bits, so that 32-bit values from the header cannot wrap round and
  // pass the size check below.
  uint64_t table_start = header.biSize;
  if (header.biCompression == BI_BITFIELDS) {
    // The masks follow the plain header, and are the next fields of the longer ones.
    if (!Load(packed.subspan(sizeof header), dib.masks)) return std::nullopt;
    // After a 40-byte header the masks push the table to 52; a 108-byte header already contains
    // them, and the table stays at 108.
    table_start = std::max<uint64_t>(table_start, sizeof header + sizeof dib.masks);
  } else if (header.biBitCount == 16) {
    dib.masks = {0x7C00, 0x03E0, 0x001F};
  } else {
    dib.masks = {0xFF0000, 0x00FF00, 0x0000FF};
  }

  const uint64_t indexes = header.biBitCount <= 8 ? 1 << header.biBitCount : 0;
  const uint64_t entries = header.biClrUsed ? header.biClrUsed : indexes;
  const uint64_t entry_size = header.biSize == sizeof(BITMAPCOREHEADER) ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
  // Every entry that the header announces is skipped, even above 8 bits, where none is loaded.
  // With 8 bits, a 40-byte header and biClrUsed 0, the pixels start at 40 + 256 * 4 = 1064.
  const uint64_t bits_start = table_start + entries * entry_size;
  if (bits_start > packed.size()) return std::nullopt;
  for (uint64_t i = 0; i < std::min(entries, indexes); ++i) {
    const auto entry = packed.subspan(static_cast<size_t>(table_start + i * entry_size));
    dib.colours.push_back({entry[0], entry[1], entry[2]});
  }
  dib.bits = packed.subspan(static_cast<size_t>(bits_start));
  return dib;
}

// The field under `mask`, scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  // An empty mask has 32 trailing zeros, and a shift by that many is undefined.
  if (mask == 0) return 0;
  // `most` is the field's highest value, and half of it is added to round. Under 0x7C00 `most` is
  // 31, so a field of 16 gives (16 * 255 + 15) / 31 = 132, and 31 gives 255.
  const uint64_t most = mask >> std::countr_zero(mask);
  return static_cast<uint8_t>((((pixel & mask) >> std::countr_zero(mask)) * uint64_t{255} + most / 2) / most);
}

void CopyRowToFrame(const PackedDib& dib, std::span<const uint8_t> row, FrameDataType type, FramePixels out) {
  const unsigned bits = dib.header.biBitCount;
  // Holds for 1 bit to Mono, 8 to Mapped and 24 to Rgb. What remains is 1 or 4 bits widened to an
  // index byte, and 16 or 32 bits split by the masks.
  if (bits == FrameTypeBits(type)) return CopyCommonBytes(row, out.bytes);
  for (size_t x = 0; x < out.count; ++x) {
    if (type == FrameDataType::Mapped) {
      out.bytes[x] = GetPixelIndex(row.data(), x, bits);
      continue;
    }
    uint32_t pixel = 0;
    std::memcpy(&pixel, &row[x * (bits / 8)], bits / 8);
    const auto& [red, green, blue] = dib.masks;
    WriteFramePixel({type}, out.bytes, x, {Channel(pixel, blue), Channel(pixel, green), Channel(pixel, red)});
  }
}

FrameDataType FrameTypeFor(const PackedDib& dib) {
  if (dib.header.biBitCount > 8) return FrameDataType::Rgb;
  // The order matters, as a set bit is white in Mono. A table of white then black, or one with a
  // single entry, becomes Mapped and keeps its colours.
  const bool black_and_white = dib.header.biBitCount == 1 && dib.colours == std::vector{kBlack, kWhite};
  return black_and_white ? FrameDataType::Mono : FrameDataType::Mapped;
}

// What each index stands for in a frame of one or eight bits; nothing for the others.
std::vector<RGBQUAD> ColourTableOf(const Frame& frame) {
  const FrameTypeInfo info = FrameSetTypeInfo(FrameType(frame), FrameGetColorMap(frame));
  const uint32_t bits = FrameTypeBits(info.type);
  std::vector<RGBQUAD> table(bits <= 8 ? 1 << bits : 0);
  for (size_t index = 0; index < table.size(); ++index) {
    // Puts the index where ReadFramePixel looks for it: a single bit sits at the top of the byte,
    // so index 1 becomes 0x80, while eight bits are not shifted.
    const auto pixel = static_cast<uint8_t>(index << (8 - bits));
    const FrameRgb rgb = ReadFramePixel(info, {&pixel, 1}, 0);
    table[index] = {rgb.blue, rgb.green, rgb.red, 0};
  }
  return table;
}

void CopyRowFromFrame(FrameDataType type, ConstFramePixels pixels, size_t count, std::span<uint8_t> out) {
  // Mono takes the slow path because a part can begin inside a byte: with `first` at 3, bit 3 from
  // the left must move to the front of the output row. Cmyk takes it to become 24-bit colour.
  if (type != FrameDataType::Mono && type != FrameDataType::Cmyk) {
    return CopyCommonBytes(pixels.bytes.first(count * (FrameTypeBits(type) / 8)), out);
  }
  const FrameTypeInfo target{type == FrameDataType::Cmyk ? FrameDataType::Rgb : type};
  for (size_t x = 0; x < count; ++x) {
    WriteFramePixel(target, out, x, ReadFramePixel({type}, pixels.bytes, pixels.first + x));
  }
}

}  // namespace

UniqueFrame DIBToFrame(std::span<const uint8_t> packed) {
  std::optional<PackedDib> dib = TakeApart(packed);
  if (!dib) return nullptr;
  const BITMAPINFOHEADER& header = dib->header;
  // Widened before std::abs, since the lowest int32_t has no positive counterpart.
  const IntSize size{header.biWidth, SaturateToInt32(std::abs(int64_t{header.biHeight}))};
  const uint64_t stride = DibRowBytes(size.width, header.biBitCount);
  // A size that overflows becomes 0 and is refused together with an empty image.
  const size_t byte_count = CheckedSize(stride, size.height).value_or(0);
  if (byte_count == 0) return nullptr;

  std::vector<uint8_t> expanded;
  if (dib->IsRunLengthEncoded()) {
    // Asked before the buffer is allocated, because its size comes from the header alone.
    if (!CanExpandRuns(dib->bits.size(), byte_count)) return nullptr;
    expanded.resize(byte_count);
    DecodeDibRle(size, header.biBitCount, header.biCompression, dib->bits, expanded);
    // `expanded` must live as long as this view, hence its place outside the block.
    dib->bits = expanded;
  }
  if (dib->bits.size() < byte_count) return nullptr;

  const FrameDataType type = FrameTypeFor(*dib);
  // 3780 pixels a metre give 96.012, so 96 dots per inch. Zero, negative and tiny values end at 0
  // or below and get the default.
  const int32_t resolution = TruncateToInt32(std::round(header.biXPelsPerMeter * kMetresPerInch));
  UniqueFrame frame = FrameOpen(type, size.width, size.height, resolution > 0 ? resolution : FrameDefaultResolution());
  if (!frame) return nullptr;
  if (type == FrameDataType::Mapped) {
    const FrameColourMap map{.entries = dib->colours};
    FrameSetColorMap(*frame, &map);
  }
  for (int32_t row = 0; row < size.height; ++row) {
    const auto stored = dib->bits.subspan(static_cast<size_t>(stride * row), static_cast<size_t>(stride));
    // A negative height marks rows stored top first. Otherwise stored row 0 is the lowest: with 10
    // rows it goes to frame row 9.
    CopyRowToFrame(*dib, stored, type, FramePointer(*frame, 0, header.biHeight < 0 ? row : size.height - 1 - row));
  }
  return frame;
}

std::vector<uint8_t> FrameToDIB(const Frame& frame, const std::optional<IntRect>& rect) {
  // Right and bottom edges are inclusive here: a frame 100 pixels wide spans 0 to 99, and the 1 is
  // added back for biWidth.
  const IntRect whole{0, 0, FrameXSize(frame) - 1, FrameYSize(frame) - 1};
  const IntRect part = IntersectIntRect(rect.value_or(whole), whole);
  if (part.IsEmpty()) return {};

  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = part.Width() + 1;
  header.biHeight = part.Height() + 1;
  header.biPlanes = 1;
  // Brings Cmyk down from 32 to 24 bits, in step with CopyRowFromFrame. The other types keep their
  // depth.
  header.biBitCount = static_cast<WORD>(std::min(FrameTypeBits(FrameType(frame)), 24u));
  header.biXPelsPerMeter = TruncateToInt32(std::round(FrameResolution(frame) / kMetresPerInch));
  header.biYPelsPerMeter = header.biXPelsPerMeter;
  const auto stride = static_cast<size_t>(DibRowBytes(header.biWidth, header.biBitCount));
  header.biSizeImage = static_cast<DWORD>(stride * header.biHeight);

  // biClrUsed is still 0, which promises a full table; ColourTableOf supplies 2 or 256 entries, or
  // none at 24 bits.
  std::vector<uint8_t> packed = PackDibHeader(header, ColourTableOf(frame));
  const size_t bits_start = packed.size();
  packed.resize(bits_start + header.biSizeImage);
  for (int32_t y = part.top; y <= part.bottom; ++y) {
    const auto row = std::span(packed).subspan(bits_start + stride * (part.bottom - y), stride);
    CopyRowFromFrame(FrameType(frame), FramePointer(frame, part.left, y), header.biWidth, row);
  }
  return packed;
}

std::vector<uint8_t> PackDibHeader(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colours) {
  std::vector<uint8_t> packed(sizeof header + colours.size_bytes());
  std::memcpy(packed.data(), &header, sizeof header);
  // Without colours there is no element behind the header to take the address of.
  if (!colours.empty()) std::memcpy(&packed[sizeof header], colours.data(), colours.size_bytes());
  return packed;
}

}  // namespace vrt
