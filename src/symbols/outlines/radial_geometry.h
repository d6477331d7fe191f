// A run of points that is repeated around a centre to make one closed figure.
#pragma once

#include "symbols/outlines/geometry.h"

namespace vrt {

class CRadialGeometry final : public CGeometry {
 public:
  // A smooth figure is a parabola spline through the points, any other their polygon.
  explicit CRadialGeometry(PointSpan points = {}, IntPoint centre = {}, uint16_t copies = 0, bool smooth = false);

  PointSpan points() const { return points_; }
  IntPoint centre() const { return centre_; }

  bool HasCurves() const override { return smooth_; }
  RefPtr<CGeometry> CloneGeometry() const override;
  uint32_t CountVertices() const override;
  uint32_t CountHandles() const override;
  size_t GetHandles(std::span<IntPoint> out) const override;
  RefPtr<CPathGeometry> ToPath() const override;
  bool AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t tolerance) const override;
  void Offset(IntPoint delta) override;
  void Transform(const vrt::Transform& matrix) override;
  bool Draw(CRenderState& state, DrawFlags mask) const override;
  // Only the compressed form has this outline.
  bool ReadTagged(CRecordStream&) override { return false; }
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  uint16_t copies_;
  bool smooth_;
  IntPoint centre_;
  PointBuffer points_;
};

}  // namespace vrt
