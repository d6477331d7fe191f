// The GDI device's single pixels, pattern blits and copies between devices.
#include "raster/dither/halftone.h"
#include "render/dc/dc_state.h"
#include "render/dc/screen.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_device.h"

namespace vrt {
namespace {

HDC HdcOf(const CDevice* device) { return device ? device->GetHdc() : nullptr; }

}  // namespace

// The bitmap is made to match `compatible`, not this device; the caller owns the handle.
HBITMAP CGdiDevice::CreateDeviceBitmap(const CDevice* compatible, int32_t width, int32_t height) {
  const HDC dc = HdcOf(compatible);
  return dc ? CreateCompatibleBitmap(dc, width, height) : nullptr;
}

bool CGdiDevice::PatternBlit(const IntRect& inclusive, DWORD rop) {
  ApplyGdiAttributes();
  // Unlike FillRectangle this goes on without a fill, with the hollow brush, since an operation
  // such as DSTINVERT needs no brush.
  SelectGdiBrushForFill(drawing.fill);
  const IntRect rect = output_.ClampToRange(inclusive);
  ScopedWorkAllowance::SpendOnFill(rect);
  return PatBlt(dc_, rect.left, rect.top, rect.Width() + 1, rect.Height() + 1, rop);
}

ColourValue CGdiDevice::GetPixelColour(IntPoint point) { return ColourFromCOLORREF(GetPixel(dc_, point.x, point.y)); }

void CGdiDevice::SetPixelColour(IntPoint point, const ColourValue& colour) {
  ApplyGdiAttributes();
  ScopedWorkAllowance::SpendOnSinglePixel();
  COLORREF value = ColourToCOLORREF(colour);
  if (dc_state_->UsesEnginePalette() && !SixteenColourScreen()) {
    // The index depends on the position as well as the colour, so neighbouring pixels of one
    // colour may differ.
    value = PALETTEINDEX(DitherColourIndex(value, point.x, point.y));
  }
  // A blit of one unit shows no pixel where a metafile is played smaller. The record keeps 16 bits of each coordinate,
  // so a point beyond them would land elsewhere.
  if (record().device_class == DeviceClass::Metafile) {
    const IntRect unit{point.x, point.y, point.x, point.y};
    // A point that clamping would move is dropped: an x of 40000 does not fit in 16 signed bits.
    if (output_.ClampToRange(unit) == unit) ::SetPixel(dc_, point.x, point.y, value);
    return;
  }
  // The brush is kept for runs of one colour. ScopedSelection has taken it out of the DC after
  // each blit, so replacing it deletes no selected object.
  if (!pixel_brush_ || pixel_brush_colour_ != value) {
    pixel_brush_.reset(CreateSolidBrush(value));
    pixel_brush_colour_ = value;
  }
  if (const ScopedSelection brush{dc_, pixel_brush_.get()}) PatBlt(dc_, point.x, point.y, 1, 1, PATCOPY);
}

bool CGdiDevice::BlitFromDevice(const IntRect& destination, DWORD rop, const CDevice* source,
                                std::optional<IntPoint> source_origin) {
  ApplyGdiAttributes();
  const IntPoint origin = source_origin.value_or(destination.TopLeft());
  ScopedWorkAllowance::SpendOnFill(destination);
  // Width and height are passed as they are, so the right and bottom edges are excluded, unlike in
  // PatternBlit: 10 to 20 copies 10 columns. Without an origin the source is read at the
  // destination's own coordinates.
  return BitBlt(dc_, destination.left, destination.top, destination.Width(), destination.Height(), HdcOf(source),
                origin.x, origin.y, rop);
}

bool CGdiDevice::StretchFromDevice(const IntRect& destination, DWORD rop, const CDevice* source,
                                   const IntRect& source_rect) {
  ApplyGdiAttributes();
  ScopedWorkAllowance::SpendOnBlit(destination);
  // Far edges are excluded on both sides here too, so 0 to 8 stretched onto 0 to 16 doubles each
  // column.
  return StretchBlt(dc_, destination.left, destination.top, destination.Width(), destination.Height(), HdcOf(source),
                    source_rect.left, source_rect.top, source_rect.Width(), source_rect.Height(), rop);
}

}  // namespace vrt
