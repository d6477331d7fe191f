// Chooses the view in which a drawing appears on a host's DC.
#pragma once

#include <cstdint>

#include "api/open_drawings.h"

namespace vrt {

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
// A destination without area gives the identity and records nothing. Empty contents are neither fitted nor centred:
// they are shown at 100 %, and centring puts the page's origin at the destination's corner.
Transform ComputeViewTransform(ViewContext& view, const CRenderState& state, const ViewRequest& request);

}  // namespace vrt
