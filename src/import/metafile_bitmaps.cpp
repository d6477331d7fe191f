#include "import/metafile_bitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/checked.h"
#include "geometry/rounding.h"
#include "import/field_reader.h"
#include "import/legacy_styles.h"
#include "import/metafile_shapes.h"
#include "platform/frames/dib_rows.h"
#include "platform/frames/frame_dib.h"
#include "render/device/work_allowance.h"

namespace vrt {
namespace {

constexpr size_t kDestinationWords = 4;
constexpr size_t kBitmapHeadWords = 5;
constexpr size_t kPatternDibAt = 2;
constexpr size_t kDeviceDibAt = 9;
constexpr size_t kWidthOffset = 4;  // in either header
constexpr size_t kCoreHeightOffset = 6;
constexpr size_t kHeightOffset = 8;
constexpr size_t kBitCountOffset = 14;
constexpr size_t kCompressionOffset = 16;

IntRect DestinationOf(const MetafileRecord& record, size_t at) { return AreaAt(record, at - kDestinationWords); }
IntRect AllPixels(IntSize size) { return {0, 0, size.width - 1, size.height - 1}; }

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

// --- Where GDI shows a blit ---

// The destination on the device, with its sides in the order in which the record gives them.
IntRect MapCorners(HDC dc, const IntRect& destination) {
  const IntPoint start = MapToDevice(dc, destination.TopLeft()), end = MapToDevice(dc, destination.BottomRight());
  return {start.x, start.y, end.x, end.y};
}

// The shares `begin` to `end` of the destination's side from `from` to `to`, in order, in device units of `pixel` a
// screen pixel. A side that runs backwards ends on its start, which GDI takes as a pixel inside it.
std::pair<int32_t, int32_t> PlaceSpan(int32_t from, int32_t to, double pixel, double begin, double end) {
  const double shift = to < from ? pixel : 0;
  const double low = std::min(from, to) + shift, span = std::abs(static_cast<double>(to) - from);
  return {RoundToInt32(low + span * begin), RoundToInt32(low + span * end)};
}

// An element shown over `bounds` on the device, from their top left corner.
PictureElement MakePlacedElement(ElementType type, const IntRect& bounds) {
  PictureElement element(type);
  element.bounds = bounds;
  element.position = bounds.TopLeft();
  return element;
}

IntRect PlacedBounds(const IntRect& mapped, DevicePixel pixel) {
  const auto [left, right] = PlaceSpan(mapped.left, mapped.right, pixel.width, 0, 1);
  const auto [top, bottom] = PlaceSpan(mapped.top, mapped.bottom, pixel.height, 0, 1);
  return {left, top, right, bottom};
}

enum class Axis : uint8_t { Across, Down };

// A longer DIB or destination is not asked about: its whole DIB is shown.
constexpr int64_t kMaxProbeLength = int64_t{1} << 20;

// What GDI shows of a DIB along one axis of a blit: pixels `first` to `last` of the DIB, from the left or top, reversed
// or not, over pixels `begin` to `end` (excluded) of a destination `length` pixels long.
struct ShownSpan {
  int32_t first = 0, last = -1;
  bool reversed = false;
  int32_t begin = 0, end = 0, length = 1;

  bool IsEmpty() const { return end <= begin; }
  bool IsWhole(int32_t pixels) const {
    return !reversed && first == 0 && last == pixels - 1 && begin == 0 && end == length;
  }

