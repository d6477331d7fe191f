/*
 * Carries out pixel, pattern, bitmap and state-to-state drawing by working out a device rectangle
 * and handing it to a BlitTarget made for that one call. The rectangle operations begin with
 * PlaceOnDevice, which records bounds first and then yields a rectangle only if there is an open
 * target. The two bitmap operations then cut that rectangle to the device clip themselves and
 * adjust the source to match. The two that read another render state pass the rectangle on uncut
 * and map the source through the other state. Nothing is kept between calls except the bounds in
 * the state.
 */
#include "raster/bitmaps/blits.h"

#include "raster/bitmaps/blit_target.h"

namespace vrt {
namespace {

IntPoint ToDevice(const CRenderState& state, IntPoint point) {
  return state.output_flags.Has(RenderOutput::DeviceCoordinates) ? point : state.MapSymbolPointToDevice(point);
}

// Measures `rect` if the state is measuring, and answers where on the device it is to be drawn, if at all.
std::optional<IntRect> PlaceOnDevice(CRenderState& state, const IntRect& rect) {
  // Bounds take the rectangle as the caller gave it, before any mapping. This comes ahead of the
  // target test, so a state that only measures still gets its bounds.
  if (state.output_flags.Has(RenderOutput::Bounds)) state.SetOutputBounds(rect);
  if (!BlitTarget::IsOpen(state)) return std::nullopt;
  return state.output_flags.Has(RenderOutput::DeviceCoordinates) ? rect : state.MapSymbolRectToDevice(rect);
}

// The part of `source` that falls on `part` of `destination`.
IntRect CutSource(const IntRect& source, const IntRect& destination, const IntRect& part) {
  // The differences are taken in 64 bits because the distance between two 32-bit edges can exceed
  // 32 bits.
  const auto column = [&](int64_t x) {
    return source.left +
           ShareOfSource(x - destination.left, int64_t{destination.right} - destination.left, source.Width());
  };
  const auto row = [&](int64_t y) {
    return source.top +
           ShareOfSource(y - destination.top, int64_t{destination.bottom} - destination.top, source.Height());
  };
  return {column(part.left), row(part.top), column(part.right), row(part.bottom)};
}

}  // namespace

bool BlitBitmapRect(CRenderState& state, const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                    IntPoint source_origin) {
  const std::optional<IntRect> placed = PlaceOnDevice(state, destination);
  if (!placed) return true;
  const IntRect clipped = IntersectIntRect(*placed, state.GetDeviceClipRect());
  if (clipped.IsEmpty()) return true;
  // Copying is one to one, so what clipping takes off the top left is skipped in the source too:
  // placed at x 10 and clipped to start at 25, the copy begins 15 pixels further into the bitmap.
  return BlitTarget(state).Blit(clipped, rop, bitmap, source_origin + (clipped.TopLeft() - placed->TopLeft()));
}

bool DrawBitmapInRect(CRenderState& state, const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                      const std::optional<IntRect>& source) {
  const std::optional<IntRect> placed = PlaceOnDevice(state, destination);
  if (!placed) return true;
  const IntRect clipped = IntersectIntRect(*placed, state.GetDeviceClipRect());
  if (clipped.IsEmpty()) return true;
  // The source is clamped to the bitmap before it is cut. The cut is measured against the whole
  // placed rectangle, not the clipped one, so clipping does not change the scale of the picture.
  return BlitTarget(state).Stretch(clipped, rop, bitmap,
                                   CutSource(ClampBitmapSource(bitmap, source), *placed, clipped));
}

bool BlitRenderStateRect(CRenderState& state, const IntRect& destination, DWORD rop, const CRenderState* source,
                         IntPoint source_origin) {
  const std::optional<IntRect> placed = PlaceOnDevice(state, destination);
  if (!placed) return true;
  if (!source) return BlitTarget(state).Blit(*placed, rop, nullptr, source_origin);
  // The source origin goes through the mapping of `source`, which may differ from that of `state`.
  return BlitTarget(state).Blit(*placed, rop, source->device(), source->MapSymbolPointToDevice(source_origin));
}

bool StretchRenderStateRect(CRenderState& state, const IntRect& destination, DWORD rop, const CRenderState& source,
                            const IntRect& source_rect) {
  const std::optional<IntRect> placed = PlaceOnDevice(state, destination);
  return !placed || BlitTarget(state).Stretch(*placed, rop, source.device(), source.MapSymbolRectToDevice(source_rect));
}

bool PatternBlitRect(CRenderState& state, const IntRect& rect, DWORD rop) {
  const std::optional<IntRect> placed = PlaceOnDevice(state, rect);
  return !placed || BlitTarget(state).Pattern(*placed, rop);
}

ColourValue GetRenderStatePixel(const CRenderState& state, IntPoint point) {
  return state.device() ? state.device()->GetPixelColour(ToDevice(state, point)) : StockWhiteColour;
}

void SetRenderStatePixel(CRenderState& state, IntPoint point, const ColourValue& colour) {
  // Like a rectangle's bounds, the point is recorded unmapped and before the target test.
  if (state.output_flags.Has(RenderOutput::Bounds)) state.SetOutputBoundsToPoint(point);
  if (BlitTarget::IsOpen(state)) BlitTarget(state).Pixel(ToDevice(state, point), colour);
}

UniqueBitmap DeviceCreateBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bits_per_pixel,
                                const void* bits) {
  // The returned handle is owned by the UniqueBitmap, which is empty if CreateBitmap fails.
  return UniqueBitmap(CreateBitmap(width, height, planes, bits_per_pixel, bits));
}

UniqueBitmap CreateRenderStateBitmap(const CRenderState& state, const CRenderState& other, int32_t width,
                                     int32_t height) {
  return UniqueBitmap(state.device() ? state.device()->CreateDeviceBitmap(other.device(), width, height) : nullptr);
}

}  // namespace vrt
