/*
 * Keeps a memory DC with a bitmap of its own selected in it. While bitmap_ is set it is the one
 * selected, and previous_bitmap_ is what it displaced, to be put back before the bitmap leaves.
 */
#include "render/gdi/offscreen_drawing_context.h"

#include <utility>

#include "raster/bitmaps/blits.h"

namespace vrt {

COffscreenDrawingContext::COffscreenDrawingContext(const CRenderState& model, int32_t width, int32_t height)
    : width_(width), height_(height) {
  const CDevice* device = model.device();
  if (!device) return;
  UniqueDC memory_dc(CreateCompatibleDC(device->GetHdc()));
  if (!memory_dc) memory_dc.reset(CreateCompatibleDC(nullptr));
  // The depth comes from the device's record, since a new memory DC holds only a monochrome
  // bitmap.
  if (AdoptDC(std::move(memory_dc))) SelectNewBitmap(device->record().planes, device->record().bits_pixel);
}

// Deselects the bitmap before it is deleted, while the DC still exists.
COffscreenDrawingContext::~COffscreenDrawingContext() { SelectOffscreenBitmap(false); }

UniqueBitmap COffscreenDrawingContext::SelectOffscreenBitmap(bool create) {
  UniqueBitmap finished = std::move(bitmap_);
  if (!finished) return nullptr;
  SelectObject(dc(), previous_bitmap_);
  BITMAP format{};
  // If no replacement can be made, the finished bitmap is still returned.
  if (create && GetObjectA(finished.get(), sizeof format, &format))
    SelectNewBitmap(format.bmPlanes, format.bmBitsPixel);
  return finished;
}

void COffscreenDrawingContext::SelectNewBitmap(int planes, int bits_per_pixel) {
  bitmap_ = DeviceCreateBitmap(width_, height_, planes, bits_per_pixel, nullptr);
  previous_bitmap_ = bitmap_ ? SelectObject(dc(), bitmap_.get()) : nullptr;
  if (!previous_bitmap_) bitmap_.reset();
}

}  // namespace vrt
