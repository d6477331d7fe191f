/*
 * Implements an outline of two points held in one fixed array, which moving, transforming,
 * drawing, converting and reading all work on. The tagged reader fills the array from a single
 * leaf, the positional reader straight from the stream. Conversion gives a plain two-point path or
 * an open polygon shape, recast as cubics on request.
 */
#include "symbols/outlines/line_geometry.h"

#include "geometry/geometry_io.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "symbols/outlines/geometry_readers.h"
#include "symbols/outlines/path_geometry.h"

namespace vrt {
namespace {

constexpr RecordTag kTagLineData = 113;
// Two points of two 32-bit coordinates each: 2 * 2 * 4 = 16 bytes.
constexpr uint32_t kLineDataSize = 16;

}  // namespace

CLineGeometry* AsLineGeometry(CGeometry* geometry) { return dynamic_cast<CLineGeometry*>(geometry); }

RefPtr<CGeometry> CLineGeometry::CloneGeometry() const { return MakeRef<CLineGeometry>(*this); }

uint32_t CLineGeometry::CountVertices() const { return 2; }

uint32_t CLineGeometry::CountHandles() const { return 2; }

size_t CLineGeometry::GetHandles(std::span<IntPoint> out) const {
  // All or nothing: with room for one point, nothing is copied and the result is 0.
  return out.size() < points_.size() ? 0 : CopyHandles(points_, out);
}

RefPtr<CPathGeometry> CLineGeometry::ToPath() const {
  return MakeRef<CPathGeometry>(kPathPlain, PointBuffer{first(), second()});
}

bool CLineGeometry::AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t) const {
  ShapeRecord shape = InitShape(ShapeKind::Polygon, points_, /*closed=*/false);
  if (form == OutlineForm::Beziers) ShapeToBeziers(shape);
  shapes.push_back(std::move(shape));
  return true;
}

void CLineGeometry::Offset(IntPoint delta) { SetPoints(first() + delta, second() + delta); }

void CLineGeometry::Transform(const vrt::Transform& matrix) { TransformPoints(matrix, points_); }

bool CLineGeometry::Draw(CRenderState& state, DrawFlags) const {
  // The scope needs a name: an unnamed temporary would end before the segment is drawn.
  const ScopedOutputFlags line_ends(state, RenderOutput::LineEnds);
  return DrawLineSegment(state, first(), second());
}

bool CLineGeometry::ReadTagged(CRecordStream& stream) {
  return ReadTaggedGeometryLeaf(stream, *this, kTagLineData, kLineDataSize, points_);
}

bool CLineGeometry::ReadPositional(CRecordStream& stream, uint32_t) { return stream.Read(points_); }

}  // namespace vrt
