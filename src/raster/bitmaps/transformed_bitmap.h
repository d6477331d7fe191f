// Bitmaps that are rotated, sheared or mirrored onto a quadrilateral. See blits.h for coordinates and results.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "geometry/rect.h"
#include "platform/windows.h"
#include "styles/colour/colour.h"

namespace vrt {

class BitmapHolder;
class CRenderState;

// Where the corners of the source rectangle go: its top left, bottom left, bottom right and top right.
using BitmapQuad = std::array<IntPoint, 4>;

// `source` is in the bitmap's pixels and is clamped to them; without one the whole bitmap is drawn.
bool DrawBitmapTransformed(CRenderState& state, const BitmapQuad& quad, DWORD rop, const BitmapHolder& bitmap,
                           const std::optional<IntRect>& source = std::nullopt);

// The same, except where the device records the bitmap to be played elsewhere: there it is set one pixel of the
// device for each of its own from the quadrilateral's top left, as GDI keeps it wherever the recording is played.
bool DrawBitmapInDevicePixels(CRenderState& state, const BitmapQuad& quad, const BitmapHolder& bitmap,
                              const std::optional<IntRect>& source = std::nullopt);

// Receives a pixel of the bitmap and the device pixel that shows it; false ends the walk.
using BitmapPixelVisitor = std::function<bool(IntPoint source, IntPoint target)>;

// Visits the device pixels of the quadrilateral that lie in `region`, which excludes its right and bottom edges.
// Answers whether there were any.
bool WalkTransformedBitmap(const CRenderState& state, const BitmapQuad& quad, const BitmapHolder& bitmap,
                           const std::optional<IntRect>& source, const IntRect& region,
                           const BitmapPixelVisitor& visit);

// The colour shown at the device pixel `target`; none where the bitmap is transparent or does not reach.
std::optional<ColourValue> PickTransformedBitmapPixel(const CRenderState& state, const BitmapQuad& quad,
                                                      const BitmapHolder& bitmap, IntPoint target,
                                                      const std::optional<IntRect>& source = std::nullopt);

}  // namespace vrt
