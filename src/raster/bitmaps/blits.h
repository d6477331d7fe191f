// The raster operations of a render state: pixels, pattern blits, copies between render states, and bitmaps drawn into
// a rectangle. Rectangles and points are in symbol coordinates, unless the state works in device coordinates. `rop` is
// a ternary raster operation such as SRCCOPY.
//
// Each operation measures its destination when the state is measuring, and goes through the software clipper when
// there is one. False is the device's own failure; having nothing to draw, or no device that can blit, is none.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry/rect.h"
#include "platform/handles.h"
#include "styles/colour/colour.h"

namespace vrt {

class BitmapHolder;
class CRenderState;

// Copies pixel for pixel, starting at `source_origin` of the bitmap.
bool BlitBitmapRect(CRenderState& state, const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                    IntPoint source_origin = {});

// Stretches `source`, in the bitmap's pixels and clamped to them, onto `destination`. Without one, the whole bitmap.
bool DrawBitmapInRect(CRenderState& state, const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                      const std::optional<IntRect>& source = std::nullopt);

// The source point and rectangle are in the symbol coordinates of `source`, which is null for a raster operation that
// reads none. Without the software clipper the destination's right and bottom edges are left out.
bool BlitRenderStateRect(CRenderState& state, const IntRect& destination, DWORD rop, const CRenderState* source,
                         IntPoint source_origin = {});
bool StretchRenderStateRect(CRenderState& state, const IntRect& destination, DWORD rop, const CRenderState& source,
                            const IntRect& source_rect);

// Combines the current fill with the rectangle.
bool PatternBlitRect(CRenderState& state, const IntRect& rect, DWORD rop);

// White without a device.
ColourValue GetRenderStatePixel(const CRenderState& state, IntPoint point);
void SetRenderStatePixel(CRenderState& state, IntPoint point, const ColourValue& colour);

// CreateBitmap; `bits` may be null.
UniqueBitmap DeviceCreateBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bits_per_pixel,
                                const void* bits);
// A bitmap compatible with the device of `other`; null when either state has no device.
UniqueBitmap CreateRenderStateBitmap(const CRenderState& state, const CRenderState& other, int32_t width,
                                     int32_t height);

}  // namespace vrt
