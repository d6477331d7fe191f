/*
 * Wraps a DC in a GDI device and hands that to the render state, where later calls look it up
 * again. Attaching a DC comes first, since scrolling and setting a region fail without a device.
 */
#include "render/gdi/drawing_context.h"

#include <utility>

namespace vrt {

CDrawingContext::CDrawingContext(HDC dc) { AttachGdiDevice(dc); }

CDrawingContext::CDrawingContext(const char* driver, const char* device, const char* output, const DEVMODEA* mode) {
  AdoptDC(UniqueDC(CreateDCA(driver, device, output, mode)));
}

// `own_dc_` stays empty, so destroying the copy does not delete the DC of `source`.
CDrawingContext::CDrawingContext(const CDrawingContext& source) : dc_(source.dc_), state_(source.state_) {
  SetUpdateRegion(source.update_region_);
}

CDrawingContext::~CDrawingContext() { DetachGdiDevice(); }

CGdiDevice* CDrawingContext::gdi_device() const { return dynamic_cast<CGdiDevice*>(state_.device()); }

bool CDrawingContext::ScrollDrawingContext(HWND window, IntPoint offset, const RECT* scroll, const RECT* clip,
                                           HRGN update, RECT* update_box) {
  CGdiDevice* device = gdi_device();
  return device && device->ScrollDeviceArea(window, offset, scroll, clip, update, update_box);
}

bool CDrawingContext::AttachGdiDevice(HDC dc) {
  if (!dc) return false;
  state_.AttachDevice(MakeRef<CGdiDevice>(dc));
  dc_ = dc;
  return true;
}

bool CDrawingContext::AdoptDC(UniqueDC dc) {
  if (!AttachGdiDevice(dc.get())) return false;
  // A DC owned earlier is deleted only here, once the state has moved to the new device.
  own_dc_ = std::move(dc);
  return true;
}

void CDrawingContext::DetachGdiDevice() {
  // `own_dc_` is left alone, so an owned DC outlasts this release.
  state_.ReleaseDevice();
  dc_ = nullptr;
  update_region_ = nullptr;
}

bool CDrawingContext::SetUpdateRegion(SharedRegion region) {
  CGdiDevice* device = gdi_device();
  if (!device || !region) return false;
  update_region_ = std::move(region);
  // `region` has been moved from, so the member is passed.
  device->SetGdiClipRegion(update_region_);
  return true;
}

}  // namespace vrt
