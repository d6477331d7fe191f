/*
 * Couples an image with a mask plane and decides when that mask counts. `mask_on_` is the switch,
 * but the mask applies only while the plane also has the image's size, which `MaskFitsImage`
 * compares afresh at each call. The methods that turn the mask on give the plane that size where
 * needed, then fill it, copy rows into it or derive it from the pixels' colours. Both ways of
 * reading an image drop the old mask first.
 */
#include "raster/bitmaps/masked_dib.h"

#include "streams/record_stream.h"

namespace vrt {
namespace {

constexpr uint8_t kMaskFollows = 0x1;

bool IsInRange(Rgb rgb, Rgb low, Rgb high) {
  return low.red <= rgb.red && rgb.red <= high.red && low.green <= rgb.green && rgb.green <= high.green &&
         low.blue <= rgb.blue && rgb.blue <= high.blue;
}

}  // namespace

MaskBitmapInfo CMaskedDib::GetMaskBitmapInfo() const {
  // A positive height declares the rows as bottom-up, which is how `MaskPlane` stores them.
  return {{sizeof(BITMAPINFOHEADER), width(), height(), 1, 1, BI_RGB, 0, 0, 0, 0, 0},
          {RGBQUAD{255, 255, 255, 0}, RGBQUAD{0, 0, 0, 0}}};
}

void CMaskedDib::SetMaskEnabled(bool on) {
  // `ResetDibMask` sets `mask_on_` itself, and leaves it off when no plane of the image's size can
  // be made.
  if (on && !MaskFitsImage()) {
    ResetDibMask(false);
  } else {
    mask_on_ = on;
  }
}

void CMaskedDib::ResetDibMask(bool clear) {
  mask_on_ = mask_.ResizeMask(height(), width());
  if (mask_on_) mask_.FillMask(!clear);
}

void CMaskedDib::SetDibMaskBits(int32_t source_width, int32_t rows, std::span<const uint8_t> bits) {
  // A plane that already has the right size keeps its bits, so pixels that the given rows do not
  // reach stay as they were; in a new plane they are transparent.
  mask_on_ = mask_.ResizeMask(height(), width());
  if (mask_on_) mask_.CopyMaskRows(source_width, rows, bits);
}

void CMaskedDib::ClearDibMask() {
  mask_on_ = false;
  mask_.FreeMaskBits();
}

void CMaskedDib::MakeMaskFromColourRange(Rgb low, Rgb high, bool bit) {
  // Filling with `bit` first gives the pixels out of range their value. With `bit` true and both
  // limits white, everything is opaque but the white pixels.
  ResetDibMask(!bit);
  UpdateMaskFromColourRange(low, high, bit);
}

void CMaskedDib::UpdateMaskFromColourRange(Rgb low, Rgb high, bool bit) {
  if (!MaskFitsImage()) ResetDibMask(!bit);
  mask_on_ = MaskFitsImage();
  if (!mask_on_) return;
  for (int32_t y = 0; y < height(); ++y) {
    for (int32_t x = 0; x < width(); ++x) {
      if (IsInRange(ColourToRGB(GetPixel({x, y})), low, high)) mask_.SetMaskBit(y, x, !bit);
    }
  }
}

std::unique_ptr<CMaskedDib> CMaskedDib::CopyMaskedDibRect(const IntRect& rect) const {
  const std::unique_ptr<CDib> image = CopyDibRect(rect);
  if (!image) return nullptr;
  auto part = std::make_unique<CMaskedDib>(std::move(*image));
  // This gives the copy a plane of its own size, which `CopyMaskRect` needs because it does not
  // resize.
  part->SetMaskEnabled(true);
  if (HasDibMask()) part->mask_.CopyMaskRect(mask_, rect);
  return part;
}

std::unique_ptr<CBitmapObject> CMaskedDib::Clone() const { return ToMaskedDib(); }

std::unique_ptr<CBitmapObject> CMaskedDib::MoveToClone() { return std::make_unique<CMaskedDib>(std::move(*this)); }

std::unique_ptr<CMaskedDib> CMaskedDib::ToMaskedDib() const { return std::make_unique<CMaskedDib>(*this); }

bool CMaskedDib::Read(CRecordStream& stream, StoredBitmapType stored_type) {
  // An old plane that happened to fit the new image would otherwise come back when the mask is
  // next enabled.
  ClearDibMask();
  return CDib::Read(stream, stored_type);
}

bool CMaskedDib::ReadPositional(CRecordStream& stream) {
  ClearDibMask();
  const bool was_read = stream.ReadRecord(RecordKind::Attribute, [&] {
    uint8_t flags = 0;
    return stream.Read(flags) && CDib::ReadPositional(stream) &&
           (!(flags & kMaskFollows) || mask_.ReadPositional(stream));
  });
  if (!was_read) *this = CMaskedDib();
  // A stored plane whose size differs from the image's is kept but stays off. After a failed read
  // the object is empty, so the mask is off too.
  mask_on_ = MaskFitsImage();
  return was_read;
}

}  // namespace vrt
