// A bitmap object over a GDI bitmap. Its pixel operations borrow the engine's memory DC, so they run one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/handles.h"
#include "raster/bitmaps/bitmap_object.h"

namespace vrt {

class CGdiBitmap final : public CBitmapObject {
 public:
  CGdiBitmap() = default;
  explicit CGdiBitmap(UniqueBitmap owned);
  explicit CGdiBitmap(HBITMAP borrowed);
  // `bits` holds rows padded to 16 bits, top row first, or nothing. Empty when they are too few or GDI refuses.
  CGdiBitmap(IntSize size, uint8_t planes, uint8_t bits_per_pixel, std::span<const uint8_t> bits);
  // A copy owns a bitmap of its own.
  CGdiBitmap(const CGdiBitmap& other);
  CGdiBitmap& operator=(const CGdiBitmap& other) { return *this = CGdiBitmap(other); }
  CGdiBitmap(CGdiBitmap&&) = default;
  CGdiBitmap& operator=(CGdiBitmap&&) = default;

  HBITMAP handle() const { return owned_ ? owned_.get() : borrowed_; }
  uint32_t width_bytes() const { return width_bytes_; }
  // The DC's text and background colour while a monochrome bitmap is drawn.
  const ColourValue& foreground() const { return foreground_; }
  const ColourValue& background() const { return background_; }

  // Null resets the object; another bitmap keeps the two colours.
  void AttachGdiBitmap(UniqueBitmap owned);
  void AttachGdiBitmap(HBITMAP borrowed);
  void ResetGdiBitmap() { *this = CGdiBitmap(); }

  // Both answer the bytes copied.
  uint32_t GetGdiBitmapBits(std::span<uint8_t> buffer) const;
  uint32_t SetGdiBitmapBits(std::span<const uint8_t> buffer);

  // Becomes built-in pattern `index`. False, with nothing changed, beyond the patterns.
  bool SelectPatternBitmap(uint32_t index, const ColourValue& foreground, const ColourValue& background);

  // Monochrome for a 1-bit DIB, else compatible with `dc`. Null without a DC or pixels, or with a side above 32767.
  static std::unique_ptr<CGdiBitmap> GdiBitmapFromDib(const CDib& dib, HDC dc);
  static std::unique_ptr<CGdiBitmap> GdiBitmapFromDibOnScreen(const CDib& dib);

  BitmapTypeCode type() const override { return BitmapTypeCode::Gdi; }
  std::unique_ptr<CBitmapObject> Clone() const override;
  std::unique_ptr<CBitmapObject> MoveToClone() override;
  void Assign(const CBitmapObject& other) override;
  // Looks at the first 65535 bytes of the pixels.
  bool IsEqual(const CBitmapObject& other) const override;

  uint8_t GetPlanes() const override { return planes_; }
  uint8_t GetBitsPerPixel() const override { return bits_per_pixel_; }

  ColourValue GetPixel(IntPoint point) const override;
  void SetPixel(IntPoint point, const ColourValue& colour) override;
  // As in GDI, these two leave out the right and the bottom edge.
  void FillRect(const IntRect& rect, const ColourValue& colour) override;
  void InvertRect(const IntRect& rect) override;

  std::unique_ptr<CGdiBitmap> ToGdiBitmap() const override;
  // The other conversions are always null.
  std::unique_ptr<CDib> ToDib() const override;
  std::unique_ptr<CMaskedDib> ToMaskedDib() const override;
  std::unique_ptr<CFrameBitmap> ToFrameBitmap() const override;

 private:
  void QueryGdiBitmapInfo();
  std::vector<uint8_t> CopyBits(size_t at_most) const;

  UniqueBitmap owned_;
  HBITMAP borrowed_ = nullptr;
  uint8_t planes_ = 0;
  uint8_t bits_per_pixel_ = 0;
  uint32_t width_bytes_ = 0;
  ColourValue foreground_ = StockBlackColour;
  ColourValue background_ = StockWhiteColour;
};

}  // namespace vrt
