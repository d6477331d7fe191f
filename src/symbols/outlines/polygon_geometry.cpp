/*
 * Describes a regular polygon or a star by a centre, one vertex, a count and an inner radius in
 * percent, and works out the outline from these whenever it is needed. Drawing, path conversion
 * and shape conversion all go through ToShape, so they agree on the corners. Both readers fill the
 * same fields and then submit the expected number of outline points to CountDrawnPoints, which can
 * fail the read.
 */
#include "symbols/outlines/polygon_geometry.h"

#include <array>

#include "base/checked.h"
#include "geometry/distance.h"
#include "geometry/geometry_io.h"
#include "geometry/radial_polygons.h"
#include "geometry/rounding.h"
#include "render/state/render_state.h"
#include "symbols/outlines/geometry_readers.h"
#include "symbols/outlines/path_geometry.h"

namespace vrt {
namespace {

constexpr RecordTag kTagPolygonData = 114;
// Three 16-bit values and two points of 8 bytes: 3 * 2 + 2 * 8 = 22. The side flag takes a whole
// 16-bit value here.
constexpr uint32_t kPolygonDataSize = 22;

enum class PolygonFlag : uint8_t { MidSide = 0x1 };

}  // namespace

CPolygonGeometry::CPolygonGeometry(IntPoint centre, IntPoint vertex, uint16_t inner_percent, uint16_t count,
                                   bool mid_side)
    : CGeometry(GeometryType::Polygon),
      mid_side_(mid_side),
      inner_percent_(inner_percent),
      count_(count),
      centre_(centre),
      vertex_(vertex) {}

RefPtr<CGeometry> CPolygonGeometry::CloneGeometry() const { return MakeRef<CPolygonGeometry>(*this); }

// Each tip of a star is followed by an inner corner, so 5 tips make 10 vertices.
uint32_t CPolygonGeometry::CountVertices() const { return IsStar() ? 2 * count_ : count_; }

uint32_t CPolygonGeometry::CountHandles() const { return IsStar() ? 2 : 1; }

// A star's second handle is where the ray to its first tip crosses the inner circle.
size_t CPolygonGeometry::GetHandles(std::span<IntPoint> out) const {
  // With the centre at (10, 10), the vertex at (110, 10) and 40 percent, the ray (100, 0) shrinks
  // to (40, 0), and the second handle lies at (50, 10).
  const auto shrink = [this](double length) { return RoundToInt32(length * inner_percent_ / 100); };
  const IntPoint ray = vertex_ - centre_;
  const std::array handles{vertex_, centre_ + IntPoint{shrink(ray.x), shrink(ray.y)}};
  return CopyHandles(PointSpan(handles).first(CountHandles()), out);
}

// A star repeats a tip and an inner corner, a polygon one vertex.
size_t CPolygonGeometry::CountOutlinePoints() const { return CountRepeatedPoints(IsStar() ? 2 : 1, count_); }

int32_t CPolygonGeometry::InnerRadius() const {
  // The product is formed in 64 bits: a distance of 100000 at 30000 percent gives 3000000000, too
  // much for 32 bits, before the division brings it down to 30000000.
  return SaturateToInt32(int64_t{ComputePointDistance(centre_, vertex_)} * inner_percent_ / 100);
}

ShapeRecord CPolygonGeometry::ToShape() const {
  ShapeRecord shape;
  if (IsStar()) {
    SetStarShape(shape, centre_, vertex_, count_, InnerRadius());
  } else {
    // Only a polygon uses mid_side_; for a star it has no effect.
    SetRegularPolygonShape(shape, centre_, vertex_, count_, mid_side_);
  }
  return shape;
}

RefPtr<CPathGeometry> CPolygonGeometry::ToPath() const {
  return MakeRef<CPathGeometry>(kPathPlain, ToShape().points, /*close=*/true);
}

bool CPolygonGeometry::AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t) const {
  AppendConverted(shapes, ToShape(), form);
  return true;
}

void CPolygonGeometry::Offset(IntPoint delta) {
  centre_ += delta;
  vertex_ += delta;
}

void CPolygonGeometry::Transform(const vrt::Transform& matrix) {
  // Only the two defining points are mapped. The outline is built anew from them, so it stays
  // regular under any matrix, and a star's inner radius follows the new distance.
  centre_ = TransformPoint(matrix, centre_);
  vertex_ = TransformPoint(matrix, vertex_);
}

bool CPolygonGeometry::Draw(CRenderState& state, DrawFlags) const { return state.RenderShape(ToShape()); }

bool CPolygonGeometry::ReadTagged(CRecordStream& stream) {
  return ReadTaggedGeometryLeaf(stream, *this, kTagPolygonData, kPolygonDataSize, As<int16_t>(mid_side_),
                                inner_percent_, count_, centre_, vertex_) &&
         CountDrawnPoints(stream, CountOutlinePoints());
}

bool CPolygonGeometry::ReadPositional(CRecordStream& stream, uint32_t) {
  Flags<PolygonFlag> flags;
  if (!stream.Read(flags, inner_percent_, count_, centre_, vertex_)) return false;
  // In this form the side flag is one bit among flags, and it is set only once all the fields have
  // been read.
  mid_side_ = flags.Has(PolygonFlag::MidSide);
  return CountDrawnPoints(stream, CountOutlinePoints());
}

}  // namespace vrt
