// The symbol that shows a part of a bitmap in the parallelogram of its outline.
#pragma once

#include <memory>
#include <optional>

#include "raster/bitmaps/transformed_bitmap.h"
#include "symbols/core/symbol.h"
#include "symbols/images/bitmap_ref.h"
#include "symbols/outlines/geometry.h"

namespace vrt {

class CBitmapSymbol final : public CSymbol {
 public:
  static constexpr RecordTag kClassTag = 0x80000058;

  // `source` is in the bitmap's pixels, `destination` in the symbol's coordinates.
  explicit CBitmapSymbol(RefPtr<CBitmapRef> bitmap = nullptr, const IntRect& source = {},
                         const IntRect& destination = {}, DWORD rop = SRCCOPY);
  // Shares the bitmap and the outline with `other`.
  CBitmapSymbol(const CBitmapSymbol& other);

  const CBitmapRef* bitmap() const { return bitmap_.get(); }  // may be null
  const IntRect& source() const { return source_; }
  DWORD rop() const { return rop_; }

  // A bitmap that a picture set to the device keeps one pixel of any device that records it for each of its own, as
  // GDI keeps them wherever the recording is played. It is not stored.
  bool keeps_device_pixels() const { return keeps_device_pixels_; }
  void set_keeps_device_pixels(bool keeps) { keeps_device_pixels_ = keeps; }

  void AssignBitmapRef(RefPtr<CBitmapRef> bitmap);
  void set_source(const IntRect& source) { source_ = source; }
  void SetBitmapSymbolOutline(const IntRect& destination);

  RefPtr<CSymbol> MakeCopy() const override;
  EditLocks GetEditLocks() const override;

  // The fill is the symbol's only attribute, and setting it keeps the cached bounds.
  const CFill* GetFill() const override { return fill_.get(); }
  void SetFill(const CFill* fill, AttributeMask mask) override;

  bool DrawContent(CRenderState& state, DrawFlags mask) override;
  IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) override;

  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  // None when a drawing has supplied an outline that is not a path of at least four points.
  std::optional<BitmapQuad> GetCorners() const;
  bool ReadBodyRecord(CRecordStream& stream, RecordTag tag);
  bool ReadPlacementLeaf(CRecordStream& stream);
  // Either form's reader of a bitmap-reference record.
  bool ReadBitmapRef(CRecordStream& stream, bool (*read)(CRecordStream&, RefPtr<CBitmapRef>&));

  RefPtr<CBitmapRef> bitmap_;
  IntRect source_;
  DWORD rop_;
  bool keeps_device_pixels_ = false;
  std::unique_ptr<CFill> fill_;
  RefPtr<CGeometry> outline_;
};

}  // namespace vrt
