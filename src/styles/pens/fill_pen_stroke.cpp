// The fill pen's stroke: the outline of the nib's track, painted with the pen's fill.
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/checked.h"
#include "geometry/point_merge.h"
#include "geometry/transform.h"
#include "raster/stroke/wide_line_stroker.h"
#include "render/device/work_allowance.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

StrokeStyle StyleOf(const CFillPen& pen) {
  return {.size = pen.nib().size,
          .angle = static_cast<uint16_t>(pen.nib().angle),
          .cap = pen.nib().cap,
          .join = pen.nib().join,
          .dash_index = static_cast<uint32_t>(pen.dash_index())};
}

// Draws each piece of the outline with the state's current attributes.
class CFillPenStroker final : public CWideLineStroker {
 public:
  // `tracks_paths`: whether to keep the bounds of the paths as well.
  CFillPenStroker(CRenderState& state, const CFillPen& pen, StrokeOutput output, bool tracks_paths)
      : CWideLineStroker(StyleOf(pen), output),
        state_(state),
        bounds_only_(output == StrokeOutput::BoundsOnly),
        tracks_paths_(tracks_paths) {
    SwapBuffers();
  }
  ~CFillPenStroker() override { SwapBuffers(); }

  // Of all shapes so far: of the outline, and of the points of the paths that the nib follows.
  const IntRect& total_bounds() const { return total_bounds_; }
  const IntRect& path_bounds() const { return path_bounds_; }

  bool StrokeShape(ShapeRecord& shape) {
    const bool curves = shape.kind != ShapeKind::Polygon && shape.kind != ShapeKind::Rectangle;
    if (!TracePath(shape, curves)) return false;
    if (path_.size() < 2) return true;

    if (shape.closed && path_.size() >= 3 && path_.back() != path_.front()) {
      const IntPoint first = path_.front();
      AppendPointsMerged(path_, {&first, 1});
    }
    const bool stroked = StrokeWidePolyline(path_, shape.closed, curves);
    total_bounds_ = UnionIntRect(total_bounds_, bounds());
    if (tracks_paths_) path_bounds_ = UnionIntRect(path_bounds_, ComputePointBounds(path_));
    return stroked;
  }

 private:
  void SwapBuffers() {
    path_.swap(state_.stroke_buffers.path);
    SwapWorkBuffer(state_.stroke_buffers.vertices);
  }

  // A shape that is painted is converted in place, so that a fill after the stroke follows the same points.
  bool TracePath(ShapeRecord& shape, bool curves) {
    path_.clear();
    if (bounds_only_ && !IsGivenByPoints(shape.kind)) {
      return curves ? AppendShapeBeziers(shape, path_) : AppendShapePolygon(shape, path_, /*tolerance=*/1);
    }
    if (!(curves ? ShapeToBeziers(shape) : FlattenShape(shape))) return false;
    path_ = shape.points;
    return true;
  }

  bool EmitOutline(PointSpan polygon) override {
    return DrawPolygonShape(state_, polygon, /*closed=*/true) && state_.AskRenderContinue();
  }

  CRenderState& state_;
  bool bounds_only_;
  bool tracks_paths_;
  PointBuffer path_;
  IntRect total_bounds_ = kEmptyIntRect;
  IntRect path_bounds_ = kEmptyIntRect;
};

// A nib in symbol units is drawn turned and sheared with the symbol, and measured upright.
bool IsNibTurned(const CFillPen& pen, const CRenderState& state) {
  return pen.nib().in_symbol_units && GetTransformKind(state.GetSymbolStackMatrix()) == TransformKind::General;
}

// Either way a turned nib stays within the circle about its centre through its corners, and the outline within those
// circles about the path's points.
IntRect ReachOfTurnedNib(const CFillPenStroker& stroker, const CFillPen& pen) {
  const IntSize size = pen.nib().size;
  const double diagonal = std::hypot(1.0 * size.width, 1.0 * (size.height == 0 ? size.width : size.height));
  const int32_t reach = TruncateToInt32(std::ceil(diagonal / 2));
  return InflateIntRect(stroker.path_bounds(), reach, reach);
}

// A piece of the outline may overlap itself, and has to come out solid all the same.
class ScopedWindingRule : Pinned {
 public:
  explicit ScopedWindingRule(CFill& fill) : fill_(fill), saved_(fill.rule()) { fill.set_rule(FillRule::Winding); }
  ~ScopedWindingRule() { fill_.set_rule(saved_); }

 private:
  CFill& fill_;
  FillRule saved_;
};

}  // namespace

bool CFillPen::Stroke(CRenderState& state, ShapeList& shapes) const {
  const bool measuring = state.output_flags.Has(RenderOutput::Bounds);
  const bool painting = state.output_flags.Has(RenderOutput::Device) && state.device();
  const bool capturing = state.HasRegionObject();
  const bool turned_nib = measuring && IsNibTurned(*this, state);
  CFillPenStroker stroker(state, *this, painting || capturing ? StrokeOutput::Outlines : StrokeOutput::BoundsOnly,
                          turned_nib);
  if (dash_index() != 0 && painting && !measuring && !capturing) stroker.SetVisibleArea(state.GetVisibleDeviceArea());

  const ScopedAttributes attributes(state, StockNullPen(), fill_ ? *fill_ : StockInvertFill());
  const ScopedOutputFlags flags(state, RenderOutput::DeviceCoordinates, RenderOutput::Bounds);
  std::optional<ScopedWindingRule> winding;
  if (fill_) winding.emplace(*fill_);

  const bool stroked = std::ranges::all_of(shapes, [&](ShapeRecord& shape) { return stroker.StrokeShape(shape); });
  ScopedWorkAllowance::SpendOnDashes(stroker.dash_count());
  if (measuring) {
    const IntRect reach = turned_nib ? ReachOfTurnedNib(stroker, *this) : kEmptyIntRect;
    const IntRect bounds = reach.IsEmpty() ? stroker.total_bounds() : UnionIntRect(stroker.total_bounds(), reach);
    state.output_bounds = UnionIntRect(state.output_bounds, bounds);
  }
  return stroked;
}

}  // namespace vrt
