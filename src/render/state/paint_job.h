// The fill and outline of one list of shapes: who draws each of them (device, raster sink or the attribute itself),
// and in which order.
#pragma once

#include <optional>

#include "base/scope.h"
#include "render/state/render_state.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"

namespace vrt {

class PaintJob : Pinned {
 public:
  // Takes the current fill and pen. A fill pen is brought to its size on the device, or becomes a hairline.
  explicit PaintJob(CRenderState& state);
  // The device gets back the fill, pen and stroke matrix that it had.
  ~PaintJob();

  const CFill& fill() const { return fill_; }
  const CPen& pen() const { return *pen_; }
  Flags<DeviceDraws> device_draws() const { return device_draws_; }

  // Makes the job's attributes the device's, for a caller that draws on the device itself.
  void SelectOnDevice();

  // Shapes and regions come in device coordinates. The two that paint need a device.
  bool PaintShapes(ShapeList& shapes);
  bool PaintRegion(const RegionObject& region);
  // Extends the state's output bounds.
  bool MeasureShapes(ShapeList& shapes);

 private:
  void ConvertFillPen(const CFillPen& pen, const Transform& nib_matrix);
  void Select(const CFill& fill, const CPen& pen, const Transform* stroke_matrix);
  bool OutlineComesFirst() const;
  const Transform* StrokeMatrix() const { return stroke_matrix_ ? &*stroke_matrix_ : nullptr; }
  template <typename Fill, typename Stroke>
  bool PaintInOrder(Fill fill, Stroke stroke);

  bool FillShapes(ShapeList& shapes);
  bool StrokeShapes(ShapeList& shapes);
  bool FillInSoftware(ShapeList& shapes);
  bool StrokeInSoftware(ShapeList& shapes);
  bool PaintWithDevice(const ShapeList& shapes, const CFill& fill, const CPen& pen);
  bool PaintRegionWithDevice(const RegionObject& region, const CFill& fill, const CPen& pen);

  CRenderState& state_;
  CDevice* const device_;
  const CFill& fill_;
  const CPen* pen_;
  // A copy: the state's matrices are worked out afresh whenever a fill or pen pushes a transform of its own.
  std::optional<Transform> stroke_matrix_;
  Flags<DeviceDraws> device_draws_;
  DeviceDrawingState outer_;
  std::optional<CColourPen> hairline_;
  std::optional<CFillPen> resized_pen_;
};

}  // namespace vrt
