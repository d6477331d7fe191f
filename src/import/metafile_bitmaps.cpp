#include "import/metafile_bitmaps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/checked.h"
#include "geometry/rounding.h"
#include "import/field_reader.h"
#include "import/legacy_styles.h"
#include "import/metafile_shapes.h"
#include "platform/frames/dib_rows.h"
#include "platform/frames/frame_dib.h"

namespace vrt {
namespace {

constexpr size_t kDestinationWords = 4;
constexpr size_t kBitmapHeadWords = 5;
constexpr size_t kPatternDibAt = 2;
constexpr size_t kDeviceDibAt = 9;
constexpr size_t kCoreHeightOffset = 6;
constexpr size_t kHeightOffset = 8;
constexpr size_t kCompressionOffset = 16;

IntRect DestinationOf(const MetafileRecord& record, size_t at) { return AreaAt(record, at - kDestinationWords); }
IntRect AllPixels(IntSize size) { return {0, 0, size.width - 1, size.height - 1}; }

PictureElement MakePlacedElement(HDC dc, ElementType type, const IntRect& destination) {
  PictureElement element(type);
  element.bounds = MapToDevice(dc, destination);
  element.position = element.bounds.TopLeft();
  return element;
}

// A bitmap in a DC of its own, top row first. Unlike a device bitmap, it need not have the depth of the screen.
class Surface {
 public:
  Surface(IntSize size, uint16_t depth) : stride_(static_cast<size_t>(DibRowBytes(size.width, depth))) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[2];
    } info{{sizeof info.header, size.width, -size.height, 1, depth, BI_RGB, 0, 0, 0, 0, 0}, {{}, {255, 255, 255, 0}}};
    bitmap_.reset(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits_, nullptr, 0));
    if (bitmap_) dc_.reset(CreateCompatibleDC(nullptr));
    if (dc_) SelectObject(dc_.get(), bitmap_.get());
  }

  // Null when it could not be made.
  HDC dc() const { return dc_.get(); }
  std::span<uint8_t> Row(size_t y) const { return {static_cast<uint8_t*>(bits_) + y * stride_, stride_}; }

 private:
  size_t stride_;
  void* bits_ = nullptr;
  UniqueBitmap bitmap_;
  UniqueDC dc_;
};

IntSize StretchedSize(const IntRect& destination, IntSize stored) {
  const IntSize size{std::abs(destination.Width()), std::abs(destination.Height())};
  const bool modest = int64_t{size.width} * size.height <= kMaxBitmapEnlargement * stored.width * stored.height;
  // An element counts the bytes of a row in 16 bits.
  return modest && size.width < INT16_MAX / 3 ? size : stored;
}

void TakeRows(const Surface& surface, BitmapData& bitmap) {
  GdiFlush();
  for (int32_t y = 0; y < bitmap.size.height; ++y) {
    const std::span<uint8_t> row = surface.Row(y).first(bitmap.bytes_per_row);
    if (bitmap.bits_per_pixel == 24) SwapRedAndBlue(row);
    bitmap.rows.insert(bitmap.rows.end(), row.begin(), row.end());
  }
}

// The scan lines that a record sets to the device, and holds: `count` of them from scan line `start`, which GDI cuts
// to those that the DIB has when its rows are stored from the bottom.
struct Band {
  uint16_t start = 0;
  uint16_t count = 0;
};

// The DIB of the band alone, whose pixels the record holds from its first scan line; null when the band is empty, or
// a DIB of runs is not given whole.
UniqueFrame TakeBand(std::span<const uint8_t> packed, Band& band) {
  const FieldReader dib(packed);
  if (dib.size() < sizeof(BITMAPCOREHEADER)) return nullptr;
  std::vector<uint8_t> bytes(packed.begin(), packed.end());
  const bool is_core = dib.U32(0) == sizeof(BITMAPCOREHEADER);
  const int32_t height = is_core ? dib.U16(kCoreHeightOffset) : dib.I32(kHeightOffset);
  const int64_t rows = std::abs(int64_t{height});
  if (height > 0) band.count = static_cast<uint16_t>(std::clamp<int64_t>(rows - band.start, 0, band.count));
  if (band.count == 0 || band.start >= rows) return nullptr;
  const uint32_t compression = is_core ? BI_RGB : dib.U32(kCompressionOffset);
  if (compression == BI_RLE4 || compression == BI_RLE8) {
    return band.start == 0 && band.count == rows ? DIBToFrame(bytes) : nullptr;
  }
  const auto store = [&](auto value, size_t offset) { std::memcpy(&bytes[offset], &value, sizeof value); };
  if (is_core) {
    store(band.count, kCoreHeightOffset);
  } else {
    store(height < 0 ? -int32_t{band.count} : int32_t{band.count}, kHeightOffset);
  }
  return DIBToFrame(bytes);
}

}  // namespace

