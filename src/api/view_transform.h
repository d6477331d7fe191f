// Puts a host's DC in order for drawing, and chooses the view in which a drawing appears on it.
#pragma once

#include <cstdint>

#include "api/open_drawings.h"

namespace vrt {

// A drawing context on a host's DC, in plain pixels and with the usual render units. The DC is put back afterwards.
class HostContext : Pinned {
 public:
  explicit HostContext(HDC dc);

  // False when the DC cannot be drawn on.
  explicit operator bool() const { return context_.state().device() != nullptr; }
  CRenderState& state() { return context_.state(); }

 private:
  ScopedSavedDC saved_;
  CDrawingContext context_;
};

enum class ViewFlag : uint32_t {
  Fit = VRT_VIEW_FIT,
  Scale = VRT_VIEW_SCALE,
  Actual = VRT_VIEW_ACTUAL,
  Current = VRT_VIEW_CURRENT,
  Centre = VRT_VIEW_CENTRE,
  Temporary = VRT_VIEW_TEMPORARY,
  Hidden = VRT_VIEW_HIDDEN,
};
void EnableFlags(ViewFlag);
using DrawViewFlags = Flags<ViewFlag>;

struct ViewRequest {
  DrawViewFlags flags;
  IntRect destination;  // in pixels
  IntRect contents;     // in drawing coordinates; for Fit and Centre
  IntPoint offset;      // in render units; unless Centre
  uint32_t scale_percent = 100;
};

// The drawing transform for `state`. Its scale and offset are recorded in `view`, unless the request is Temporary.
// A destination without area gives the identity and records nothing.
Transform ComputeViewTransform(ViewContext& view, const CRenderState& state, const ViewRequest& request);

}  // namespace vrt
