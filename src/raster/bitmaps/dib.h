// The engine's device-independent bitmap: header values, a palette of colour values, and rows in the layout of a
// Windows DIB (bottom-up, padded to 32 bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/handles.h"
#include "raster/bitmaps/bitmap_object.h"

namespace vrt {

struct DibFormat {
  IntSize size;
  uint16_t bits_per_pixel = 0;  // Pixel operations know 1, 4, 8 and 24.
  uint32_t compression = BI_RGB;
  uint32_t image_size = 0;  // 0 stands for stride x height.
  IntPoint pixels_per_metre{};
  uint32_t colours_used = 0;  // These two never size the palette.
  uint32_t colours_important = 0;

  bool operator==(const DibFormat&) const = default;
};

// Bytes of the pixel block. None for negative or overflowing sizes, and for an image size that is too small: below
// stride x height or, when compressed, out of all proportion to it.
std::optional<size_t> DibByteCount(const DibFormat& format);

// The entry at the least squared distance; of equals, the last.
size_t FindNearestPaletteEntry(COLORREF colour, std::span<const COLORREF> table);

class CDib : public CBitmapObject {
 public:
  CDib() = default;
  // Has no pixels when `bits` is empty (see AllocateDibBits), and no palette when `colours` is.
  explicit CDib(const DibFormat& format, std::span<const uint8_t> bits = {}, std::span<const ColourValue> colours = {});

  // From a BITMAPINFOHEADER, a full colour table and the pixels; null when `packed` does not hold them all.
  static std::unique_ptr<CDib> InitDibFromPacked(std::span<const uint8_t> packed);

  DibFormat format() const;
  uint32_t stride() const { return stride_; }
  // Empty, or GetDibPaletteSize entries.
  std::span<const ColourValue> palette() const { return palette_; }
  // Empty, or DibByteCount bytes.
  std::span<const uint8_t> bits() const { return bits_; }
  std::span<uint8_t> bits() { return bits_; }
  // Line `y` from the top; empty outside the image and without uncompressed pixels.
  std::span<const uint8_t> Line(int32_t y) const;
  std::span<uint8_t> Line(int32_t y);

  // With this flag the set pixels of a 1-bit image are transparent.
  bool transparent_flag() const { return transparent_flag_; }
  void set_transparent_flag(bool on) { transparent_flag_ = on; }

  // 2, 16 or 256 for 1, 4 or 8 bits, else 0.
  size_t GetDibPaletteSize() const;

  // Both answer whether the DIB has pixels afterwards. `bits` is cut or padded with zeros to the format's size.
  bool SetDibBits(std::vector<uint8_t> bits);
  bool AllocateDibBits() { return SetDibBits({}); }

  // These cut the colours to the palette size or pad them with black. False, with the old palette kept, when there
  // are none or the depth has no palette.
  bool SetDibPalette(std::span<const ColourValue> colours);
  bool SetDibPaletteFromQuads(std::span<const RGBQUAD> quads);
  // Overwrites entries from `start` on; false when there are no colours or no such entry.
  bool SetDibPaletteEntries(std::span<const ColourValue> colours, size_t start);

  // Becomes built-in pattern `index`, its set bits in `colour1`. False, with nothing changed, beyond the patterns.
  bool MakePatternDib(uint32_t index, const ColourValue& colour0, const ColourValue& colour1);
  void ClearDib();

  // The header and a full colour table (so biClrUsed is 0), as GDI takes them; then the pixels, unless left out.
  enum class Packing { HeaderOnly, WithPixels };
  std::vector<uint8_t> Pack(Packing packing = Packing::WithPixels) const;
  // The same in a moveable global block; null when that cannot be had, or GDI would read beyond it.
  UniqueGlobal CopyDibToGlobal(Packing packing = Packing::WithPixels) const;

  // Whether there are pixels, and in an encoding for which GDI needs nothing but the packed DIB.
  bool IsWholeForGdi() const;

  // Null unless `rect` lies inside the image.
  std::unique_ptr<CDib> CopyDibRect(const IntRect& rect) const;
  // The same picture uncompressed, whose pixels can be read one by one; none unless it is run-length coded for GDI.
  std::optional<CDib> ExpandRuns() const;

  BitmapTypeCode type() const override { return BitmapTypeCode::Dib; }
  std::unique_ptr<CBitmapObject> Clone() const override;
  std::unique_ptr<CBitmapObject> MoveToClone() override;
  // The transparent flag is neither assigned nor compared.
  void Assign(const CBitmapObject& other) override;
  bool IsEqual(const CBitmapObject& other) const override;

  uint8_t GetPlanes() const override { return 1; }
  uint8_t GetBitsPerPixel() const override { return static_cast<uint8_t>(bits_per_pixel_); }
  bool IsMonochrome() const override { return bits_per_pixel_ == 1; }
  bool IsTransparent() const override { return transparent_flag_ && IsMonochrome(); }

  ColourValue GetPixel(IntPoint point) const override;
  bool TestMaskAt(IntPoint point) const override;
  void SetPixel(IntPoint point, const ColourValue& colour) override;
  void FillRect(const IntRect& rect, const ColourValue& colour) override;
  void InvertRect(const IntRect& rect) override;

  std::unique_ptr<CGdiBitmap> ToGdiBitmap() const override;  // 1-bit images only.
  std::unique_ptr<CDib> ToDib() const override;
  std::unique_ptr<CMaskedDib> ToMaskedDib() const override;
  std::unique_ptr<CFrameBitmap> ToFrameBitmap() const override;

  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream, StoredBitmapType stored_type) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  // Uncompressed pixels of a depth that the pixel operations know.
  bool HasEditablePixels() const;
  IntRect EditablePartOf(const IntRect& rect) const;

  uint16_t bits_per_pixel_ = 0;
  bool transparent_flag_ = false;
  uint32_t compression_ = BI_RGB;
  uint32_t image_size_ = 0;
  uint32_t stride_ = 0;
  IntPoint pixels_per_metre_;
  uint32_t colours_used_ = 0;
  uint32_t colours_important_ = 0;
  std::vector<ColourValue> palette_;
  std::vector<uint8_t> bits_;
};

}  // namespace vrt
