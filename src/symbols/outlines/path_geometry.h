// The general outline: points with a flag each, which mix straight pieces, cubics and splines in one figure.
#pragma once

#include <vector>

#include "streams/record_tags.h"
#include "symbols/outlines/geometry.h"
#include "symbols/outlines/path_flags.h"

namespace vrt {

class CPathGeometry final : public CGeometry {
 public:
  static constexpr RecordTag kClassTag = 0x8000007a;

  CPathGeometry() : CGeometry(GeometryType::Path) {}
  // The pattern kPathControl makes a chain of cubics, kPathSpline one B-spline; any other is given to every point.
  // Three or more points that end where they start are closed; with `close`, others get the first point once more.
  CPathGeometry(PathFlag pattern, PointBuffer points, bool close = false);

  // --- Points. The two arrays are equally long, and callers keep every index and range inside them. ---

  PointSpan points() const { return points_; }
  std::span<IntPoint> points() { return points_; }
  std::span<const PathFlag> flags() const { return flags_; }
  std::span<PathFlag> flags() { return flags_; }

  size_t GetPathPointCount() const { return points_.size(); }
  IntPoint GetPathPoint(size_t index) const { return points_[index]; }
  void SetPathPoint(size_t index, IntPoint point) { points_[index] = point; }
  PathFlag GetPathPointFlags(size_t index) const { return flags_[index]; }
  void SetPathPointFlags(size_t index, PathFlag flag) { flags_[index] = flag; }

  // `points` must not be the path's own.
  void InsertPathPoints(size_t index, PathFlag flag, PointSpan points);
  void InsertPathPoint(size_t index, PathFlag flag, IntPoint point) { InsertPathPoints(index, flag, {&point, 1}); }
  void SetPathPoints(size_t index, PathFlag flag, PointSpan points);
  void RemovePathPoints(size_t index, size_t count);
  void OffsetPathPoints(IntPoint delta, size_t first, size_t count);
  // A closed path stays closed.
  void ReversePathGeometry();

  // Draws `count` points from `first` on. Only the whole path can be closed, and is painted as one figure.
  bool DrawPathRange(CRenderState& state, size_t first, size_t count) const;

  bool IsGeometryClosed() const override { return points_.size() >= 3 && EndsWithClosingFlag(); }
  bool HasCurves() const override;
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
  bool EndsWithClosingFlag() const { return !flags_.empty() && IsClosingFlag(flags_.back()); }

  PointBuffer points_;
  std::vector<PathFlag> flags_;
};

// Null for null and for any other kind.
CPathGeometry* AsPathGeometry(CGeometry* geometry);

}  // namespace vrt
