// The fill that lays copies of one bitmap edge to edge, from the top-left corner of the shape.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/flags.h"
#include "raster/bitmaps/bitmap_holder.h"
#include "styles/attributes/attribute.h"

namespace vrt {

enum class BitmapFillFlag : uint16_t {
  FollowsTransforms = 0x1,  // The tile is scaled with the symbol and the view.
  DeviceMayTile = 0x2,      // A device may paint the fill with a pattern brush, pixel for pixel.
};

class CBitmapFill final : public CFill {
 public:
  // `tile_scale` is in percent of the bitmap's natural size.
  CBitmapFill(Flags<BitmapFillFlag> flags, uint32_t tile_scale, BitmapHolder bitmap = {});

  // The object that reads a stored bitmap fill.
  static std::unique_ptr<CFill> MakeBlank();

  Flags<BitmapFillFlag> bitmap_flags() const { return bitmap_flags_; }
  uint32_t tile_scale() const { return tile_scale_; }
  const BitmapHolder& holder() const { return *holder_; }
  void SetBitmapFillImage(BitmapHolder bitmap) { holder_ = std::make_shared<BitmapHolder>(std::move(bitmap)); }

  std::unique_ptr<CFill> Clone() const override;
  bool IsEqual(const CFill& other) const override;
  bool Paint(CRenderState& state, ShapeList& shapes) const override;
  std::optional<PatternBrush> GetPatternBrush() const override;

  // The two palette entries of a monochrome DIB. Any other image is black and white and takes no colours.
  const ColourValue& GetColour() const override;
  const ColourValue& GetSecondColour() const override;
  bool SetColour(const ColourValue& colour) override;
  bool SetSecondColour(const ColourValue& colour) override;

  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  bool SetPaletteEntry(size_t index, const ColourValue& colour);

  Flags<BitmapFillFlag> bitmap_flags_;
  uint32_t tile_scale_;
  std::shared_ptr<BitmapHolder> holder_;  // Never null. Clones share it until one of them changes the image.
};

}  // namespace vrt
