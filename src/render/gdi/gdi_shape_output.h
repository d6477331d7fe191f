// Turns shapes in device coordinates into GDI calls, which draw with whatever is selected in the DC.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/windows.h"
#include "render/device/device_record.h"
#include "render/shapes/shape_list.h"

namespace vrt {

// A metafile's record counts its points in 16 bits, and GDI writes some records wrongly, or fails, for more: a
// figure's points all together must not be more than this either.
inline constexpr size_t kMetafileRecordPoints = INT16_MAX;

class GdiShapeOutput {
 public:
  // `record` must outlive this object.
  GdiShapeOutput(HDC dc, const DeviceRecord& record) : dc_(dc), record_(&record) {}

  // Several closed shapes make one figure, so that they cut holes in one another. False when a shape could not be
  // converted; one with too few points, or of an unknown kind, is no failure.
  bool DrawGdiShapeList(const ShapeList& shapes);
  bool DrawGdiShape(const ShapeRecord& shape);
  // False when the polygon was left out: the work allowance ran out, or a metafile cannot hold it.
  bool DrawGdiPolygon(PointSpan points, bool closed);

  // The rectangle with its sides kept within the coordinates that the DC can take.
  IntRect ClampToRange(const IntRect& rect) const;

 private:
  bool DrawGdiArc(const ShapeRecord& arc);
  bool DrawGdiRectShape(const ShapeRecord& shape);
  bool DrawCurve(const ShapeRecord& shape);
  bool DrawFlattened(const ShapeRecord& shape);
  void DrawGdiBezierShape(ShapeRecord& bezier);
  bool DrawGdiPolyPolygon(const ShapeList& shapes);
  void DrawGdiPolyline(PointBuffer& points);

  // Whether one of the device's records can hold so many points, and whether it can once they are thinned.
  bool FitsRecord(size_t points) const;
  bool FitsRecord(PointSpan points) const { return FitsRecord(points.size()); }
  bool ThinForRecord(PointBuffer& points) const;
  // `most` on a metafile, which keeps each call as a record; any number elsewhere.
  size_t RecordPoints(size_t most) const;

  // Whether GDI can be left to draw a curve with these bounds.
  bool SuitsGdi(const IntRect& bounds) const;

  HDC dc_;
  const DeviceRecord* record_;

  // Kept from call to call, so that drawing seldom allocates.
  PointBuffer flattened_;
  PointBuffer staging_;
};

// Gives a chain of cubics whose last piece is a line or a quadratic a whole last cubic.
void CompleteLastCubic(PointBuffer& points);

// Points as GDI takes them.
inline const POINT* AsGdiPoints(PointSpan points) {
  static_assert(sizeof(POINT) == sizeof(IntPoint));
  return reinterpret_cast<const POINT*>(points.data());
}

}  // namespace vrt