std::optional<PictureElement> MakeDeviceDibElement(HDC dc, const MetafileRecord& record, double pixel) {
  const IntSize size{record[6], record[5]};
  if (record.Word(0) != DIB_RGB_COLORS || size.width <= 0 || size.height <= 0) return std::nullopt;
  Band band{.start = record.Word(2), .count = record.Word(1)};
  const UniqueFrame frame = TakeBand(record.BytesFrom(kDeviceDibAt), band);
  if (!frame) return std::nullopt;

  // In the band's pixels, top row first; the source's y counts from the bottom of the whole DIB.
  const IntPoint source{record[4], band.start + band.count - (record[3] + size.height)};
  const IntRect wanted = IntRect{0, 0, size.width - 1, size.height - 1}.Translated(source);
  const IntRect shown = IntersectIntRect(wanted, {0, 0, FrameXSize(*frame) - 1, band.count - 1});
  if (shown.IsEmpty()) return std::nullopt;
  std::vector<uint8_t> packed = FrameToDIB(*frame, shown);
  if (packed.empty()) return std::nullopt;

  const IntPoint corner = MapToDevice(dc, PointAt(record, 7));
  const auto at = [&](int32_t origin, int32_t pixels) { return RoundToInt32(origin + pixels * pixel); };
  const IntPoint offset = shown.TopLeft() - source;
  PictureElement element(ElementType::PackedDib);
  element.bounds = {at(corner.x, offset.x), at(corner.y, offset.y), at(corner.x, offset.x + shown.Width() + 1),
                    at(corner.y, offset.y + shown.Height() + 1)};
  element.position = element.bounds.TopLeft();
  element.data = PackedDibData{std::move(packed), AllPixels({shown.Width() + 1, shown.Height() + 1}), true};
  return element;
}

std::optional<PictureElement> MakeDibElement(HDC dc, const MetafileRecord& record, size_t at) {
  const FieldReader dib(record.BytesFrom(at));
  if (dib.size() < sizeof(BITMAPCOREHEADER)) return std::nullopt;
  const IntSize size = dib.U32(0) == sizeof(BITMAPCOREHEADER)
                           ? IntSize{dib.U16(4), dib.U16(6)}
                           : IntSize{dib.I32(4), SaturateToInt32(std::abs(int64_t{dib.I32(8)}))};
  PictureElement element = MakePlacedElement(dc, ElementType::PackedDib, DestinationOf(record, at));
  element.data = PackedDibData{{dib.bytes().begin(), dib.bytes().end()}, AllPixels(size)};
  return element;
}

std::optional<PictureElement> MakeBitmapElement(HDC dc, const MetafileRecord& record, size_t at,
                                                const IntRect& source) {
  const IntSize stored{record[at + 1], record[at + 2]};
  const uint16_t stride = record.Word(at + 3);
  const uint8_t planes = LOBYTE(record.Word(at + 4));
  const uint8_t depth = HIBYTE(record.Word(at + 4));
  const std::span<const uint8_t> rows = record.BytesFrom(at + kBitmapHeadWords);
  if (planes != 1 || (depth != 1 && depth != 24) || stored.width <= 0 || stored.height <= 0) return std::nullopt;
  if (stride * 8 < stored.width * depth || !HoldsRows(rows.size(), stride, stored.height)) return std::nullopt;

  const IntRect destination = DestinationOf(record, at);
  const IntSize size = StretchedSize(destination, stored);
  const int32_t bytes_per_row = (size.width * depth + 15) / 16 * 2;
  const Surface from(stored, depth);
  const Surface to(size, depth);
  if (!from.dc() || !to.dc() || bytes_per_row > INT16_MAX) return std::nullopt;
  for (int32_t y = 0; y < stored.height; ++y) CopyCommonBytes(rows.subspan(y * stride, stride), from.Row(y));
  PatBlt(to.dc(), 0, 0, size.width, size.height, WHITENESS);
  StretchBlt(to.dc(), 0, 0, size.width, size.height, from.dc(), source.left, source.top, source.Width(),
             source.Height(), record.Dword(0));

  PictureElement element = MakePlacedElement(dc, ElementType::DeviceBitmap, destination);
  BitmapData& bitmap = *element.As<BitmapData>();
  bitmap.source = AllPixels(size);
  bitmap.bits_per_pixel = depth;
  bitmap.bytes_per_row = static_cast<int16_t>(bytes_per_row);
  bitmap.planes = planes;
  bitmap.size = size;
  TakeRows(to, bitmap);
  return element;
}

std::shared_ptr<const CBitmapFill> MakePatternBrushFill(const MetafileRecord& record) {
  // A brush of the older style takes the colours of its DIB whatever the usage says.
  if (record.Word(0) != BS_PATTERN && record.Word(1) != DIB_RGB_COLORS) return nullptr;
  const UniqueFrame frame = DIBToFrame(record.BytesFrom(kPatternDibAt));
  std::unique_ptr<CDib> tile = frame ? CDib::InitDibFromPacked(FrameToDIB(*frame)) : nullptr;
  return tile ? std::make_shared<CBitmapFill>(MakeDevicePatternFill(std::move(tile))) : nullptr;
}

}  // namespace vrt
