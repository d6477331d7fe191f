// An upright ellipse, or an arc, chord or pie of one.
#pragma once

#include "streams/record_tags.h"
#include "symbols/outlines/geometry.h"

namespace vrt {

// A file may hold any other value, which draws like Arc but has no path form.
enum class ArcMode : uint32_t { Ellipse = 0, ClockwiseArc = 1, Arc = 2, Chord = 3, Pie = 4 };

class CArcGeometry final : public CGeometry {
 public:
  static constexpr RecordTag kClassTag = 0x80000072;

  // The whole ellipse, which starts and ends in the middle of the top side.
  explicit CArcGeometry(const IntRect& rect = {});
  // The two points lie on rays from the centre.
  CArcGeometry(const IntRect& rect, IntPoint start, IntPoint end, ArcMode mode)
      : CGeometry(GeometryType::Arc), mode_(mode), start_(start), end_(end), rect_(rect) {}

  ArcMode mode() const { return mode_; }
  IntPoint start() const { return start_; }
  IntPoint end() const { return end_; }
  const IntRect& rect() const { return rect_; }

  bool IsGeometryClosed() const override;
  bool HasCurves() const override { return true; }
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
  ShapeRecord ToShape() const;

  ArcMode mode_;
  IntPoint start_;
  IntPoint end_;
  IntRect rect_;
};

}  // namespace vrt
