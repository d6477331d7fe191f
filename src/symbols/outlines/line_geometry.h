// A straight line between two points.
#pragma once

#include <array>

#include "streams/record_tags.h"
#include "symbols/outlines/geometry.h"

namespace vrt {

// Holds its two points by value, so the copy constructor behind CloneGeometry gives a line that
// shares no coordinates with this one.
class CLineGeometry final : public CGeometry {
 public:
  // The shared tagged reader takes this constant from the class, and derives from it the end tag
  // that closes the line's part of the record.
  static constexpr RecordTag kClassTag = 0x80000074;

  explicit CLineGeometry(IntPoint first = {}, IntPoint second = {})
      : CGeometry(GeometryType::Line), points_{first, second} {}

  IntPoint first() const { return points_[0]; }
  IntPoint second() const { return points_[1]; }
  void SetPoints(IntPoint first, IntPoint second) { points_ = {first, second}; }

  // Stays false even when both points coincide.
  bool IsGeometryClosed() const override { return false; }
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
  // The start is at index 0 and the end at index 1. Both readers fill the array directly, so this
  // is also the stored order.
  std::array<IntPoint, 2> points_;
};

// Null for null and for any other kind.
CLineGeometry* AsLineGeometry(CGeometry* geometry);

}  // namespace vrt