  std::pair<int32_t, int32_t> Place(int32_t from, int32_t to, double pixel) const {
    return PlaceSpan(from, to, pixel, 1.0 * begin / length, 1.0 * end / length);
  }
};

// The length in screen pixels of `units` device units, at least one; none where it is too long to ask about.
std::optional<int32_t> ScreenPixels(int32_t units, double pixel) {
  const double pixels = std::round(std::abs(units) / pixel);
  if (pixels > kMaxProbeLength) return std::nullopt;
  return std::max(static_cast<int32_t>(pixels), 1) * (units < 0 ? -1 : 1);
}

// GDI cuts a stretched source in proportion to the destination, on the edges of the source's pixels, from twice the
// source's length on: a longer destination is asked about at that length. At the source's own length GDI copies
// without stretching, and cuts otherwise.
constexpr int32_t kProbedSourceMultiple = 2;

// GDI cuts a source that runs off its DIB in ways of its own, and under a mirror moves what is left to where it
// would stand unmirrored, or shifts the source back inside the DIB. So it is asked: one row (or column) of a DIB of
// `pixels`, each pixel holding its number, is stretched as the record stretches the DIB, to a destination of
// `destination` screen pixels (negative where it runs backwards on the device), whose pixels then say what they show.
// The shares found hold at any size, to the pixel or two that GDI rounds by at the destination's own.
std::optional<ShownSpan> ProbeAxis(Axis axis, int32_t pixels, bool top_down, int32_t source_at, int32_t source_length,
                                   std::optional<int32_t> destination) {
  if (!destination || pixels <= 0 || pixels > kMaxProbeLength) return std::nullopt;
  const bool across = axis == Axis::Across;
  // At least as long as the source, so that none of its pixels is dropped where the screen shrinks it. GDI shows
  // nothing of an empty source, at any length.
  const int32_t source_pixels = std::max(std::abs(source_length), 1);
  const int32_t length =
      std::min(std::max(std::abs(*destination), source_pixels), kProbedSourceMultiple * source_pixels);
  const auto size = [&](int32_t along) { return across ? IntSize{along, 1} : IntSize{1, along}; };

  const auto top_down_header = [](IntSize of) {
    return BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), of.width, -of.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  };
  // Pixel i of the row or column is word i, unless the record's DIB is stored from the bottom.
  BITMAPINFOHEADER header = top_down_header(size(pixels));
  const bool from_bottom = !across && !top_down;
  if (from_bottom) header.biHeight = -header.biHeight;
  std::vector<uint32_t> numbers(static_cast<size_t>(pixels));
  for (int32_t i = 0; i < pixels; ++i) numbers[static_cast<size_t>(from_bottom ? pixels - 1 - i : i)] = i + 1;

  BITMAPINFOHEADER target_header = top_down_header(size(length));
  void* bits = nullptr;
  const UniqueBitmap bitmap(
      CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&target_header), DIB_RGB_COLORS, &bits, nullptr, 0));
  const UniqueDC probe(bitmap ? CreateCompatibleDC(nullptr) : nullptr);
  if (!probe) return std::nullopt;
  SelectObject(probe.get(), bitmap.get());
  SetStretchBltMode(probe.get(), COLORONCOLOR);
  const int32_t start = *destination < 0 ? length - 1 : 0, extent = *destination < 0 ? -length : length;
  const auto info = reinterpret_cast<const BITMAPINFO*>(&header);
  if (across) {
    StretchDIBits(probe.get(), start, 0, extent, 1, source_at, 0, source_length, 1, numbers.data(), info,
                  DIB_RGB_COLORS, SRCCOPY);
  } else {
    StretchDIBits(probe.get(), 0, start, 1, extent, 0, source_at, 1, source_length, numbers.data(), info,
                  DIB_RGB_COLORS, SRCCOPY);
  }
  GdiFlush();

  const std::span<const uint32_t> shown(static_cast<const uint32_t*>(bits), static_cast<size_t>(length));
  const auto number = [&](int32_t i) { return static_cast<int32_t>(shown[static_cast<size_t>(i)] & 0xFFFFFF); };
  ShownSpan span{.length = length};
  while (span.begin < length && number(span.begin) == 0) ++span.begin;
  span.end = span.begin;
  while (span.end < length && number(span.end) != 0) ++span.end;
  // Weighed once GDI has answered, by what it stretched.
  if (!ScopedWorkAllowance::SpendOnBlitProbe(int64_t{pixels} + length, span.end - span.begin, !across)) {
    return std::nullopt;
  }
  if (span.IsEmpty()) return span;
  const int32_t at_begin = number(span.begin) - 1, at_end = number(span.end - 1) - 1;
  span.first = std::min(at_begin, at_end);
  span.last = std::max(at_begin, at_end);
  span.reversed = at_begin > at_end;
  return span;
}

// Reverses the columns, the rows, or both, of a packed DIB of 1, 8 or 24 bits whose pixels end it.
void ReverseDibPixels(std::vector<uint8_t>& packed, bool columns, bool rows) {
  const FieldReader dib(packed);
  const int32_t width = dib.I32(kWidthOffset), height = dib.I32(kHeightOffset);
  const uint16_t depth = dib.U16(kBitCountOffset);
  const auto stride = static_cast<size_t>(DibRowBytes(width, depth));
  const size_t bits = packed.size() - stride * static_cast<size_t>(height);
  const std::span<uint8_t> pixels = std::span(packed).subspan(bits);
  if (rows) {
    for (int32_t y = 0; y < height / 2; ++y) {
      std::swap_ranges(pixels.begin() + stride * y, pixels.begin() + stride * (y + 1),
                       pixels.begin() + stride * (height - 1 - y));
    }
  }
  if (!columns) return;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = &pixels[stride * y];
    for (int32_t x = 0, mirror = width - 1; x < mirror; ++x, --mirror) {
      if (depth == 24) {
        std::swap_ranges(row + 3 * x, row + 3 * x + 3, row + 3 * mirror);
      } else {
        const uint8_t a = GetPixelIndex(row, x, depth), b = GetPixelIndex(row, mirror, depth);
        SetPixelIndex(row, x, depth, b);
        SetPixelIndex(row, mirror, depth, a);
      }
    }
  }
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
  PictureElement element = MakePlacedElement(ElementType::PackedDib, {at(corner.x, offset.x), at(corner.y, offset.y),
                                                                      at(corner.x, offset.x + shown.Width() + 1),
                                                                      at(corner.y, offset.y + shown.Height() + 1)});
  element.data = PackedDibData{std::move(packed), AllPixels({shown.Width() + 1, shown.Height() + 1}), true};
  return element;
}

