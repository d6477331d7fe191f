// How the GDI device draws each kind of bitmap object.
#include "raster/bitmaps/bitmap_holder.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "raster/bitmaps/gdi_bitmap.h"
#include "raster/bitmaps/masked_dib.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_bitmap_output.h"
#include "render/gdi/gdi_device.h"

namespace vrt {

bool CGdiDevice::BlitBitmapObject(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                                  IntPoint source_origin) {
  // The source takes the destination's size, so nothing is scaled. For a corner at (100, 50) and
  // an origin of (8, 4) the rectangle moves by (-92, -46) and starts at (8, 4).
  return StretchBitmapObject(destination, rop, bitmap, destination.Translated(source_origin - destination.TopLeft()));
}

bool CGdiDevice::StretchBitmapObject(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                                     const IntRect& source_rect) {
  if (!bitmap) return false;
  ApplyGdiAttributes();
  ScopedWorkAllowance::SpendOnBlit(destination, {source_rect.Width(), source_rect.Height()});
  const BitmapBlit blit{*dc_state_, destination, rop, source_rect};
  switch (bitmap->type()) {
    case BitmapTypeCode::Gdi: DrawGdiBitmap(blit, static_cast<const CGdiBitmap&>(*bitmap)); return true;
    case BitmapTypeCode::Dib: return DrawDib(blit, static_cast<const CDib&>(*bitmap));
    case BitmapTypeCode::MaskedDib: return DrawMaskedDib(blit, static_cast<const CMaskedDib&>(*bitmap));
    case BitmapTypeCode::Frame: return DrawFrameBitmap(blit, static_cast<const CFrameBitmap&>(*bitmap));
  }
  return false;
}

bool CGdiDevice::SetBitmapToDevice(IntPoint at, const BitmapHolder& bitmap, const IntRect& source) {
  if (!bitmap || record().device_class != DeviceClass::Metafile) return false;
  const std::unique_ptr<CDib> dib = bitmap->ToDib();
  if (!dib) return false;
  ApplyGdiAttributes();
  // Both rectangles include their far edges: a source from 0 to 15 is 16 pixels wide, and at 100
  // the destination runs to 115.
  const IntSize size{source.Width() + 1, source.Height() + 1};
  const IntRect destination{at.x, at.y, at.x + size.width - 1, at.y + size.height - 1};
  ScopedWorkAllowance::SpendOnBlit(destination, size);
  return SetDibToDevice({*dc_state_, destination, SRCCOPY, source}, *dib);
}

bool CGdiDevice::DrawFrameBitmap(const BitmapBlit& blit, const CFrameBitmap& bitmap) {
  // A bitmap without a frame has nothing to draw, which counts as success.
  if (!bitmap.frame()) return true;
  if (record().device_class != DeviceClass::Metafile) {
    // Bands go straight to the DC with the render state and clip region; the blit's raster
    // operation is not used.
    return DrawFrameInBands(band_buffer_, *bitmap.frame(), blit.destination, blit.source, dc_, drawing.render_state,
                            clip_region_.get());
  }
  // A metafile records a DIB instead. It is made for the source rectangle, so the blit then takes
  // the whole of it by its own bounds.
  const std::unique_ptr<CDib> dib = bitmap.FrameBitmapToDib(blit.source);
  return !dib || DrawDib({blit.state, blit.destination, blit.rop, dib->PixelBounds()}, *dib);
}

}  // namespace vrt
