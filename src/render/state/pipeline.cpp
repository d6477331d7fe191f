// The road of a shape list through the render state: line-end insets, shadow, fill and outline, line ends.
#include <algorithm>

#include "base/checked.h"
#include "geometry/distance.h"
#include "render/device/work_allowance.h"
#include "render/state/paint_job.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

bool StartsWithPolygon(const ShapeList& shapes) { return shapes.front().kind == ShapeKind::Polygon; }

// Moves `point` toward `neighbour`, but never past it.
void PullIn(IntPoint& point, IntPoint neighbour, int32_t inset) {
  const int32_t length = ComputePointDistance(point, neighbour);
  // Points that coincide give no direction, and the divisions below would divide by zero.
  if (length <= 0) return;
  // From (0, 0) toward (30, 40) the length is 50: an inset of 10 moves the point to (6, 8), and
  // one of 80 is cut to 50 and lands on the neighbour.
  const int32_t step = std::min(inset, length);
  const IntPoint leg = neighbour - point;
  point += {TruncateToInt32(static_cast<double>(leg.x) / length * step),
            TruncateToInt32(static_cast<double>(leg.y) / length * step)};
}

ShapeList ShortenShapeList(ShapeList shapes, LineEndInsets insets) {
  PointBuffer& points = shapes.front().points;
  // Only the first shape is shortened, and the list must not be empty. On a line of two points the
  // second end is pulled toward the first as already moved, so large insets make the ends meet but
  // never cross.
  if (StartsWithPolygon(shapes) && !shapes.front().closed && points.size() >= 2) {
    PullIn(points[0], points[1], insets.first);
    PullIn(points.back(), points[points.size() - 2], insets.second);
  }
  return shapes;
}

// Only a fill that lays out a pattern asks for the bounds, and those of a curve are costly.
bool MayAskForBounds(const CFill& fill) { return fill.type() != FillType::Solid && fill.type() != FillType::Null; }

}  // namespace

bool CRenderState::RenderShape(ShapeRecord shape, PointSpan points) {
  if (!points.empty()) {
    // Taking the buffer out leaves the member empty during the call, so a RenderShape nested
    // within this one does not write over these points.
    shape.points = std::move(spare_points_);
    shape.points.assign(points.begin(), points.end());
  }
  ShapeList shapes(std::move(shape));
  const bool drawn = RenderShapeList(shapes);
  if (!points.empty()) spare_points_ = std::move(shapes.front().points);
  return drawn;
}

bool CRenderState::RenderShapeList(ShapeList& shapes) {
  if (shapes.empty()) return true;
  // Comes before all else: captured shapes get no shadow or line ends, are not measured here and
  // do not count as nesting.
  if (capture_) {
    AddShapesToCapturedRegion(shapes);
    return true;
  }

  const ScopedValue nesting(nesting_depth_, nesting_depth_ + 1);
  const bool has_ends = output_flags.Has(RenderOutput::LineEnds) && line_end().type() != LineEndType::Plain;
  // Taken from the shapes as they came, because painting shortens and maps them.
  const PathEnds path_ends = has_ends ? GetShapeListPathEnds(shapes) : kNoPathEnds;
  const PathEnds* ends = has_ends ? &path_ends : nullptr;

  if (output_flags.Has(RenderOutput::Bounds)) {
    // The depth is already raised, so 1 means the outermost call. Calls that a shadow, pen or line
    // end makes from within add to the same bounds.
    if (nesting_depth_ == 1) output_bounds = kEmptyIntRect;
    MeasureShapeList(shapes, ends);
  }
  return !PaintsOnDevice() || PaintShapeList(shapes, ends);
}

