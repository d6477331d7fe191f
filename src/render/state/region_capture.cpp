// Collecting what is drawn into a region, and what then becomes of it: a clip, or one painted and measured figure.
#include <ranges>

#include "render/state/paint_job.h"
#include "render/state/render_scopes.h"

namespace vrt {

uint32_t CRenderState::BeginRegion(RegionFlags flags, RegionMode mode) {
  if (capture_) {
    capture_->region.BeginRegionPath(/*force=*/flags.Has(RegionFlag::Closed));
  } else {
    // The size of the transform stack marks which transforms belong to the capture:
    // MergeCapturedBounds counts those above it.
    capture_ = Capture{RegionObject(flags, mode), transform_stack().size()};
  }
  return capture_->region.depth();
}

// The shapes are kept in drawing space, where they are measured, with the matrix that leads on to the device.
void CRenderState::AddShapesToCapturedRegion(ShapeList& shapes) {
  if (output_flags.Has(RenderOutput::DeviceCoordinates)) return capture_->region.AddShapesToRegion(shapes, nullptr);
  // Has to come before the loop, which maps the shapes in place: the bounds are wanted in symbol
  // coordinates.
  MergeCapturedBounds(shapes);
  for (ShapeRecord& shape : shapes) MapShapeToDrawing(shape);
  capture_->region.AddShapesToRegion(shapes, &GetDrawingToDeviceMatrix());
}

void CRenderState::MergeCapturedBounds(const ShapeList& shapes) {
  const IntRect bounds = GetShapeListBounds(shapes);
  if (bounds.IsEmpty()) return;
  Transform pushed_since;
  // Brings the bounds back to the symbol coordinates in which the capture began, taking the newest
  // transform first. If the stack had 2 entries then and has 4 now, entry 3 is joined before entry
  // 2, and entries 0 and 1 are left out.
  for (const TransformEntry& entry :
       transform_stack().entries() | std::views::drop(capture_->stack_size) | std::views::reverse) {
    ConcatTransform(pushed_since, entry.transform);
  }
  capture_->bounds = UnionIntRect(capture_->bounds, TransformRect(pushed_since, bounds));
}

bool CRenderState::CollectRegionShapes(ShapeList& out, RegionForm form, uint32_t tolerance) const {
  return capture_ && capture_->region.RegionToPointShapes(out, {.form = form, .tolerance = tolerance});
}

bool CRenderState::DiscardRegion() { return std::exchange(capture_, std::nullopt).has_value(); }

bool CRenderState::EndRegion() {
  if (!capture_) return false;
  // Levels are still open, so the capture goes on and nothing is drawn yet.
  if (capture_->region.EndRegionPath() > 0) return true;

  // The capture is taken out of the state before anything is painted. While `capture_` is set,
  // RenderShapeList collects shapes instead of drawing them.
  Capture capture = *std::exchange(capture_, std::nullopt);
  if (capture.region.mode() == RegionMode::Clip && device_) {
    return clips_.ClipToRegion(*device_, capture.region, fill().rule());
  }
  // When the region is also painted, the answer is that of the painting, and a failed measurement
  // does not show in it.
  const bool measured = !output_flags.Has(RenderOutput::Bounds) || MeasureCapturedRegion(capture.region);
  return PaintsOnDevice() ? FillCapturedRegion(capture) : measured;
}

bool CRenderState::MeasureCapturedRegion(const RegionObject& region) {
  // Here 0 means outside any RenderShapeList, since a region's end does not raise the depth.
  // Within such a call the bounds are added to.
  if (nesting_depth_ == 0) output_bounds = kEmptyIntRect;
  ShapeList shapes;
  // Curves are tried first, then line segments; a failed try may leave shapes behind, hence the
  // clear. The transforms are left off to stay in drawing space.
  if (!region.RegionToPointShapes(shapes, {.form = RegionForm::Beziers, .apply_transforms = false})) {
    shapes.clear();
    region.RegionToPointShapes(shapes, {.form = RegionForm::Polylines, .apply_transforms = false});
  }
  const ScopedOutputFlags no_output(*this, {}, RenderOutput::Device);
  const ScopedIdentityView drawing_space(*this);
  return PaintJob(*this).MeasureShapes(shapes);
}

bool CRenderState::FillCapturedRegion(Capture& capture) {
  const ScopedOutputFlags measured_already(*this, {}, RenderOutput::Bounds);
  const ScopedValue innermost(paint_bounds_, &capture.bounds);
  // PaintRegion expects device coordinates, so the matrices stored with the shapes are applied
  // first.
  capture.region.ApplyRegionTransforms();
  return PaintJob(*this).PaintRegion(capture.region);
}

bool CRenderState::ResetClip() {
  if (!device_) return false;
  // A clip begun inside a capture was only captured, so there is none to remove.
  if (!capture_) clips_.Pop(*device_);
  return true;
}

bool CRenderState::CreateRasterSink() {
  if (!device_ || !clips_.CreateFrontToBackSink(*device_)) return false;
  // Sink and flag go together: the flag is what makes the pipeline and PaintJob reverse their
  // order of drawing.
  output_flags.Set(RenderOutput::FrontToBack);
  return true;
}

bool CRenderState::ReleaseRasterSink() {
  if (!clips_.ReleaseSink()) return false;
  output_flags.Clear(RenderOutput::FrontToBack);
  return true;
}

}  // namespace vrt
