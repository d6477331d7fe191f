/*
 * Lends a window's DC to a drawing context and keeps the update region that goes with it. One
 * context takes the DC of the client area or the whole window and holds it until it is released,
 * replaced or the context is destroyed. The other serves painting: it gathers the region to paint,
 * validates the window and then attaches a DC confined to that region. Both detach the device
 * before the DC goes back to Windows. A copy takes over the window but not the held DC, so no DC
 * is released twice.
 */
#include "render/gdi/window_drawing_context.h"

#include <utility>

namespace vrt {
namespace {

IntRect ToIntRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

CWindowDrawingContext::CWindowDrawingContext(HWND window) : CWindowDrawingContext() { AttachWindow(window); }

CWindowDrawingContext::CWindowDrawingContext(const CWindowDrawingContext& source)
    : CDrawingContext(source), window_(source.window_) {}

CWindowDrawingContext::~CWindowDrawingContext() { ReleaseWindowDC(); }

bool CWindowDrawingContext::AttachWindow(HWND window) {
  ReleaseWindowDC();
  return HoldDC(window, GetDC(window));
}

bool CWindowDrawingContext::AttachWholeWindowDC(HWND window) {
  ReleaseWindowDC();
  return HoldDC(window, GetWindowDC(window));
}

bool CWindowDrawingContext::HoldDC(HWND window, HDC dc) {
  window_ = window;
  // Recorded before attaching, so that a DC whose attachment fails is still given back by the next
  // release.
  held_dc_ = dc;
  return AttachGdiDevice(dc);
}

void CWindowDrawingContext::ReleaseWindowDC() {
  if (!held_dc_) return;
  DetachGdiDevice();
  ReleaseDC(std::exchange(window_, nullptr), std::exchange(held_dc_, nullptr));
}

bool CWindowDrawingContext::IntersectUpdateRegion(const CDrawingContext& other) {
  if (!dc() || !other.update_region()) return false;
  UniqueRegion clip_box;
  if (!update_region()) {
    RECT box{};
    GetClipBox(dc(), &box);
    clip_box.reset(CreateRectRgnIndirect(&box));
  }
  // A context without a region whose clip box is (0, 0, 100, 100), met with (50, 50, 200, 200),
  // ends up with (50, 50, 100, 100).
  return SetUpdateRegion(CombineRegions(clip_box ? clip_box.get() : update_region(), other.update_region(), RGN_AND));
}

bool CWindowDrawingContext::UnionUpdateRegion(const CDrawingContext& other) {
  // RGN_COPY takes only the first region, so `other` comes first and a missing second one does not
  // matter.
  return other.update_region() &&
         SetUpdateRegion(CombineRegions(other.update_region(), update_region(), update_region() ? RGN_OR : RGN_COPY));
}

IntRect CWindowDrawingContext::GetClientBounds() const {
  RECT rect;
  return window_ && GetClientRect(window_, &rect) ? ToIntRect(rect) : kEmptyIntRect;
}

IntRect CWindowDrawingContext::GetWindowBounds() const {
  RECT rect;
  return window_ && GetWindowRect(window_, &rect) ? ToIntRect(rect) : kEmptyIntRect;
}

CPaintDrawingContext::CPaintDrawingContext(const CPaintDrawingContext& source)
    : CDrawingContext(source),
      window_(source.window_),
      needs_erasing_(source.needs_erasing_),
      update_box_(source.update_box_) {}

CPaintDrawingContext::~CPaintDrawingContext() { ReleasePaintDC(); }

bool CPaintDrawingContext::BeginPaintUpdate(HWND window, HDC dc, HRGN extra) {
  ReleasePaintDC();
  window_ = window;
  needs_erasing_ = false;
  update_box_ = kNothingToUpdate;
  const bool attached = TakeUpdateRegion(dc, extra);
  state().SetDeviceClipRect(update_box_);
  return attached;
}

bool CPaintDrawingContext::TakeUpdateRegion(HDC dc, HRGN extra) {
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  // Must come before BeginPaint, which empties the window's update region.
  int complexity = GetUpdateRgn(window_, region.get(), TRUE);
  if (complexity != ERROR && extra) complexity = CombineRgn(region.get(), extra, region.get(), RGN_OR);
  if (complexity == ERROR || complexity == NULLREGION) return false;

  PAINTSTRUCT paint{};
  BeginPaint(window_, &paint);
  needs_erasing_ = paint.fErase;
  EndPaint(window_, &paint);
  RECT box{};
  GetRgnBox(region.get(), &box);
  update_box_ = ToIntRect(box);

  // Only a DC obtained here goes into held_dc_; the caller's is detached later but never released.
  if (!dc) dc = held_dc_ = GetDC(window_);
  return AttachGdiDevice(dc) && SetUpdateRegion(std::move(region));
}

bool CPaintDrawingContext::FillUpdateRegion(const ColourValue& colour) {
  CGdiDevice* device = gdi_device();
  return device && update_region() && device->FillRgnWithColour(colour, update_region());
}

void CPaintDrawingContext::ReleasePaintDC() {
  DetachGdiDevice();
  if (held_dc_) ReleaseDC(window_, std::exchange(held_dc_, nullptr));
}

}  // namespace vrt
