// Drawing contexts for windows: one for drawing at any time, and one for answering WM_PAINT.
#pragma once

#include "render/gdi/drawing_context.h"

namespace vrt {

class CWindowDrawingContext : public CDrawingContext {
 public:
  CWindowDrawingContext() = default;
  explicit CWindowDrawingContext(HWND window);
  // The DC stays that of `source`.
  CWindowDrawingContext(const CWindowDrawingContext& source);
  ~CWindowDrawingContext() override;

  HWND window() const { return window_; }

  // Take the DC of the client area or of the whole window, in place of one that is held. False when there is none.
  bool AttachWindow(HWND window);
  bool AttachWholeWindowDC(HWND window);
  // Gives back a DC of either kind.
  void ReleaseWindowDC();

  // Combine the update region with that of `other`. Without one of its own, the context counts its DC's clip box
  // for the intersection and nothing for the union. A failure changes nothing.
  bool IntersectUpdateRegion(const CDrawingContext& other);
  bool UnionUpdateRegion(const CDrawingContext& other);

  // As Windows gives them; empty without a window.
  IntRect GetClientBounds() const;
  IntRect GetWindowBounds() const;

 private:
  bool HoldDC(HWND window, HDC dc);

  HWND window_ = nullptr;
  HDC held_dc_ = nullptr;
};

class CPaintDrawingContext : public CDrawingContext {
 public:
  CPaintDrawingContext() = default;
  // The DC stays that of `source`.
  CPaintDrawingContext(const CPaintDrawingContext& source);
  ~CPaintDrawingContext() override;

  bool IsPaintContext() const override { return true; }

  // Validates the window and confines drawing to what needed painting, joined with `extra`. Without `dc` the window's
  // own is used. False when there is nothing to paint or no DC.
  bool BeginPaintUpdate(HWND window, HDC dc = nullptr, HRGN extra = nullptr);
  bool FillUpdateRegion(const ColourValue& colour);

  // Whether the background is still to be erased.
  bool needs_erasing() const { return needs_erasing_; }
  const IntRect& update_box() const { return update_box_; }

 private:
  static constexpr IntRect kNothingToUpdate{INT16_MAX, INT16_MAX, -INT16_MAX, -INT16_MAX};

  bool TakeUpdateRegion(HDC dc, HRGN extra);
  void ReleasePaintDC();

  HWND window_ = nullptr;
  HDC held_dc_ = nullptr;
  bool needs_erasing_ = false;
  IntRect update_box_ = kNothingToUpdate;
};

}  // namespace vrt
