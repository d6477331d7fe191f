#include "api/hit_test.h"

#include <algorithm>

#include "geometry/point_buffer.h"
#include "render/shapes/shape_scan.h"
#include "render/state/render_state.h"
#include "styles/attributes/fill_pen.h"
#include "symbols/core/group_symbol.h"
#include "symbols/core/saved_attributes.h"
#include "symbols/outlines/geometry.h"
#include "symbols/pages/page.h"

namespace vrt {
namespace {

// How closely curves are followed, in symbol units.
constexpr uint32_t kAreaFlatness = 200;
constexpr uint32_t kOutlineFlatness = 1;

bool HitTestSymbolBounds(const CRenderState& state, IntPoint point, CSymbol& symbol) {
  const IntRect box = symbol.GetSymbolBounds(kHostBoundsMask);
  if (box.IsEmpty()) return false;
  IntPoint corners[] = {{box.left, box.top}, {box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}};
  state.MapSymbolPointsToDevice(corners);
  return InflateIntRect(ComputePointBounds(corners), 1, 1).Contains(point);
}

// Whether the edge crosses the x axis to the right of the origin.
bool CrossesRay(IntPoint from, IntPoint to) {
  if ((from.y < 0) == (to.y < 0)) return false;
  if ((from.x < 0) == (to.x < 0)) return from.x >= 0;
  return from.x - MulDivRound(from.y, to.x - from.x, to.y - from.y) > 0;
}

// Tests the origin against a polygon whose last point repeats its first.
bool PointInPolygon(PointSpan points) {
  bool inside = false;
  for (size_t i = 1; i < points.size(); ++i) inside ^= CrossesRay(points[i - 1], points[i]);
  return inside;
}

bool HitTestSymbolFill(const CRenderState& state, IntPoint point, const CGeometry& geometry, FillRule rule) {
  state.MapDevicePointsToSymbol({&point, 1});
  ShapeList shapes;
  geometry.AppendShapes(shapes, OutlineForm::Polygons, kAreaFlatness);
  TransformShapeList(shapes, Transform::Translation(-static_cast<double>(point.x), -static_cast<double>(point.y)));
  FlattenShapeList(shapes);
  const auto around = std::ranges::count_if(shapes, PointInPolygon, &ShapeRecord::points);
  return rule == FillRule::Winding ? around > 0 : around % 2 == 1;
}

// In pixels: one more than half the width of the current pen.
int32_t OutlineTolerance(const CRenderState& state) {
  const CFillPen* pen = AsFillPen(state.pen());
  if (!pen) return 1;
  const IntPoint size{pen->nib().size.width, pen->nib().size.height};
  const IntPoint mapped = pen->nib().in_symbol_units ? state.MapSymbolVectorToDevice(size)
                                                     : TransformVector(state.GetDrawingToDeviceMatrix(), size);
  // A turned or mirrored symbol makes either component negative.
  const int64_t widest = std::max(std::abs(int64_t{mapped.x}), std::abs(int64_t{mapped.y}));
  return static_cast<int32_t>(widest / 2 + 1);
}

// The point cannot be mapped back through a warp, so a warped shape is tested in device space only. Not inlined, so
// that its shape lists stay off the frames of a deep nest of groups.
[[gnu::noinline]] bool HitTestShape(const CRenderState& state, IntPoint point, const CSymbol& symbol, bool warped) {
  const CGeometry* geometry = symbol.GetSymbolGeometry();
  if (!geometry) return false;
  const bool filled = geometry->IsGeometryClosed() && state.fill().type() != FillType::Null;
  const FillRule rule = (symbol.GetFill() ? *symbol.GetFill() : state.fill()).rule();
  if (filled && !warped) {
    if (HitTestSymbolFill(state, point, *geometry, rule)) return true;
    if (state.pen().type() != PenType::Fill) return false;
  }
  ShapeList shapes;
  geometry->AppendShapes(shapes, OutlineForm::Beziers, kOutlineFlatness);
  state.MapShapeListToDevice(shapes);
  return HitTestShapeList(shapes, point, filled ? ShapeHitMode::Area : ShapeHitMode::Outline,
                          filled ? rule : FillRule::Alternate, OutlineTolerance(state));
}

bool HitTestWithin(CRenderState& state, IntPoint point, CSymbol& symbol, DrawFlags mask) {
  if (!HitTestSymbolBounds(state, point, symbol)) return false;
  const CGroupSymbol* group = AsGroupSymbol(&symbol);
  if (!group && symbol.type() != SymbolType::Shape) return true;

  const ScopedTransform own_transform(state, symbol.transform_entry());
  SavedAttributes saved(state);
  const DrawFlags contents_mask = saved.PrepareSymbolDraw(symbol, mask);
  if (!group) return HitTestShape(state, point, symbol, state.HasWarps());
  return std::ranges::any_of(group->children(), [&](const RefPtr<CSymbol>& child) {
    return HitTestWithin(state, point, *child, contents_mask);
  });
}

}  // namespace

bool HitTestSymbol(CRenderState& state, IntPoint point, CSymbol& symbol) {
  return HitTestWithin(state, point, symbol, {});
}

}  // namespace vrt
