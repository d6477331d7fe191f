// What the blits of a render state share: where their output goes, and how a source rectangle is fitted.
#pragma once

#include <optional>

#include "base/scope.h"
#include "raster/bitmaps/bitmap_holder.h"
#include "render/state/render_state.h"

namespace vrt {

// The way to a render state's device, through the software clipper if there is one. Everything is in device
// coordinates. While it lives, the device knows the render state, its mix mode and its fill.
class BlitTarget : Pinned {
 public:
  // Whether the state draws on a device that can blit, which is what a target needs.
  static bool IsOpen(const CRenderState& state);
  explicit BlitTarget(CRenderState& state);

  CDevice& device() const { return device_; }
  bool is_clipped_in_software() const { return sink_ != nullptr; }

  bool Blit(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap, IntPoint origin);
  bool Blit(const IntRect& destination, DWORD rop, const CDevice* source, IntPoint origin);
  bool Stretch(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap, const IntRect& source);
  bool Stretch(const IntRect& destination, DWORD rop, const CDevice* source, const IntRect& source_rect);
  bool Pattern(const IntRect& destination, DWORD rop);
  void Pixel(IntPoint point, const ColourValue& colour);

 private:
  CDevice& device_;
  CRasterSink* sink_;
  ScopedValue<DeviceDrawingState> saved_drawing_;
};

// `source`, or else the whole bitmap, with each side kept within the bitmap's pixels.
IntRect ClampBitmapSource(const BitmapHolder& bitmap, const std::optional<IntRect>& source);

// The rounded share of `source_length` that `distance` is of `destination_length`, which counts as at least 1.
int32_t ShareOfSource(int64_t distance, int64_t destination_length, int32_t source_length);

}  // namespace vrt
