/*
 * Sends blits, stretches and pattern fills straight to a render state's device or, when the state
 * has a raster sink, through that sink for clipping. Each operation makes this choice anew; the
 * sink route first records the source in the sink and then passes on the rectangle to be clipped.
 * A target may be constructed only for a state that passes IsOpen, and it changes the device's
 * drawing state for as long as it lives.
 */
#include "raster/bitmaps/blit_target.h"

#include <algorithm>

#include "base/checked.h"
#include "raster/clip/raster_sink.h"
#include "styles/attributes/simple_attributes.h"

namespace vrt {
namespace {

BlitSource SourceOf(const BitmapHolder& bitmap) {
  // Holds the address of the holder, not a copy, so the holder must stay alive throughout the
  // blit.
  return {.bitmap = &bitmap, .is_gdi_bitmap = bitmap && bitmap->type() == BitmapTypeCode::Gdi};
}

BlitSource SourceOf(const CDevice* device) { return {.is_device = true, .device = device}; }

bool BlitViaSink(CRasterSink& sink, const IntRect& destination, DWORD rop, const BlitSource& source, IntPoint origin) {
  sink.SetBlitSource(source);
  return sink.ClipBlitRect(destination.TopLeft(), PixelSizeOf(destination), origin, rop, false);
}

bool StretchViaSink(CRasterSink& sink, const IntRect& destination, DWORD rop, BlitSource source,
                    const IntRect& source_rect) {
  // Right and bottom move one past the last pixel: columns 10 to 19 become 10 to 20. The sum is
  // made in 64 bits so that INT32_MAX saturates instead of overflowing.
  source.stretch_destination = {destination.left, destination.top, SaturateToInt32(int64_t{destination.right} + 1),
                                SaturateToInt32(int64_t{destination.bottom} + 1)};
  source.stretch_source = source_rect;
  sink.SetBlitSource(source);
  return sink.ClipBlitRect(destination.TopLeft(), PixelSizeOf(destination), source_rect.TopLeft(), rop, true);
}

}  // namespace

bool BlitTarget::IsOpen(const CRenderState& state) {
  // The constructor dereferences the device without a test of its own and relies on this one.
  if (!state.output_flags.Has(RenderOutput::Device) || !state.device()) return false;
  const DeviceRecord& record = state.device()->record();
  return record.device_class != DeviceClass::Plotter && record.caps.Has(DeviceCaps::BitBlt);
}

// The old drawing state is saved in the initialiser list, before the body changes it. The state
// and its fill are kept by address, so they must outlive the target.
BlitTarget::BlitTarget(CRenderState& state)
    : device_(*state.device()), sink_(state.raster_sink()), saved_drawing_(device_.drawing) {
  device_.drawing.render_state = &state;
  device_.drawing.raster_operation = state.raster_operation;
  device_.drawing.fill = &state.fill();
}

bool BlitTarget::Blit(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap, IntPoint origin) {
  return sink_ ? BlitViaSink(*sink_, destination, rop, SourceOf(bitmap), origin)
               : device_.BlitBitmapObject(destination, rop, bitmap, origin);
}

bool BlitTarget::Blit(const IntRect& destination, DWORD rop, const CDevice* source, IntPoint origin) {
  return sink_ ? BlitViaSink(*sink_, destination, rop, SourceOf(source), origin)
               : device_.BlitFromDevice(destination, rop, source, origin);
}

bool BlitTarget::Stretch(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap, const IntRect& source) {
  return sink_ ? StretchViaSink(*sink_, destination, rop, SourceOf(bitmap), source)
               : device_.StretchBitmapObject(destination, rop, bitmap, source);
}

bool BlitTarget::Stretch(const IntRect& destination, DWORD rop, const CDevice* source, const IntRect& source_rect) {
  return sink_ ? StretchViaSink(*sink_, destination, rop, SourceOf(source), source_rect)
               : device_.StretchFromDevice(destination, rop, source, source_rect);
}

bool BlitTarget::Pattern(const IntRect& destination, DWORD rop) {
  // A pattern has no source; the empty one also replaces whatever an earlier blit left in the
  // sink.
  return sink_ ? BlitViaSink(*sink_, destination, rop, {}, {}) : device_.PatternBlit(destination, rop);
}

void BlitTarget::Pixel(IntPoint point, const ColourValue& colour) {
  if (!sink_) return device_.SetPixelColour(point, colour);
  const CSolidFill fill(colour);
  // Declared after `fill` and so destroyed before it, which takes the pointer out of the device
  // while the local fill still exists.
  const ScopedValue current(device_.drawing.fill, &fill);
  Pattern({point.x, point.y, point.x, point.y}, PATCOPY);
}

IntRect ClampBitmapSource(const BitmapHolder& bitmap, const std::optional<IntRect>& source) {
  const IntSize size = bitmap ? bitmap->size() : IntSize{};
  // Sizes count as at least 1, because std::clamp needs an upper bound that is not below the
  // lower. In a bitmap 100 pixels wide, -5 to 150 becomes 0 to 99, and 200 to 300 shrinks to
  // column 99.
  const IntRect whole{0, 0, std::max(size.width, 1) - 1, std::max(size.height, 1) - 1};
  if (!source) return whole;
  return {std::clamp(source->left, 0, whole.right), std::clamp(source->top, 0, whole.bottom),
          std::clamp(source->right, 0, whole.right), std::clamp(source->bottom, 0, whole.bottom)};
}

int32_t ShareOfSource(int64_t distance, int64_t destination_length, int32_t source_length) {
  const int64_t divisor = std::max<int64_t>(destination_length, 1);
  // Adding half the divisor rounds a positive share to the nearest number: for 2 of 3 with a
  // source length of 10, (1 + 20) / 3 = 7.
  return SaturateToInt32((divisor / 2 + distance * source_length) / divisor);
}

}  // namespace vrt
