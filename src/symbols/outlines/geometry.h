// The outline of a shape: a shared object without attributes, in the coordinates of the symbol that holds it.
// Change one only through RefPtr::MakeUnique.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/shared_object.h"
#include "geometry/transform.h"
#include "render/shapes/shape_list.h"
#include "symbols/core/symbol.h"

namespace vrt {

class CPathGeometry;

enum class GeometryType : uint32_t {
  ParameterList = 0,
  Rect = 1,
  Arc = 2,
  Polygon = 3,
  Line = 4,
  Path = 5,
  Compound = 6,
  Radial = 7,
};

enum class OutlineForm { Polygons, Beziers };

class CGeometry : public CSharedObject {
 public:
  GeometryType type() const { return type_; }

  virtual RefPtr<CGeometry> CloneGeometry() const = 0;
  RefPtr<CSharedObject> Clone() const final { return CloneGeometry(); }
  // Compares the type and the counts, not the coordinates.
  bool IsEqual(const CGeometry& other) const;

  // Closed outlines take fills, open ones line ends.
  virtual bool IsGeometryClosed() const { return true; }
  virtual bool HasCurves() const { return false; }
  virtual EditLocks GetEditLocks() const { return {}; }
  virtual uint32_t CountParts() const { return 0; }
  virtual uint32_t CountVertices() const = 0;
  // Handles are the points by which an editor would reshape the outline. GetHandles answers how many it wrote.
  virtual uint32_t CountHandles() const = 0;
  virtual size_t GetHandles(std::span<IntPoint> out) const = 0;

  // A new path; null for an outline that has no such form.
  virtual RefPtr<CPathGeometry> ToPath() const;
  // Only paths and compounds heed the tolerance of flattening.
  virtual bool AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t tolerance) const = 0;

  virtual void Offset(IntPoint delta) = 0;
  // Maps the defining points, so a rectangle or an ellipse stays upright.
  virtual void Transform(const vrt::Transform& matrix) = 0;

  // With the state's current attributes. False stops the drawing.
  virtual bool Draw(CRenderState& state, DrawFlags mask) const = 0;
  // What Draw would cover, in the state's drawing coordinates.
  virtual IntRect GetBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) const;

  // From the object id to the end of the record, and the body after the type byte.
  virtual bool ReadTagged(CRecordStream&) { return true; }
  virtual bool ReadPositional(CRecordStream& stream, uint32_t byte_count) = 0;
  // Drawings are never saved.
  bool WriteTagged(CRecordStream&) const { return false; }
  bool WritePositional(CRecordStream&) const { return false; }

 protected:
  explicit CGeometry(GeometryType type) : type_(type) {}

  // For GetHandles: copies as many as fit.
  static size_t CopyHandles(PointSpan handles, std::span<IntPoint> out);
  // For AppendShapes: a shape that cannot be converted is appended as it is.
  static void AppendConverted(ShapeList& shapes, ShapeRecord shape, OutlineForm form);
  // For the readers: against the limit on repeated objects, an outline counts by the points that it draws.
  [[nodiscard]] static bool CountDrawnPoints(CRecordStream& stream, uint64_t points);

 private:
  GeometryType type_;
};

inline GeometryType GetGeometryType(const CGeometry* geometry) {
  return geometry ? geometry->type() : GeometryType::ParameterList;
}

}  // namespace vrt
