#include "symbols/outlines/geometry.h"

#include <algorithm>
#include <utility>

#include "render/state/render_scopes.h"
#include "streams/record_stream.h"
#include "symbols/outlines/path_geometry.h"

namespace vrt {
namespace {

// So many points of an outline cost as much to draw as one object.
constexpr uint64_t kPointsPerObject = 16;

}  // namespace

bool CGeometry::IsEqual(const CGeometry& other) const {
  return type_ == other.type_ && CountParts() == other.CountParts() && GetEditLocks() == other.GetEditLocks() &&
         CountVertices() == other.CountVertices() && CountHandles() == other.CountHandles();
}

RefPtr<CPathGeometry> CGeometry::ToPath() const { return nullptr; }

IntRect CGeometry::GetBounds(CRenderState& state, BoundsMode, DrawFlags mask) const {
  const ScopedOutputFlags measuring(state, RenderOutput::Bounds, RenderOutput::Device);
  // An outline that draws nothing must not inherit the bounds of the one before it.
  const IntRect earlier = std::exchange(state.output_bounds, kEmptyIntRect);
  Draw(state, mask);
  const IntRect bounds = state.output_bounds;
  // In the middle of another shape, that one's bounds go on growing.
  if (state.nesting_depth() > 0) state.output_bounds = UnionIntRect(earlier, bounds);
  return bounds;
}

size_t CGeometry::CopyHandles(PointSpan handles, std::span<IntPoint> out) {
  const size_t count = std::min(handles.size(), out.size());
  std::ranges::copy(handles.first(count), out.begin());
  return count;
}

void CGeometry::AppendConverted(ShapeList& shapes, ShapeRecord shape, OutlineForm form) {
  if (form == OutlineForm::Beziers) {
    ShapeToBeziers(shape);
  } else {
    FlattenShape(shape);
  }
  shapes.push_back(std::move(shape));
}

bool CGeometry::CountDrawnPoints(CRecordStream& stream, uint64_t points) {
  return stream.RepeatObjects(points / kPointsPerObject);
}

}  // namespace vrt
