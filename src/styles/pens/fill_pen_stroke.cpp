// The fill pen's stroke: the outline of the nib's track, painted with the pen's fill.
#include <algorithm>
#include <optional>

#include "geometry/point_merge.h"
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
  CFillPenStroker(CRenderState& state, const CFillPen& pen, StrokeOutput output)
      : CWideLineStroker(StyleOf(pen), output), state_(state), bounds_only_(output == StrokeOutput::BoundsOnly) {
    SwapBuffers();
  }
  ~CFillPenStroker() override { SwapBuffers(); }

  // Of all shapes so far.
  const IntRect& total_bounds() const { return total_bounds_; }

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
  PointBuffer path_;
  IntRect total_bounds_ = kEmptyIntRect;
};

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
  CFillPenStroker stroker(state, *this, painting || capturing ? StrokeOutput::Outlines : StrokeOutput::BoundsOnly);
  if (dash_index() != 0 && painting && !measuring && !capturing) stroker.SetVisibleArea(state.GetVisibleDeviceArea());

  const ScopedAttributes attributes(state, StockNullPen(), fill_ ? *fill_ : StockInvertFill());
  const ScopedOutputFlags flags(state, RenderOutput::DeviceCoordinates, RenderOutput::Bounds);
  std::optional<ScopedWindingRule> winding;
  if (fill_) winding.emplace(*fill_);

  const bool stroked = std::ranges::all_of(shapes, [&](ShapeRecord& shape) { return stroker.StrokeShape(shape); });
  ScopedWorkAllowance::SpendOnDashes(stroker.dash_count());
  if (measuring) state.output_bounds = UnionIntRect(state.output_bounds, stroker.total_bounds());
  return stroked;
}

}  // namespace vrt
