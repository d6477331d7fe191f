/*
 * Wraps an image frame, owned by one bitmap object, as a bitmap that can be copied, halved,
 * compared, filled and converted. AttachFrameToBitmap takes over a frame and derives the size, row
 * width and image size from it, so code that holds other stored widths must set them afterwards.
 * Row operations go through the pixel accessors, which give an empty result when there is no
 * frame. Cloning copies the pixels, while MoveToClone hands the frame over and leaves this bitmap
 * empty.
 */
#include "raster/bitmaps/frame_bitmap.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/frames/dib_rows.h"
#include "platform/frames/frame_dib.h"
#include "platform/frames/frame_type_convert.h"
#include "raster/bitmaps/gdi_bitmap.h"
#include "raster/bitmaps/masked_dib.h"

namespace vrt {
namespace {

void ApplyFixedColourMap(Frame& frame) {
  if (FrameType(frame) != FrameDataType::Mapped) return;
  const FrameColourMap map = FrameCreateFixedColorMap();
  FrameSetColorMap(frame, &map);
}

// Copies line by line into a new frame of the same type, size and resolution. A mapped frame needs
// its colour map as well, because its pixels are indices into it.
UniqueFrame CopyFrame(const Frame& frame) {
  UniqueFrame copy = FrameOpen(FrameType(frame), FrameXSize(frame), FrameYSize(frame), FrameResolution(frame));
  if (!copy) return nullptr;
  for (int32_t y = 0; y < FrameYSize(frame); ++y) FrameCopyLine(frame, *copy, y);
  if (FrameType(frame) == FrameDataType::Mapped) FrameSetColorMap(*copy, FrameGetColorMap(frame));
  return copy;
}

// Compares the entries when both frames have a map; otherwise the pointer test holds only when
// neither has one.
bool HaveEqualMaps(const Frame& a, const Frame& b) {
  const FrameColourMap* map_a = FrameGetColorMap(a);
  const FrameColourMap* map_b = FrameGetColorMap(b);
  return map_a && map_b ? map_a->entries == map_b->entries : map_a == map_b;
}

// Each byte is a mean of the upper pair first, and of that and the lower pair next. `lower` may be missing.
void HalveRgbRow(ConstFramePixels upper, ConstFramePixels lower, FramePixels out) {
  const size_t count = std::min(out.count, upper.count / 2);
  for (size_t i = 0; i < 3 * count; ++i) {
    // Output pixel i / 3 starts at source byte i / 3 * 6. For i = 4 this gives 7, so bytes 7 and
    // 10 are read, the same channel of source pixels 2 and 3.
    const size_t from = i / 3 * 6 + i % 3;
    int value = (upper.bytes[from] + upper.bytes[from + 3]) >> 1;
    // Both shifts round down: upper bytes 10 and 13 give 11, and lower bytes 20 and 21 then give
    // (20 + 22 + 21) >> 2 = 15.
    if (lower) value = (lower.bytes[from] + 2 * value + lower.bytes[from + 3]) >> 2;
    out.bytes[i] = static_cast<uint8_t>(value);
  }
}

// The last row of an odd height stands in for the one below it.
FrameRgb MeanOfFour(const Frame& frame, int32_t x, int32_t y) {
  // Reads two pixels from each row, so x + 1 must lie in the frame. The sum is divided once: 10,
  // 13, 20 and 21 give 64 >> 2 = 16, where HalveRgbRow gives 15.
  std::array<FrameRgb, 4> pixels;
  FrameGetRGB(frame, FramePointer(frame, x, y), std::span(pixels).first(2));
  FrameGetRGB(frame, FramePointer(frame, x, std::min(y + 1, FrameYSize(frame) - 1)), std::span(pixels).last(2));
  const auto mean = [&](uint8_t FrameRgb::*channel) {
    int sum = 0;
    for (const FrameRgb& pixel : pixels) sum += pixel.*channel;
    return static_cast<uint8_t>(sum >> 2);
  };
  return {mean(&FrameRgb::blue), mean(&FrameRgb::green), mean(&FrameRgb::red)};
}

}  // namespace

CFrameBitmap::CFrameBitmap(UniqueFrame frame) { AttachFrameToBitmap(std::move(frame)); }

CFrameBitmap::CFrameBitmap(FrameDataType data_type, IntSize size, int32_t resolution) {
  OpenFrameBitmap(data_type, size, resolution);
}

CFrameBitmap::CFrameBitmap(const CFrameBitmap& other, FrameDataType data_type)
    : CFrameBitmap(other.frame_ ? FrameConvert(*other.frame_, data_type) : nullptr) {}

// A DIB stores no colour masks, so only the encodings that need none can be taken over.
CFrameBitmap::CFrameBitmap(const CDib& dib) : CFrameBitmap(dib.IsWholeForGdi() ? DIBToFrame(dib.Pack()) : nullptr) {}

CFrameBitmap::CFrameBitmap(const CFrameBitmap& other) : CBitmapObject() { *this = other; }

// The copy is complete before the old frame is released, so self-assignment works. The row width
// is taken from the other bitmap, as it may differ from the frame's own.
CFrameBitmap& CFrameBitmap::operator=(const CFrameBitmap& other) {
  frame_ = other.frame_ ? CopyFrame(*other.frame_) : nullptr;
  set_size(other.size());
  byte_width_ = other.byte_width_;
  image_size_ = byte_width_ * height();
  return *this;
}

void CFrameBitmap::AttachFrameToBitmap(UniqueFrame frame) {
  frame_ = std::move(frame);
  set_size(frame_ ? IntSize{FrameXSize(*frame_), FrameYSize(*frame_)} : IntSize{});
  byte_width_ = frame_ ? FrameByteWidth(*frame_) : 0;
  image_size_ = byte_width_ * height();
}

// The old frame goes even when the new one cannot be opened; the bitmap is then empty.
bool CFrameBitmap::OpenFrameBitmap(FrameDataType data_type, IntSize size, int32_t resolution) {
  AttachFrameToBitmap(FrameOpen(data_type, size.width, size.height, resolution));
  if (frame_) ApplyFixedColourMap(*frame_);
  return frame_ != nullptr;
}

std::unique_ptr<CDib> CFrameBitmap::FrameBitmapToDib(const std::optional<IntRect>& rect) const {
  return frame_ ? CDib::InitDibFromPacked(FrameToDIB(*frame_, rect)) : nullptr;
}

FramePixels CFrameBitmap::GetFramePixelForWrite(IntPoint point) {
  return frame_ ? FramePointer(*frame(), point.x, point.y) : FramePixels();
}

ConstFramePixels CFrameBitmap::GetFramePixelForRead(IntPoint point) const {
  return frame_ ? FramePointer(*frame(), point.x, point.y) : ConstFramePixels();
}

const FrameColourMap* CFrameBitmap::GetFrameBitmapColourMap() const {
  return frame_ ? FrameGetColorMap(*frame_) : nullptr;
}

void CFrameBitmap::SetFrameBitmapColourMap(const FrameColourMap* map) {
  if (frame_) FrameSetColorMap(*frame_, map);
}

std::optional<FrameColourMap> CFrameBitmap::CreateFixedColourMap() const {
  return frame_ ? std::optional(FrameCreateFixedColorMap()) : std::nullopt;
}

void CFrameBitmap::ConvertFrameRow(int32_t row, size_t count, FrameDataType target,
                                   std::span<uint8_t> destination) const {
  const ConstFramePixels pixels = GetFramePixelForRead({0, row});
  if (!pixels) return;
  const FrameColourMap* map = GetFrameBitmapColourMap();
  CFrameTypeConvert converter;
  // Source and target share one colour map. When Init refuses, the destination stays as it was.
  if (converter.Init(FrameSetTypeInfo(FrameType(*frame_), map), FrameSetTypeInfo(target, map), pixels.count)) {
    converter.ConvertData(pixels.bytes, destination, count);
  }
}

void CFrameBitmap::CopyFrameRows(const CFrameBitmap& source, int32_t start_row) {
  if (&source == this && start_row == 0) return;
  // A negative start_row skips the top of the source: with -2, row 0 takes source row 2. The
  // difference is taken in 64 bits because a far negative start_row would overflow 32.
  for (int32_t y = std::max(start_row, 0); y < height() && int64_t{y} - start_row < source.height(); ++y) {
    // Bytes move without conversion, so both frames need the same type for the colours to survive.
    CopyCommonBytes(source.GetFrameRawPixelForRead({0, y - start_row}), GetFrameRawPixelForWrite({0, y}));
  }
}

void CFrameBitmap::HalveFrameInto(const CFrameBitmap& source, int32_t start_row) {
  // A source 5 rows high fills 3 rows, from source rows 0, 2 and 4, the last with no row below it.
  for (int32_t y = std::max(start_row, 0); y < height() && 2 * (int64_t{y} - start_row) < source.height(); ++y) {
    const int32_t upper = 2 * (y - start_row);
    if (FrameType(*frame_) == FrameDataType::Rgb && FrameType(*source.frame_) == FrameDataType::Rgb) {
      HalveRgbRow(source.GetFramePixelForRead({0, upper}), source.GetFramePixelForRead({0, upper + 1}),
                  GetFramePixelForWrite({0, y}));
      continue;
    }
    // Other type pairs go pixel by pixel through FrameRgb. The halved width rounds down, which
    // keeps column 2 * x + 1 inside the source.
    for (int32_t x = 0; x < std::min(width(), source.width() / 2); ++x) {
      FrameSetRGB(*frame_, MeanOfFour(*source.frame_, 2 * x, upper), GetFramePixelForWrite({x, y}), 1);
    }
  }
}

std::unique_ptr<CBitmapObject> CFrameBitmap::Clone() const { return ToFrameBitmap(); }

std::unique_ptr<CBitmapObject> CFrameBitmap::MoveToClone() {
  auto clone = std::make_unique<CFrameBitmap>(std::move(frame_));
  // The constructor took the row width from the frame, so the stored one is put back. The reset
  // must come last, as it clears the width and height used here.
  clone->byte_width_ = byte_width_;
  clone->image_size_ = byte_width_ * height();
  ResetFrameBitmap();
  return clone;
}

void CFrameBitmap::Assign(const CBitmapObject& other) {
  if (other.type() == type()) *this = static_cast<const CFrameBitmap&>(other);
}

bool CFrameBitmap::IsEqual(const CBitmapObject& other) const {
  if (other.type() != type()) return false;
  const auto& that = static_cast<const CFrameBitmap&>(other);
  if (!frame_ || !that.frame_ || size() != that.size() || FrameType(*frame_) != FrameType(*that.frame_) ||
      byte_width_ != that.byte_width_ || resolution() != that.resolution() || image_size_ != that.image_size_) {
    return false;
  }
  // Equal indices can stand for different colours, so mapped frames must agree in their maps too.
  if (FrameType(*frame_) == FrameDataType::Mapped && !HaveEqualMaps(*frame_, *that.frame_)) return false;
  // The stored row width may exceed the frame's, and the smaller of the two keeps first() inside
  // the row. With 10 bytes stored and 12 in the frame, the last 2 are not compared.
  const size_t count = std::min(byte_width_, FrameByteWidth(*frame_));
  for (int32_t y = 0; y < height(); ++y) {
    if (!std::ranges::equal(GetFrameRawPixelForRead({0, y}).first(count),
                            that.GetFrameRawPixelForRead({0, y}).first(count))) {
      return false;
    }
  }
  return true;
}

uint8_t CFrameBitmap::GetBitsPerPixel() const {
  return frame_ ? static_cast<uint8_t>(FrameTypeBits(FrameType(*frame_))) : 0;
}

ColourValue CFrameBitmap::GetPixel(IntPoint point) const {
  const ConstFramePixels pixels = GetFramePixelForRead(point);
  if (!pixels) return StockWhiteColour;
  FrameRgb rgb;
  FrameGetRGB(*frame_, pixels, {&rgb, 1});
  return {Rgb{rgb.red, rgb.green, rgb.blue}};
}

void CFrameBitmap::SetPixel(IntPoint point, const ColourValue& colour) {
  FillRect({point.x, point.y, point.x, point.y}, colour);
}

void CFrameBitmap::FillRect(const IntRect& rect, const ColourValue& colour) {
  const IntRect part = IntersectIntRect(rect, PixelBounds());
  if (!frame_ || part.IsEmpty()) return;
  const Rgb rgb = ColourToRGB(colour);
  // The right and bottom edges are filled too, unlike in CGdiBitmap::FillRect. Equal corners
  // therefore mean one pixel, which SetPixel relies on, and the row length is Width() + 1.
  for (int32_t y = part.top; y <= part.bottom; ++y) {
    FrameSetRGB(*frame_, {rgb.blue, rgb.green, rgb.red}, GetFramePixelForWrite({part.left, y}), part.Width() + 1);
  }
}

std::unique_ptr<CGdiBitmap> CFrameBitmap::ToGdiBitmap() const { return nullptr; }

std::unique_ptr<CDib> CFrameBitmap::ToDib() const { return FrameBitmapToDib(); }

std::unique_ptr<CMaskedDib> CFrameBitmap::ToMaskedDib() const {
  const std::unique_ptr<CDib> dib = ToDib();
  return dib ? std::make_unique<CMaskedDib>(std::move(*dib)) : nullptr;
}

std::unique_ptr<CFrameBitmap> CFrameBitmap::ToFrameBitmap() const { return std::make_unique<CFrameBitmap>(*this); }

}  // namespace vrt
