// An upright rectangle with sharp or rounded corners.
#pragma once

#include "streams/record_tags.h"
#include "symbols/outlines/geometry.h"

namespace vrt {

// The rectangle and the radius are the whole state, so the result of a transform is again an
// upright rectangle with one radius for all four corners.
class CRectGeometry final : public CGeometry {
 public:
  static constexpr RecordTag kClassTag = 0x8000007c;

  // A radius of 0 leaves the corners sharp.
  explicit CRectGeometry(const IntRect& rect = {}, int32_t radius = 0)
      : CGeometry(GeometryType::Rect), radius_(radius), rect_(rect) {}

  const IntRect& rect() const { return rect_; }
  // The radius stays as it is, and the handle follows the new top left corner.
  void set_rect(const IntRect& rect) { rect_ = rect; }
  int32_t radius() const { return radius_; }

  RefPtr<CGeometry> CloneGeometry() const override;
  uint32_t CountVertices() const override;
  uint32_t CountHandles() const override;
  size_t GetHandles(std::span<IntPoint> out) const override;
  RefPtr<CPathGeometry> ToPath() const override;
  bool AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t tolerance) const override;
  void Offset(IntPoint delta) override;
  void Transform(const vrt::Transform& matrix) override;
  bool Draw(CRenderState& state, DrawFlags mask) const override;
  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  // Lies inward from the top left corner by the radius on both axes: (130, 230) for a corner at
  // (100, 200) and a radius of 30. With a radius of 0 it is the corner itself.
  IntPoint CornerHandle() const { return rect_.TopLeft() + IntPoint{radius_, radius_}; }
  // Made anew on each call, so drawing and conversion follow the latest rectangle and radius.
  ShapeRecord ToShape() const;

  int32_t radius_;
  IntRect rect_;
};

}  // namespace vrt
