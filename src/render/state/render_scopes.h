// Scope guards for a render state's output flags, region capture and region clip. Those for transforms and attributes
// come with coordinate_mapping.h and current_attributes.h.
#pragma once

#include "base/scope.h"
#include "render/state/render_state.h"

namespace vrt {

// Sets some flags and clears others; only those are put back.
class ScopedOutputFlags : Pinned {
 public:
  ScopedOutputFlags(CRenderState& state, RenderOutputFlags set, RenderOutputFlags clear = {});
  ~ScopedOutputFlags();

 private:
  CRenderState& state_;
  RenderOutputFlags changed_;
  RenderOutputFlags saved_;
};

// One level of region capture. Left without End, an outermost capture is discarded and a nested level closed.
class ScopedRegionCapture : Pinned {
 public:
  ScopedRegionCapture(CRenderState& state, RegionFlags flags, RegionMode mode = RegionMode::Paint);
  ~ScopedRegionCapture();

  // Answers like CRenderState::EndRegion.
  bool End();

 private:
  CRenderState& state_;
  bool outermost_;
  bool open_ = true;
};

// Narrows the clip, with the current fill's rule. Within a running capture the outline is captured instead.
class ScopedClip : Pinned {
 public:
  // `shapes` are used up unless the state works in device coordinates.
  ScopedClip(CRenderState& state, ShapeList& shapes, RegionFlags flags = kClosedRegion);
  ScopedClip(CRenderState& state, const IntRect& rect);
  // Clips to whatever `draw` draws.
  ScopedClip(CRenderState& state, const std::function<void()>& draw, RegionFlags flags = kClosedRegion);
  ~ScopedClip();

  // False when only the device may clip and it cannot.
  bool applied() const { return applied_; }

 private:
  CRenderState& state_;
  size_t outer_depth_;
  bool applied_;
};

}  // namespace vrt
