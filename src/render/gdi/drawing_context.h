// CDrawingContext, a render state that draws on a Windows device context. Contexts usually live on the stack.
#pragma once

#include "platform/handles.h"
#include "render/gdi/gdi_device.h"
#include "render/state/render_state.h"

namespace vrt {

// Without a DC the render state has no device: it draws nothing, and cannot be given render units.
class CDrawingContext {
 public:
  // The DC stays the caller's and must outlive the context.
  explicit CDrawingContext(HDC dc = nullptr);
  // Makes a DC of its own with CreateDC.
  CDrawingContext(const char* driver, const char* device, const char* output, const DEVMODEA* mode);
  // Draws on the DC of `source`, which must outlive the copy, through a copy of its render state.
  CDrawingContext(const CDrawingContext& source);
  CDrawingContext& operator=(const CDrawingContext&) = delete;
  virtual ~CDrawingContext();

  CRenderState& state() { return state_; }
  const CRenderState& state() const { return state_; }
  HDC dc() const { return dc_; }
  CGdiDevice* gdi_device() const;

  // The part of a window to which drawing is confined, or null.
  HRGN update_region() const { return update_region_.get(); }

  // Whether the context answers a WM_PAINT.
  virtual bool IsPaintContext() const { return false; }

  // See CGdiDevice::ScrollDeviceArea.
  bool ScrollDrawingContext(HWND window, IntPoint offset, const RECT* scroll, const RECT* clip, HRGN update,
                            RECT* update_box);

 protected:
  // False for a null DC.
  bool AttachGdiDevice(HDC dc);
  // The same for a DC that the context is to delete.
  bool AdoptDC(UniqueDC dc);
  void DetachGdiDevice();

  // The region also becomes the device's clip. False, with nothing changed, without a region or a device.
  bool SetUpdateRegion(SharedRegion region);

 private:
  UniqueDC own_dc_;  // Outlives the device of `state_`.
  HDC dc_ = nullptr;
  CRenderState state_;
  SharedRegion update_region_;
};

}  // namespace vrt
