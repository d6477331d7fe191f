// A drawing context on a bitmap of its own.
#pragma once

#include "render/gdi/drawing_context.h"

namespace vrt {

class COffscreenDrawingContext : public CDrawingContext {
 public:
  // The bitmap has the depth of the device of `model`. Without that device, or when GDI refuses, the context lacks
  // its DC or its bitmap.
  COffscreenDrawingContext(const CRenderState& model, int32_t width, int32_t height);
  ~COffscreenDrawingContext() override;

  HBITMAP bitmap() const { return bitmap_.get(); }

  // Hands the bitmap to the caller. With `create` the context goes on with a new one of the same kind.
  UniqueBitmap SelectOffscreenBitmap(bool create);

 private:
  void SelectNewBitmap(int planes, int bits_per_pixel);

  int32_t width_;
  int32_t height_;
  UniqueBitmap bitmap_;
  HGDIOBJ previous_bitmap_ = nullptr;
};

}  // namespace vrt
