/*
 * Wraps a GDI bitmap handle, either owned or borrowed, as a bitmap object. Attaching a handle ends
 * in QueryGdiBitmapInfo, which caches the dimensions and format that copying, comparing and the
 * size queries then use. Drawing and reading single pixels select the bitmap into a shared memory
 * DC through WithSelected, while whole-bitmap transfers go through the bit functions and need no
 * selection. Two colours travel with the bitmap and take part in comparison.
 */
#include "raster/bitmaps/gdi_bitmap.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/checked.h"
#include "raster/bitmaps/built_in_patterns.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "raster/bitmaps/masked_dib.h"
#include "render/dc/screen.h"

namespace vrt {
namespace {

constexpr int32_t kMaxSide = 32767;
constexpr size_t kMaxComparedBytes = 65535;

// Runs `work(dc)` with the bitmap selected into the engine's memory DC.
template <typename Work>
void WithSelected(HBITMAP bitmap, Work work) {
  // Nothing runs without a bitmap or when the selection fails. GDI lets a bitmap be selected into
  // one DC at a time, so a borrowed one in use elsewhere can fail here.
  if (!bitmap) return;
  const HDC dc = ScreenCompatibleDC();
  if (const ScopedSelection selection{dc, bitmap}) work(dc);
}

RECT ToRECT(const IntRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

CGdiBitmap::CGdiBitmap(UniqueBitmap owned) { AttachGdiBitmap(std::move(owned)); }

CGdiBitmap::CGdiBitmap(HBITMAP borrowed) { AttachGdiBitmap(borrowed); }

CGdiBitmap::CGdiBitmap(IntSize size, uint8_t planes, uint8_t bits_per_pixel, std::span<const uint8_t> bits) {
  // Rounds each row up to whole 16-bit words: 5 pixels of 24 bits are 120 bits, and 135 / 16 * 2
  // gives 16 bytes. The 64-bit arithmetic keeps wide rows from overflowing.
  const int64_t row_bytes = (int64_t{size.width} * bits_per_pixel + 15) / 16 * 2;
  const std::optional<size_t> byte_count = CheckedSize(row_bytes, planes, size.height);
  // CreateBitmap is told no buffer length and would read past a short one, so too few bytes leave
  // the object empty.
  if (!byte_count || (!bits.empty() && bits.size() < *byte_count)) return;
  const void* data = bits.empty() ? nullptr : bits.data();
  AttachGdiBitmap(UniqueBitmap(CreateBitmap(size.width, size.height, planes, bits_per_pixel, data)));
}

CGdiBitmap::CGdiBitmap(const CGdiBitmap& other) : CBitmapObject() {
  // Builds a new bitmap from all the bits. The colours must follow, because this assignment sets
  // them back to the defaults.
  if (other.handle()) *this = CGdiBitmap(other.size(), other.planes_, other.bits_per_pixel_, other.CopyBits(SIZE_MAX));
  foreground_ = other.foreground_;
  background_ = other.background_;
}

void CGdiBitmap::AttachGdiBitmap(UniqueBitmap owned) {
  owned_ = std::move(owned);
  // handle() falls back to the borrowed handle when nothing is owned, so an old one must not
  // linger.
  borrowed_ = nullptr;
  QueryGdiBitmapInfo();
}

void CGdiBitmap::AttachGdiBitmap(HBITMAP borrowed) {
  // Attaching the handle already held changes nothing. Without this test, an owned bitmap would be
  // destroyed by the reset below and then kept as a dead handle.
  if (borrowed && borrowed == handle()) return;
  owned_.reset();
  borrowed_ = borrowed;
  QueryGdiBitmapInfo();
}

void CGdiBitmap::QueryGdiBitmapInfo() {
  // Without a handle the whole object returns to its defaults, the two colours included.
  if (!handle()) return ResetGdiBitmap();
  BITMAP info{};
  GetObjectA(handle(), sizeof info, &info);
  set_size({info.bmWidth, info.bmHeight});
  width_bytes_ = static_cast<uint32_t>(info.bmWidthBytes);
  planes_ = static_cast<uint8_t>(info.bmPlanes);
  bits_per_pixel_ = static_cast<uint8_t>(info.bmBitsPixel);
}

uint32_t CGdiBitmap::GetGdiBitmapBits(std::span<uint8_t> buffer) const {
  // GDI takes the length as a signed 32-bit value, so larger buffers are capped.
  return handle() && !buffer.empty() ? GetBitmapBits(handle(), SaturateToInt32(buffer.size()), buffer.data()) : 0;
}

uint32_t CGdiBitmap::SetGdiBitmapBits(std::span<const uint8_t> buffer) {
  return handle() && !buffer.empty() ? SetBitmapBits(handle(), SaturateToInt32(buffer.size()), buffer.data()) : 0;
}

std::vector<uint8_t> CGdiBitmap::CopyBits(size_t at_most) const {
  if (!handle()) return {};
  // The size is height times planes times row width, cut to `at_most`: an 8 by 8 monochrome bitmap
  // has 8 * 1 * 2 = 16 bytes.
  std::vector<uint8_t> bits(std::min(at_most, CheckedSize(height(), planes_, width_bytes_).value_or(0)));
  GetGdiBitmapBits(bits);
  return bits;
}

bool CGdiBitmap::SelectPatternBitmap(uint32_t index, const ColourValue& foreground, const ColourValue& background) {
  if (index >= BuiltInPatterns.size()) return false;
  std::array<uint8_t, 16> rows{};
  // Each pattern row is one byte, but GDI rows fill 16 bits, so row 3 goes to byte 6 and byte 7
  // stays as padding.
  for (size_t y = 0; y < 8; ++y) rows[2 * y] = BuiltInPatterns[index][y];
  CGdiBitmap pattern({8, 8}, 1, 1, rows);
  pattern.foreground_ = foreground;
  pattern.background_ = background;
  *this = std::move(pattern);
  return handle() != nullptr;
}

std::unique_ptr<CGdiBitmap> CGdiBitmap::GdiBitmapFromDib(const CDib& dib, HDC dc) {
  if (!dc || !dib.IsWholeForGdi() || dib.width() > kMaxSide || dib.height() > kMaxSide) return nullptr;
  UniqueBitmap handle(dib.IsMonochrome() ? CreateBitmap(dib.width(), dib.height(), 1, 1, nullptr)
                                         : CreateCompatibleBitmap(dc, dib.width(), dib.height()));
  // SetDIBits takes the header and the pixels separately, so only the header is packed and the
  // pixels are read from the DIB itself.
  const std::vector<uint8_t> info = dib.Pack(CDib::Packing::HeaderOnly);
  if (!handle || !SetDIBits(dc, handle.get(), 0, dib.height(), dib.bits().data(),
                            reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS)) {
    return nullptr;
  }
  auto bitmap = std::make_unique<CGdiBitmap>(std::move(handle));
  // The first palette entry becomes the background and the last the foreground; a palette of one
  // entry gives both the same colour.
  if (!dib.palette().empty()) {
    bitmap->background_ = dib.palette().front();
    bitmap->foreground_ = dib.palette().back();
  }
  return bitmap;
}

std::unique_ptr<CGdiBitmap> CGdiBitmap::GdiBitmapFromDibOnScreen(const CDib& dib) {
  const ScopedWindowDC screen;
  return GdiBitmapFromDib(dib, screen.get());
}

std::unique_ptr<CBitmapObject> CGdiBitmap::Clone() const { return ToGdiBitmap(); }

// Ownership moves without copying pixels; a borrowed handle stays borrowed in the clone.
std::unique_ptr<CBitmapObject> CGdiBitmap::MoveToClone() { return std::make_unique<CGdiBitmap>(std::move(*this)); }

void CGdiBitmap::Assign(const CBitmapObject& other) {
  if (other.type() == type()) *this = static_cast<const CGdiBitmap&>(other);
}

bool CGdiBitmap::IsEqual(const CBitmapObject& other) const {
  if (other.type() != type()) return false;
  const auto& that = static_cast<const CGdiBitmap&>(other);
  // The cached fields are compared first, so pixels are fetched only when those agree. Two empty
  // objects with equal colours are equal, unlike two empty frame bitmaps.
  return size() == that.size() && planes_ == that.planes_ && bits_per_pixel_ == that.bits_per_pixel_ &&
         width_bytes_ == that.width_bytes_ && ColoursEqual(foreground_, that.foreground_) &&
         ColoursEqual(background_, that.background_) && CopyBits(kMaxComparedBytes) == that.CopyBits(kMaxComparedBytes);
}

ColourValue CGdiBitmap::GetPixel(IntPoint point) const {
  // White remains the answer when there is no bitmap, the selection fails or the point lies
  // outside.
  ColourValue colour = StockWhiteColour;
  WithSelected(handle(), [&](HDC dc) {
    const COLORREF pixel = ::GetPixel(dc, point.x, point.y);
    if (pixel != CLR_INVALID) SetColourFromCOLORREF(colour, pixel);
  });
  return colour;
}

void CGdiBitmap::SetPixel(IntPoint point, const ColourValue& colour) {
  WithSelected(handle(), [&](HDC dc) { ::SetPixel(dc, point.x, point.y, ColourToCOLORREF(colour)); });
}

void CGdiBitmap::FillRect(const IntRect& rect, const ColourValue& colour) {
  const RECT area = ToRECT(rect);
  const UniqueBrush brush(CreateSolidBrush(ColourToCOLORREF(colour)));
  if (brush) WithSelected(handle(), [&](HDC dc) { ::FillRect(dc, &area, brush.get()); });
}

void CGdiBitmap::InvertRect(const IntRect& rect) {
  const RECT area = ToRECT(rect);
  WithSelected(handle(), [&](HDC dc) { ::InvertRect(dc, &area); });
}

std::unique_ptr<CGdiBitmap> CGdiBitmap::ToGdiBitmap() const { return std::make_unique<CGdiBitmap>(*this); }

std::unique_ptr<CDib> CGdiBitmap::ToDib() const { return nullptr; }

std::unique_ptr<CMaskedDib> CGdiBitmap::ToMaskedDib() const { return nullptr; }

std::unique_ptr<CFrameBitmap> CGdiBitmap::ToFrameBitmap() const { return nullptr; }

}  // namespace vrt
