// A regular polygon or a star.
#pragma once

#include "streams/record_tags.h"
#include "symbols/outlines/geometry.h"

namespace vrt {

class CPolygonGeometry final : public CGeometry {
 public:
  static constexpr RecordTag kClassTag = 0x80000076;

  // An inner radius, in percent of the outer one, makes a star with `count` tips. With `mid_side`, `vertex` is the
  // middle of a polygon's side.
  explicit CPolygonGeometry(IntPoint centre = {}, IntPoint vertex = {}, uint16_t inner_percent = 0, uint16_t count = 0,
                            bool mid_side = false);

  IntPoint centre() const { return centre_; }
  IntPoint vertex() const { return vertex_; }
  bool IsStar() const { return inner_percent_ != 0; }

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
  int32_t InnerRadius() const;
  // The points of the outline, which stop growing at a tenth of a degree apart.
  size_t CountOutlinePoints() const;
  ShapeRecord ToShape() const;

  bool mid_side_;
  uint16_t inner_percent_;
  uint16_t count_;
  IntPoint centre_;
  IntPoint vertex_;
};

}  // namespace vrt