std::optional<PictureElement> MakeDibElement(HDC dc, const MetafileRecord& record, size_t at, const IntRect& source,
                                             DevicePixel pixel) {
  const FieldReader dib(record.BytesFrom(at));
  if (dib.size() < sizeof(BITMAPCOREHEADER)) return std::nullopt;
  const bool is_core = dib.U32(0) == sizeof(BITMAPCOREHEADER);
  const IntSize size = is_core
                           ? IntSize{dib.U16(kWidthOffset), dib.U16(kCoreHeightOffset)}
                           : IntSize{dib.I32(kWidthOffset), SaturateToInt32(std::abs(int64_t{dib.I32(kHeightOffset)}))};
  const bool top_down = !is_core && dib.I32(kHeightOffset) < 0;
  const IntRect destination = DestinationOf(record, at);
  const IntRect mapped = MapCorners(dc, destination);

  // GDI stretches a source of the whole DIB over a destination that runs forwards whole, as it is stored: only a
  // part or a mirror needs asking about.
  const bool whole = source.left == 0 && source.top == 0 && source.Width() == size.width &&
                     source.Height() == size.height && mapped.Width() > 0 && mapped.Height() > 0;
  const std::optional<ShownSpan> across = whole ? std::nullopt
                                                : ProbeAxis(Axis::Across, size.width, false, source.left,
                                                            source.Width(), ScreenPixels(mapped.Width(), pixel.width));
  const std::optional<ShownSpan> down = whole ? std::nullopt
                                              : ProbeAxis(Axis::Down, size.height, top_down, source.top,
                                                          source.Height(), ScreenPixels(mapped.Height(), pixel.height));
  if (!across || !down || (across->IsWhole(size.width) && down->IsWhole(size.height))) {
    // Nor once the allowance has run out, as it may in asking: the draw fails, and nothing more need be made.
    if (ScopedWorkAllowance::IsSpent()) return std::nullopt;
    // The whole DIB as it is stored, where GDI's cut cannot be known or takes nothing off.
    PictureElement element = MakePlacedElement(ElementType::PackedDib, PlacedBounds(mapped, pixel));
    element.data = PackedDibData{{dib.bytes().begin(), dib.bytes().end()}, AllPixels(size)};
    return element;
  }
  if (across->IsEmpty() || down->IsEmpty()) return std::nullopt;
  const UniqueFrame frame = DIBToFrame(dib.bytes());
  std::vector<uint8_t> packed = frame
                                    ? FrameToDIB(*frame, IntRect{across->first, down->first, across->last, down->last})
                                    : std::vector<uint8_t>{};
  if (packed.empty()) return std::nullopt;
  ReverseDibPixels(packed, across->reversed, down->reversed);

  const auto [left, right] = across->Place(mapped.left, mapped.right, pixel.width);
  const auto [top, bottom] = down->Place(mapped.top, mapped.bottom, pixel.height);
  PictureElement element = MakePlacedElement(ElementType::PackedDib, {left, top, right, bottom});
  element.data =
      PackedDibData{std::move(packed), AllPixels({across->last - across->first + 1, down->last - down->first + 1})};
  return element;
}

std::optional<PictureElement> MakeBitmapElement(HDC dc, const MetafileRecord& record, size_t at, const IntRect& source,
                                                DevicePixel pixel) {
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
  // Backwards where the destination runs backwards on the device, as GDI mirrors it there.
  const IntRect mapped = MapCorners(dc, destination);
  const int32_t width = mapped.right < mapped.left ? -size.width : size.width;
  const int32_t height = mapped.bottom < mapped.top ? -size.height : size.height;
  StretchBlt(to.dc(), width < 0 ? size.width - 1 : 0, height < 0 ? size.height - 1 : 0, width, height, from.dc(),
             source.left, source.top, source.Width(), source.Height(), record.Dword(0));

  PictureElement element = MakePlacedElement(ElementType::DeviceBitmap, PlacedBounds(mapped, pixel));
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
