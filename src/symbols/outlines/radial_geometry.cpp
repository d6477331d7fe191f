/*
 * Keeps a run of points, a centre, a number of copies and a smooth choice, and derives the closed
 * figure from them whenever it is drawn or converted to a path or shape. Nothing of the repeated
 * outline is stored, so moving and transforming touch only the run and the centre. The compressed
 * form fills the same members, and its reader then counts the points of the repeated outline
 * against the stream.
 */
#include "symbols/outlines/radial_geometry.h"

#include "geometry/geometry_io.h"
#include "geometry/radial_polygons.h"
#include "render/state/drawing.h"
#include "streams/record_stream.h"
#include "symbols/outlines/path_geometry.h"

namespace vrt {
namespace {

enum class RadialFlag : uint8_t { Smooth = 0x1 };

}  // namespace

CRadialGeometry::CRadialGeometry(PointSpan points, IntPoint centre, uint16_t copies, bool smooth)
    : CGeometry(GeometryType::Radial),
      copies_(copies),
      smooth_(smooth),
      centre_(centre),
      points_(points.begin(), points.end()) {}

RefPtr<CGeometry> CRadialGeometry::CloneGeometry() const { return MakeRef<CRadialGeometry>(*this); }

// The copies are counted, not the points: a run of 3 points with 5 copies answers 5.
uint32_t CRadialGeometry::CountVertices() const { return copies_; }

uint32_t CRadialGeometry::CountHandles() const { return 1; }

size_t CRadialGeometry::GetHandles(std::span<IntPoint> out) const {
  // The handle is the first point of the run. Taking first(1) of an empty span is not allowed, so
  // an empty run answers 0 before that.
  return points_.empty() ? 0 : CopyHandles(points().first(1), out);
}

RefPtr<CPathGeometry> CRadialGeometry::ToPath() const {
  PointBuffer outline;
  // When the copies cannot be made there is no path at all, and the caller gets null.
  if (!AppendRotatedCopies(outline, points_, centre_, copies_)) return nullptr;
  return MakeRef<CPathGeometry>(smooth_ ? kPathParabola : kPathPlain, std::move(outline), /*close=*/true);
}

bool CRadialGeometry::AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t) const {
  ShapeRecord shape;
  SetRotatedCopiesShape(shape, points_, centre_, copies_, smooth_);
  AppendConverted(shapes, std::move(shape), form);
  return true;
}

void CRadialGeometry::Offset(IntPoint delta) {
  // The centre has to move with the run, since the copies are placed around it. Moving the points
  // alone would change the figure.
  centre_ += delta;
  for (IntPoint& point : points_) point += delta;
}

void CRadialGeometry::Transform(const vrt::Transform& matrix) {
  centre_ = TransformPoint(matrix, centre_);
  TransformPoints(matrix, points_);
}

bool CRadialGeometry::Draw(CRenderState& state, DrawFlags) const {
  return DrawRotatedCopiesShape(state, centre_, points_, copies_, smooth_);
}

bool CRadialGeometry::ReadPositional(CRecordStream& stream, uint32_t) {
  Flags<RadialFlag> flags;
  if (!stream.Read(flags, copies_, centre_)) return false;
  smooth_ = flags.Has(RadialFlag::Smooth);
  // The count below needs both the number of copies and the points, so it can only follow these
  // reads.
  if (!ReadPointBufferPositional(stream, points_)) return false;
  // Beyond its most points the outline draws nothing.
  const size_t drawn = CountRepeatedPoints(points_.size(), copies_);
  return CountDrawnPoints(stream, drawn > kMaxRotatedPoints ? 0 : drawn);
}

}  // namespace vrt
