// A DIB with a mask whose set bits are the opaque pixels. The mask is on only while it has the image's size.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "raster/bitmaps/dib.h"
#include "raster/bitmaps/mask_plane.h"

namespace vrt {

// The BITMAPINFO under which a mask's bits show black where the image is opaque and white elsewhere.
struct MaskBitmapInfo {
  BITMAPINFOHEADER header;
  std::array<RGBQUAD, 2> colours;
};

class CMaskedDib final : public CDib {
 public:
  // All of these leave the mask off.
  using CDib::CDib;
  CMaskedDib() = default;
  explicit CMaskedDib(CDib image) : CDib(std::move(image)) {}

  bool HasDibMask() const { return mask_on_ && MaskFitsImage(); }
  const MaskPlane& mask() const { return mask_; }
  MaskPlane& mask() { return mask_; }
  MaskBitmapInfo GetMaskBitmapInfo() const;

  // Turning the mask off keeps its bits; a plane that has to be made for turning it on is all opaque.
  void SetMaskEnabled(bool on);
  // Turns the mask on, all transparent (`clear`) or all opaque.
  void ResetDibMask(bool clear);
  // Turns the mask on, with the rows of a 1-bit DIB.
  void SetDibMaskBits(int32_t width, int32_t rows, std::span<const uint8_t> bits);
  void ClearDibMask();

  // Both turn the mask on and give the opposite of `bit` to the pixels whose channels lie from `low` to `high`. The
  // other pixels get `bit` from the first, and keep what they have under the second.
  void MakeMaskFromColourRange(Rgb low, Rgb high, bool bit);
  void UpdateMaskFromColourRange(Rgb low, Rgb high, bool bit);

  // The copy has its mask on, all opaque when this one's is off. Null unless `rect` lies inside the image.
  std::unique_ptr<CMaskedDib> CopyMaskedDibRect(const IntRect& rect) const;

  BitmapTypeCode type() const override { return BitmapTypeCode::MaskedDib; }
  std::unique_ptr<CBitmapObject> Clone() const override;
  std::unique_ptr<CBitmapObject> MoveToClone() override;
  bool IsTransparent() const override { return HasDibMask(); }
  bool TestMaskAt(IntPoint point) const override { return HasDibMask() && !mask_.TestMaskBit(point.y, point.x); }
  std::unique_ptr<CMaskedDib> ToMaskedDib() const override;
  // The tagged form carries no mask.
  bool Read(CRecordStream& stream, StoredBitmapType stored_type) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  bool MaskFitsImage() const { return mask_.IsMaskValid() && mask_.width() == width() && mask_.rows() == height(); }

  MaskPlane mask_;
  bool mask_on_ = false;
};

}  // namespace vrt
