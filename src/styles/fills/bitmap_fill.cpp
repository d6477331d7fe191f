/*
 * Paints shapes with copies of a bitmap and reads the fill's two stored forms. Paint clips to the
 * shapes, has MeasureTile work out the tile's size on the device, and leaves the laying of tiles
 * to TileBitmap; a plain grey rectangle takes over where tiling is ruled out. Clones share one
 * holder, so code that changes the image must first give this fill a holder of its own, as the
 * setters of colours and both reads do.
 */
#include "styles/fills/bitmap_fill.h"

#include "base/engine_settings.h"
#include "geometry/rounding.h"
#include "raster/bitmaps/dib.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "streams/record_stream.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/fills/bitmap_tiling.h"

namespace vrt {
namespace {

using BitmapFillFlags = Flags<BitmapFillFlag>;

// Pixels to the inch for an image that is no frame bitmap, or for a frame whose own resolution is
// below 1.
constexpr int32_t kDefaultResolution = 96;

// The stored options. The second bit means that the tile follows the transforms in the positional form, and that it
// does not in the tagged one.
constexpr uint16_t kStoredDeviceMayTile = 0x1;
constexpr uint16_t kStoredScalingBit = 0x2;

BitmapFillFlags MakeFlags(bool device_may_tile, bool follows_transforms) {
  return BitmapFillFlags()
      .With(BitmapFillFlag::DeviceMayTile, device_may_tile)
      .With(BitmapFillFlag::FollowsTransforms, follows_transforms);
}

// The two colours of a monochrome DIB, masked or not; empty for any other image.
std::span<const ColourValue> MonochromePalette(const BitmapHolder& holder) {
  // The cast of a null pointer is null, so a holder without an image also ends in the empty span.
  const auto* dib = dynamic_cast<const CDib*>(holder.get());
  return dib && dib->IsMonochrome() ? dib->palette() : std::span<const ColourValue>();
}

// The fill must hold an image, which Paint checks before the call.
BitmapTile MeasureTile(const CRenderState& state, const DeviceRecord& device, const CBitmapFill& fill) {
  const CBitmapObject& bitmap = *fill.holder();
  IntRect source{0, 0, bitmap.width(), bitmap.height()};
  int32_t resolution = kDefaultResolution;
  if (const auto* frame = dynamic_cast<const CFrameBitmap*>(&bitmap)) {
    source = frame->PixelBounds();
    if (frame->resolution() >= 1) resolution = frame->resolution();
  }
  // The tile without a size makes TileBitmap return Done with nothing drawn.
  if (source.IsEmpty()) return {};

  const Transform& units = state.units_transform();
  // One device inch taken back through the units transform. Its width serves both axes of the
  // tile.
  const int32_t inch = InverseTransformVectorRect(units, {0, 0, device.log_pixels_x, device.log_pixels_y}).Width();
  const auto to_units = [&](int32_t pixels) {
    // With 1000 units to the inch, 48 pixels at a resolution of 96 are 500 units, and a tile scale
    // of 50 percent makes them 250.
    return MulDivRound(MulDivRound(pixels, inch, resolution), static_cast<int32_t>(fill.tile_scale()), 100);
  };
  const IntRect extent{0, 0, to_units(source.right), to_units(source.bottom)};
  const IntRect mapped = fill.bitmap_flags().Has(BitmapFillFlag::FollowsTransforms)
                             ? state.MapSymbolExtentToDevice(extent)
                             : TransformVectorRect(units, extent);
  return {source, {mapped.Width(), mapped.Height()}};
}

}  // namespace

CBitmapFill::CBitmapFill(BitmapFillFlags flags, uint32_t tile_scale, BitmapHolder bitmap)
    : CFill(FillType::Bitmap), bitmap_flags_(flags), tile_scale_(tile_scale) {
  // Going through the setter keeps holder_ from being null even when no bitmap is given.
  SetBitmapFillImage(std::move(bitmap));
}

std::unique_ptr<CFill> CBitmapFill::MakeBlank() { return std::make_unique<CBitmapFill>(MakeFlags(true, true), 0); }

std::unique_ptr<CFill> CBitmapFill::Clone() const { return std::make_unique<CBitmapFill>(*this); }

bool CBitmapFill::IsEqual(const CFill& other) const {
  if (other.type() != type() || other.rule() != rule()) return false;
  const auto& that = static_cast<const CBitmapFill&>(other);
  if (bitmap_flags_ != that.bitmap_flags_ || tile_scale_ != that.tile_scale_) return false;
  // Two fills without an image are equal; one with and one without are not.
  if (!holder() || !that.holder()) return !holder() && !that.holder();
  return holder()->type() == that.holder()->type() && holder()->IsEqual(*that.holder());
}

bool CBitmapFill::Paint(CRenderState& state, ShapeList& shapes) const {
  if (!state.device()) return true;
  const DeviceRecord& device = state.device()->record();
  const IntRect bounds = GetShapeListBounds(shapes);
  const ScopedOutputFlags in_device_coordinates(state, RenderOutput::DeviceCoordinates);
  const ScopedClip clip(state, shapes);

  // A metafile gets the grey rectangle unless the setting allows images, and gets it even when the
  // fill has no image.
  if (device.device_class != DeviceClass::Metafile || Settings().wmf_image_fill) {
    if (!holder()) return true;
    const TilingResult result = TileBitmap(state, holder(), MeasureTile(state, device, *this), bounds);
    // Done gives true and Stopped gives false. TooManyTiles has drawn nothing, so the grey below
    // covers the whole bounds.
    if (result != TilingResult::TooManyTiles) return result == TilingResult::Done;
  }
  const ScopedFill grey(state, StockGreyFill());
  DrawRectShape(state, bounds);
  return true;
}

std::optional<PatternBrush> CBitmapFill::GetPatternBrush() const {
  return PatternBrush{holder().get(), bitmap_flags_.Has(BitmapFillFlag::DeviceMayTile)};
}

const ColourValue& CBitmapFill::GetColour() const {
  const std::span<const ColourValue> palette = MonochromePalette(holder());
  // The reference may point into the DIB's palette, so it must not be kept past a change of image.
  return palette.empty() ? StockBlackColour : palette[0];
}

const ColourValue& CBitmapFill::GetSecondColour() const {
  const std::span<const ColourValue> palette = MonochromePalette(holder());
  return palette.empty() ? StockWhiteColour : palette[1];
}

bool CBitmapFill::SetColour(const ColourValue& colour) { return SetPaletteEntry(0, colour); }

bool CBitmapFill::SetSecondColour(const ColourValue& colour) { return SetPaletteEntry(1, colour); }

bool CBitmapFill::SetPaletteEntry(size_t index, const ColourValue& colour) {
  if (MonochromePalette(holder()).empty()) return false;
  // A count above 1 means that a clone shares the holder. This fill then takes a copy, so that the
  // clone keeps its colours.
  if (holder_.use_count() > 1) SetBitmapFillImage(holder());
  // The palette test above has shown that the image is a CDib, which the cast relies on.
  return static_cast<CDib&>(**holder_).SetDibPaletteEntries({&colour, 1}, index);
}

uint32_t CBitmapFill::GetStreamSize() const {
  return CFill::GetStreamSize() + 2 * sizeof(uint16_t) + GetHeldBitmapStreamSize(holder());
}

bool CBitmapFill::Read(CRecordStream& stream) {
  // The image is read through holder_, so a new one keeps clones from being overwritten. A failed
  // read therefore loses the old image, while the flags and the scale stay.
  SetBitmapFillImage({});
  uint16_t options = 0;
  uint16_t scale = 0;
  if (!CFill::Read(stream) || !stream.Read(options, scale) || !ReadHeldBitmap(*holder_, stream)) return false;
  // Options of 0x3 let a device tile and keep the tile from following the transforms; in
  // ReadPositional the same value sets both flags.
  bitmap_flags_ = MakeFlags(options & kStoredDeviceMayTile, !(options & kStoredScalingBit));
  tile_scale_ = scale;
  return true;
}

bool CBitmapFill::ReadPositional(CRecordStream& stream) {
  SetBitmapFillImage({});
  uint8_t options = 0;
  uint16_t scale = 0;
  if (!CFill::ReadPositional(stream) || !stream.Read(options, scale) || !ReadBitmapObjectRef(*holder_, stream)) {
    return false;
  }
  bitmap_flags_ = MakeFlags(options & kStoredDeviceMayTile, options & kStoredScalingBit);
  tile_scale_ = scale;
  return true;
}

}  // namespace vrt
