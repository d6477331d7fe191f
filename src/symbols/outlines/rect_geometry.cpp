/*
 * Holds an upright rectangle and one corner radius, and derives its vertices, handle, path and
 * shape from these two. Drawing and shape conversion go through the same round rectangle record,
 * while a path is made of plain points for sharp corners and of Bézier curves for rounded ones.
 * Both readers fill the same two members, with the radius ahead of the rectangle.
 */
#include "symbols/outlines/rect_geometry.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/checked.h"
#include "geometry/bezier_builders.h"
#include "geometry/flatten.h"
#include "geometry/geometry_io.h"
#include "render/state/render_state.h"
#include "symbols/outlines/geometry_readers.h"
#include "symbols/outlines/path_geometry.h"

namespace vrt {
namespace {

constexpr RecordTag kTagRectData = 117;
// The radius takes 4 bytes and the four sides of the rectangle the other 16.
constexpr uint32_t kRectDataSize = 20;

}  // namespace

RefPtr<CGeometry> CRectGeometry::CloneGeometry() const { return MakeRef<CRectGeometry>(*this); }

// A rounded corner counts as two vertices, one at each end of its arc.
uint32_t CRectGeometry::CountVertices() const { return radius_ != 0 ? 8 : 4; }

uint32_t CRectGeometry::CountHandles() const { return 1; }

size_t CRectGeometry::GetHandles(std::span<IntPoint> out) const { return CopyHandles(std::array{CornerHandle()}, out); }

RefPtr<CPathGeometry> CRectGeometry::ToPath() const {
  PointBuffer points;
  if (radius_ == 0) {
    AppendRectPoints(points, rect_);
    return MakeRef<CPathGeometry>(kPathPlain, std::move(points));
  }
  AppendRoundRectBeziers(points, rect_, radius_, radius_);
  return MakeRef<CPathGeometry>(kPathControl, std::move(points), /*close=*/true);
}

ShapeRecord CRectGeometry::ToShape() const { return InitRoundRectShape(rect_, {radius_, radius_}); }

bool CRectGeometry::AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t) const {
  AppendConverted(shapes, ToShape(), form);
  return true;
}

void CRectGeometry::Offset(IntPoint delta) { rect_ = rect_.Translated(delta); }

void CRectGeometry::Transform(const vrt::Transform& matrix) {
  // The handle must be mapped before rect_ is replaced, because CornerHandle() works from the
  // current rectangle.
  const IntPoint handle = TransformPoint(matrix, CornerHandle());
  rect_ = TransformRect(matrix, rect_);
  if (radius_ == 0) return;
  // Half a turn takes the handle to the opposite corner.
  const IntPoint corner = matrix.m11 < 0 && matrix.m22 < 0 ? rect_.BottomRight() : rect_.TopLeft();
  // The new radius is the smaller distance of the mapped handle from its corner. With the top left
  // at (0, 0) and a radius of 10, scaling by 2 across and 3 down takes the handle to (20, 30), and
  // the radius becomes 20. The differences are taken in 64 bits, since two 32-bit coordinates can
  // lie further apart than an int32_t holds.
  radius_ = SaturateToInt32(std::min(std::abs(int64_t{handle.x} - corner.x), std::abs(int64_t{handle.y} - corner.y)));
}

bool CRectGeometry::Draw(CRenderState& state, DrawFlags) const { return state.RenderShape(ToShape()); }

bool CRectGeometry::ReadTagged(CRecordStream& stream) {
  return ReadTaggedGeometryLeaf(stream, *this, kTagRectData, kRectDataSize, radius_, rect_);
}

bool CRectGeometry::ReadPositional(CRecordStream& stream, uint32_t) { return stream.Read(radius_, rect_); }

}  // namespace vrt
