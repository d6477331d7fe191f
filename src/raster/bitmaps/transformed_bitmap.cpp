/*
 * Draws a bitmap on a quadrilateral given by its corners, or visits the pixels it would show
 * there. Drawing maps the corners to the device and takes the first way that applies: the device's
 * own transform, a plain stretch for an upright image, or sampling line by line.
 * `DrawBitmapInDevicePixels` tries an unscaled copy before all of these. The walks draw nothing;
 * they hand each source pixel with its device pixel to a visitor, and picking a colour is a walk
 * over a single pixel.
 */
#include "raster/bitmaps/transformed_bitmap.h"

#include <algorithm>

#include "geometry/point_buffer.h"
#include "geometry/transform.h"
#include "raster/bitmaps/blit_target.h"
#include "raster/bitmaps/dib.h"
#include "raster/bitmaps/quad_scanner.h"
#include "raster/bitmaps/sampled_bitmap.h"

namespace vrt {
namespace {

// With `DeviceCoordinates` set, the corners are taken as they are, both for drawing and for
// measuring.
bool IsMapped(const CRenderState& state) { return !state.output_flags.Has(RenderOutput::DeviceCoordinates); }

BitmapQuad ToDevice(const CRenderState& state, BitmapQuad quad) {
  if (IsMapped(state)) state.MapSymbolPointsToDevice(quad);
  return quad;
}

void Measure(CRenderState& state, BitmapQuad quad) {
  // This call gets the corner as the caller passed it, so it has to come before the mapping, which
  // overwrites `quad`.
  state.SetOutputBoundsToPoint(quad[0]);
  if (IsMapped(state)) state.MapSymbolPointsToDrawing(quad);
  state.output_bounds = UnionIntRect(state.output_bounds, ComputePointBounds(quad));
}

// Corner 0 and the opposite corner 2, not put in order: a mirrored image gives a rectangle whose
// right is less than its left.
IntRect DiagonalOf(const BitmapQuad& quad) { return {quad[0].x, quad[0].y, quad[2].x, quad[2].y}; }

// Whether the image is neither turned nor sheared nor mirrored; it may have no width or height.
bool IsUpright(const BitmapQuad& quad) {
  const IntRect rect = DiagonalOf(quad);
  // The corners run down the left side first. From (10, 20) to (30, 50), corner 1 must be (10, 50)
  // and corner 3 (30, 20).
  return !rect.IsEmpty() && quad[1] == IntPoint{rect.left, rect.bottom} && quad[3] == IntPoint{rect.right, rect.top};
}

bool DrawWithDeviceTransform(CDevice& device, const BitmapQuad& quad, DWORD rop, const BitmapHolder& bitmap,
                             const IntRect& source) {
  const DoublePoint origin = ToDoublePoint(quad[0]);
  const DoublePoint x_axis = ToDoublePoint(quad[3]) - origin;
  const DoublePoint y_axis = ToDoublePoint(quad[1]) - origin;
  // Takes (1, 0) to corner 3 and (0, 1) to corner 1. Corner 2 is not used, so the quadrilateral
  // has to be a parallelogram for the image to meet it.
  const Transform unit_square_to_quad(x_axis.x, x_axis.y, y_axis.x, y_axis.y, origin.x, origin.y);
  // The device is given the address of a local, so the transform must be declared before `matrix`,
  // which is then destroyed first, and the drawing must happen within this scope.
  const ScopedValue matrix(device.drawing.stroke_matrix, &unit_square_to_quad);
  return device.StretchBitmapObject(DiagonalOf(quad), rop, bitmap, source);
}

// Takes off each side of the source as much as `clip` takes off that side of the destination.
bool DrawUpright(BlitTarget& target, const IntRect& destination, const IntRect& clip, DWORD rop,
                 const BitmapHolder& bitmap, const IntRect& source) {
  // The destination must have a width and a height, because the shares below are taken relative to
  // them; the caller checks this. If a clip cuts 25 of 100 columns off the left, about a quarter
  // of the source's width goes from its left side.
  const IntRect part = IntersectIntRect(destination, clip);
  if (part.IsEmpty()) return true;
  const auto columns = [&](int64_t from, int64_t to) {
    return ShareOfSource(to - from, int64_t{destination.right} - destination.left, source.Width());
  };
  const auto rows = [&](int64_t from, int64_t to) {
    return ShareOfSource(to - from, int64_t{destination.bottom} - destination.top, source.Height());
  };
  return target.Stretch(
      part, rop, bitmap,
      {source.left + columns(destination.left, part.left), source.top + rows(destination.top, part.top),
       source.right - columns(part.right, destination.right), source.bottom - rows(part.bottom, destination.bottom)});
}

// Run-length pixels cannot be read one by one, so a coded image is sampled from a copy with its runs expanded.
std::unique_ptr<CBitmapObject> ExpandRuns(const CBitmapObject& bitmap) {
  const auto* dib = dynamic_cast<const CDib*>(&bitmap);
  std::optional<CDib> expanded = dib ? dib->ExpandRuns() : std::nullopt;
  // Null tells the caller to go on with the bitmap itself, as it is no DIB or has yielded no
  // expanded form.
  if (!expanded) return nullptr;
  std::unique_ptr<CBitmapObject> copy = bitmap.Clone();
  // Assigning through the base class replaces only the `CDib` part; whatever the clone's own class
  // adds stays as it was copied.
  static_cast<CDib&>(*copy) = std::move(*expanded);  // A masked image keeps its mask.
  return copy;
}

// In both walks the rectangles exclude their right and bottom edges, except for `source`.
bool WalkUpright(const IntRect& destination, const IntRect& source, const IntRect& region,
                 const BitmapPixelVisitor& visit) {
  const IntRect part = IntersectIntRect(destination, region);
  const auto scale = [](int64_t offset, int64_t source_length, int64_t length) {
    // The source includes its last column, so a width of 3 means 4 pixels. Over a length of 8,
    // offset 7 gives 4 * 7 / 8 = 3, and no offset below the length gets past the last pixel.
    return static_cast<int32_t>((source_length + 1) * offset / length);
  };
  for (int32_t y = part.top; y < part.bottom; ++y) {
    for (int32_t x = part.left; x < part.right; ++x) {
      const IntPoint offset{
          scale(int64_t{x} - destination.left, source.Width(), int64_t{destination.right} - destination.left),
          scale(int64_t{y} - destination.top, source.Height(), int64_t{destination.bottom} - destination.top)};
      // A visitor that returns false ends the walk, which still counts as having visited
      // something.
      if (!visit(source.TopLeft() + offset, {x, y})) return true;
    }
  }
  return part.left < part.right && part.top < part.bottom;
}

bool WalkSpans(const BitmapQuad& quad, const IntRect& source, const IntRect& pixels, const IntRect& region,
               const BitmapPixelVisitor& visit) {
  const QuadScanner scanner(quad, source);
  const IntRect bounds = ComputePointBounds(quad);
  const IntRect lines = IntersectIntRect(bounds, region);
  // Nothing is shown from the first line on that the outline crosses twice.
  const int32_t end = std::min(lines.bottom, scanner.FirstLineWithoutSpan(bounds.top));

  bool visited = false;
  for (int32_t y = lines.top; y < end; ++y) {
    const QuadSpan span = scanner.SpanAt(y).value_or(QuadSpan{});
    // `span.right` is included but `region.right` is not. The wider type lets `x` step past the
    // greatest 32-bit column without overflow.
    for (int64_t x = std::max(span.left, region.left); x <= span.right && x < region.right; ++x) {
      const IntPoint pixel = span.SourceAt(x - span.left);
      // Interpolated points can fall outside the image; they are skipped and do not count as
      // visited.
      if (!pixels.Contains(pixel)) continue;
      visited = true;
      if (!visit(pixel, {static_cast<int32_t>(x), y})) return true;
    }
  }
  return visited;
}

}  // namespace

bool DrawBitmapTransformed(CRenderState& state, const BitmapQuad& quad, DWORD rop, const BitmapHolder& bitmap,
                           const std::optional<IntRect>& source) {
  // Measuring comes before the early return, so the bounds grow even when there is no bitmap or no
  // open target. Having nothing to draw is reported as success.
  if (state.output_flags.Has(RenderOutput::Bounds)) Measure(state, quad);
  if (!bitmap || !BlitTarget::IsOpen(state)) return true;

  const IntRect from = ClampBitmapSource(bitmap, source);
  const BitmapQuad mapped = ToDevice(state, quad);
  BlitTarget target(state);
  const Flags<DeviceCaps> caps = target.device().record().caps;
  // This tests the corners as passed in, not the mapped ones: a turn that comes from the mapping
  // alone is left to the device's transform.
  if (caps.Has(DeviceCaps::TransformedBlits) && !target.is_clipped_in_software() && IsUpright(quad)) {
    return DrawWithDeviceTransform(target.device(), mapped, rop, bitmap, from);
  }

  // Transparency takes raster operations that read the destination, which only a display is sure to have.
  const bool device_can_stretch = caps.Has(DeviceCaps::Display) || !bitmap->IsTransparent();
  const IntRect rect = DiagonalOf(mapped);
  // `IsUpright` accepts an image without width or height, which `DrawUpright` could not divide by,
  // so the size is tested separately. Such images go on to the sampler, as do transparent ones on
  // a device that is no display.
  if (device_can_stretch && IsUpright(mapped) && rect.left < rect.right && rect.top < rect.bottom) {
    return DrawUpright(target, rect, state.GetDeviceClipRect(), rop, bitmap, from);
  }
  const IntRect clip = IntersectIntRect(state.GetDeviceClipRect(), state.GetVisibleDeviceArea().Normalized());
  // `SampledBitmap` only refers to its bitmap, so the expanded copy has to live until the drawing
  // is done.
  const std::unique_ptr<CBitmapObject> expanded = ExpandRuns(*bitmap);
  return DrawSampledBitmap(target, {expanded ? *expanded : *bitmap, from, mapped, rop}, clip,
                           state.bitmap_sampling_level);
}

bool DrawBitmapInDevicePixels(CRenderState& state, const BitmapQuad& quad, const BitmapHolder& bitmap,
                              const std::optional<IntRect>& source) {
  if (bitmap && BlitTarget::IsOpen(state)) {
    // The target lives only in this block and is gone before `DrawBitmapTransformed` opens its
    // own.
    BlitTarget target(state);
    const IntPoint corner = ComputePointBounds(ToDevice(state, quad)).TopLeft();
    if (!target.is_clipped_in_software() &&
        target.device().SetBitmapToDevice(corner, bitmap, ClampBitmapSource(bitmap, source))) {
      // Measured only on success, because the fallback below measures for itself.
      if (state.output_flags.Has(RenderOutput::Bounds)) Measure(state, quad);
      return true;
    }
  }
  return DrawBitmapTransformed(state, quad, SRCCOPY, bitmap, source);
}

bool WalkTransformedBitmap(const CRenderState& state, const BitmapQuad& quad, const BitmapHolder& bitmap,
                           const std::optional<IntRect>& source, const IntRect& region,
                           const BitmapPixelVisitor& visit) {
  // The result tells whether any pixel was visited, so a missing bitmap gives false.
  if (!bitmap) return false;
  const IntRect from = ClampBitmapSource(bitmap, source);
  const BitmapQuad mapped = ToDevice(state, quad);
  return IsUpright(mapped) ? WalkUpright(DiagonalOf(mapped), from, region, visit)
                           : WalkSpans(mapped, from, bitmap->PixelBounds(), region, visit);
}

std::optional<ColourValue> PickTransformedBitmapPixel(const CRenderState& state, const BitmapQuad& quad,
                                                      const BitmapHolder& bitmap, IntPoint target,
                                                      const std::optional<IntRect>& source) {
  std::optional<ColourValue> colour;
  // The walks exclude the right and bottom edges, so this region holds exactly the one target
  // pixel.
  const IntRect pixel{target.x, target.y, target.x + 1, target.y + 1};
  WalkTransformedBitmap(state, quad, bitmap, source, pixel, [&](IntPoint at, IntPoint) {
    // A masked-out pixel sets no colour, so the result stays empty, just as when the target lies
    // outside the image.
    if (!bitmap->TestMaskAt(at)) colour = bitmap->GetPixel(at);
    return !colour;
  });
  return colour;
}

}  // namespace vrt