// Goes through the motions of painting in drawing space, where every attribute only extends the output bounds.
void CRenderState::MeasureShapeList(const ShapeList& shapes, const PathEnds* ends) {
  // With the Device flag off, PaintsOnDevice is false, so whatever the attributes render through
  // this state is only measured.
  const ScopedOutputFlags no_output(*this, {}, RenderOutput::Device);
  const ScopedIdentityView drawing_space(*this);
  const bool with_attributes = ScopedWorkAllowance::SpendOnMeasuring(shapes);
  if (with_attributes) PaintShadow(shapes);
  // Works on a copy, as the caller may still paint `shapes`, and the line ends below look at them
  // unmapped.
  ShapeList mapped = shapes;
  if (!output_flags.Has(RenderOutput::DeviceCoordinates)) MapShapeListToDevice(mapped);
  if (!with_attributes) return ExtendBoundsByShapeList(mapped, output_bounds);  // nothing more will be painted
  PaintJob(*this).MeasureShapes(mapped);
  if (ends) DrawLineEnds(shapes, *ends);
}

bool CRenderState::PaintShapeList(ShapeList& shapes, const PathEnds* ends) {
  // Measuring is over by now. Without this, nested calls made while painting would add to the
  // bounds again.
  const ScopedOutputFlags measured_already(*this, {}, RenderOutput::Bounds);
  const bool with_bounds = !output_flags.Has(RenderOutput::DeviceCoordinates) && MayAskForBounds(fill());
  const IntRect bounds = with_bounds ? GetShapeListBounds(shapes) : kEmptyIntRect;
  // `paint_bounds_` points at the local above, for TopPaintBounds to read. The guard is declared
  // after `bounds`, so the pointer is put back before the rectangle goes.
  const ScopedValue innermost(paint_bounds_, &bounds);
  if (!ends) return PaintBody(shapes);

  // A step that fails does not keep the others from running.
  const bool ends_first = output_flags.Has(RenderOutput::FrontToBack);
  bool drawn = !ends_first || DrawLineEnds(shapes, *ends);
  drawn &= PaintShortened(shapes, *ends);
  drawn &= ends_first || DrawLineEnds(shapes, *ends);
  return drawn;
}

bool CRenderState::PaintShortened(const ShapeList& shapes, const PathEnds& ends) {
  // No value means that the line end failed to work out its insets. The body is then painted at
  // full length, but the answer is false. A list that starts with something other than a polygon
  // gets zero insets, which is no failure.
  const std::optional<LineEndInsets> insets =
      StartsWithPolygon(shapes) ? line_end().GetInsets(*this, ends, pen()) : LineEndInsets{};
  ShapeList shortened = ShortenShapeList(shapes, insets.value_or(LineEndInsets{}));
  return PaintBody(shortened) && insets.has_value();
}

bool CRenderState::PaintBody(ShapeList& shapes) {
  // The shadow takes the shapes before they are mapped to the device, so this has to come first.
  // If it fails, the body is still painted and the answer is false.
  const bool shadow_drawn = PaintShadow(shapes);
  if (!output_flags.Has(RenderOutput::DeviceCoordinates)) MapShapeListToDevice(shapes);
  const bool filled = fill().type() != FillType::Null && IsFillableShapeList(shapes);
  // Refused work ends here, before a job selects anything on the device.
  if (!ScopedWorkAllowance::SpendOnShapes(shapes, filled, pen().type() == PenType::Fill)) return false;
  return PaintJob(*this).PaintShapes(shapes) && shadow_drawn;
}

bool CRenderState::PaintShadow(const ShapeList& shapes) {
  const CShadow& caster = shadow();
  if (caster.type() == ShadowType::Null) return true;
  // The caster is given this same state to paint through. With the null shadow current, what it
  // renders casts no shadow in turn.
  const ScopedShadow shadows_cast_none(*this, StockNullShadow());
  ShapeList copy = shapes;
  return caster.Paint(*this, copy);
}

bool CRenderState::DrawLineEnds(const ShapeList& shapes, const PathEnds& ends) {
  return line_end().DrawEnds(*this, ends, pen(), StartsWithPolygon(shapes));
}

}  // namespace vrt
