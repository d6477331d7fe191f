/*
 * Guards that change a render state while they live and undo the change when they end. ScopedClip
 * is built on ScopedRegionCapture: it opens a capture in clip mode, runs the drawing and ends the
 * capture. Guards have to end in the reverse order of their making.
 */
#include "render/state/render_scopes.h"

#include "render/state/drawing.h"

namespace vrt {

// The old values are read before the body changes them. A flag named in both `set` and `clear`
// ends up set.
ScopedOutputFlags::ScopedOutputFlags(CRenderState& state, RenderOutputFlags set, RenderOutputFlags clear)
    : state_(state), changed_(set | clear), saved_(state.output_flags & changed_) {
  state.output_flags = state.output_flags.Without(clear) | set;
}

ScopedOutputFlags::~ScopedOutputFlags() { state_.output_flags = state_.output_flags.Without(changed_) | saved_; }

ScopedRegionCapture::ScopedRegionCapture(CRenderState& state, RegionFlags flags, RegionMode mode)
    : state_(state), outermost_(state.BeginRegion(flags, mode) == 1) {}

ScopedRegionCapture::~ScopedRegionCapture() {
  if (!open_) return;
  if (outermost_) {
    state_.DiscardRegion();
  } else {
    state_.EndRegion();
  }
}

// Marks the level closed even if EndRegion fails, so the destructor does not close another one.
bool ScopedRegionCapture::End() { return std::exchange(open_, false) && state_.EndRegion(); }

ScopedClip::ScopedClip(CRenderState& state, ShapeList& shapes, RegionFlags flags)
    : ScopedClip(
          state, [&] { state.RenderShapeList(shapes); }, flags) {}

ScopedClip::ScopedClip(CRenderState& state, const IntRect& rect)
    : ScopedClip(state, [&] { DrawRectShape(state, rect); }) {}

ScopedClip::ScopedClip(CRenderState& state, const std::function<void()>& draw, RegionFlags flags)
    : state_(state), outer_depth_(state.clip_depth()) {
  ScopedRegionCapture capture(state, flags, RegionMode::Clip);
  draw();
  applied_ = capture.End();
}

ScopedClip::~ScopedClip() {
  // The clip is deeper only if one was really added. After a failure, or within an outer capture,
  // nothing is removed.
  if (state_.clip_depth() > outer_depth_) state_.ResetClip();
}

}  // namespace vrt
