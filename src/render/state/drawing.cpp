/*
 * Turns the arguments of each drawing call into a shape record and hands it to RenderShape, which
 * gives the answer. Squares, circles and lines are first reduced to rectangles, ellipses and open
 * polygons, so they share those paths. Calls that need a special pen, fill or mix mode install it
 * through scoped objects, which put the previous one back on return. Metafiles bypass the shapes
 * and go straight to the device, with a destination and a window worked out here.
 */
#include "render/state/drawing.h"

#include <algorithm>
#include <cstdlib>

#include "base/checked.h"
#include "geometry/distance.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

// Grows an empty rectangle at the centre by the same amount on each side: centre (10, 20) with 5
// gives 5, 15, 15, 25.
IntRect SquareAbout(IntPoint centre, int32_t half_side) {
  return InflateIntRect({centre.x, centre.y, centre.x, centre.y}, half_side, half_side);
}

// The corner and the size are converted apart, so that the size does not depend on the position.
IntRect PictureFrame(const IntRect& rect, uint32_t units_per_inch) {
  // Works in 64 bits because the product can exceed 32, and drops the fraction. At 1440 units per
  // inch, edges 17 and 37 become 0 and 1: the left edge gives 0 and the width of 20 gives 1.
  // Converting the right edge by itself would give 2.
  const auto convert = [&](int64_t length) { return length * units_per_inch / kDrawingUnitsPerInch; };
  const int64_t left = convert(rect.left);
  const int64_t top = convert(rect.top);
  return {SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(left + convert(int64_t{rect.right} - rect.left)),
          SaturateToInt32(top + convert(int64_t{rect.bottom} - rect.top))};
}

IntRect PictureDestination(const CRenderState& state, const IntRect& rect) {
  // The rectangle is already in device space here, so mapping it would transform it twice.
  if (state.output_flags.Has(RenderOutput::DeviceCoordinates)) return rect;
  // The corner comes from the full mapping, but the size comes from the extent, which leaves out
  // the translation, so rounding at a given position cannot change the size. With the corner at x
  // = 100 and an extent from 20 to 220, the right edge is 300.
  const IntPoint corner = state.MapSymbolRectToDevice(rect).TopLeft();
  const IntRect extent = state.MapSymbolExtentToDevice(rect);
  return {corner.x, corner.y, SaturateToInt32(int64_t{corner.x} + extent.right - extent.left),
          SaturateToInt32(int64_t{corner.y} + extent.bottom - extent.top)};
}

// R2_NOT inverts what is already on the surface and ignores the pen's colour, so the pen passed in
// only settles whether and how an outline is drawn. Inverting the same pixels again restores them.
class ScopedInversion {
 public:
  ScopedInversion(CRenderState& state, const CPen& pen)
      : pen_(state, pen), fill_(state, StockInvertFill()), operation_(state.raster_operation, R2_NOT) {}

 private:
  ScopedPen pen_;
  ScopedFill fill_;
  ScopedValue<int> operation_;
};

}  // namespace

bool DrawArcShape(CRenderState& state, const IntRect& rect, IntPoint start, IntPoint end, ArcStyle style) {
  return state.RenderShape(InitArcShapeRecord(rect, start, end, style.closed, style.clockwise, style.pie));
}

bool DrawArcThroughPointsShape(CRenderState& state, const ThreePointArc& arc) {
  ShapeRecord shape = InitShape(ShapeKind::Bezier, {}, arc.closed);
  // The curve's points are generated into the record itself, which is then moved on; the functions
  // that receive a span pass it beside a record without points.
  AppendArcThroughPoints(shape.points, arc);
  return state.RenderShape(std::move(shape));
}

bool DrawLineSegment(CRenderState& state, IntPoint from, IntPoint to) {
  const IntPoint points[] = {from, to};
  return DrawPolygonShape(state, points, /*closed=*/false);
}

bool DrawPolygonShape(CRenderState& state, PointSpan points, bool closed) {
  return state.RenderShape(InitShape(ShapeKind::Polygon, {}, closed), points);
}

bool DrawBezierShape(CRenderState& state, PointSpan points, bool closed, uint32_t order) {
  return state.RenderShape(InitShape(ShapeKind::Bezier, {}, closed, order), points);
}

bool DrawSplineShape(CRenderState& state, PointSpan points, bool closed, SplineEndMode spline_mode) {
  return state.RenderShape(InitSplineShape(ShapeKind::Spline, {}, closed, spline_mode), points);
}

// `closed` remains the caller's choice; what differs from DrawSplineShape is the ParabolaSpline
// kind.
bool DrawClosedSplineShape(CRenderState& state, PointSpan points, bool closed, SplineEndMode spline_mode) {
  return state.RenderShape(InitSplineShape(ShapeKind::ParabolaSpline, {}, closed, spline_mode), points);
}

bool DrawRotatedCopiesShape(CRenderState& state, IntPoint centre, PointSpan points, int32_t copies, bool smooth) {
  ShapeRecord shape;
  // Copies that cannot be made leave a shape without points, which draws nothing.
  SetRotatedCopiesShape(shape, points, centre, copies, smooth);
  return state.RenderShape(std::move(shape));
}

bool DrawRegularPolygonShape(CRenderState& state, IntPoint centre, IntPoint point, int32_t sides, bool point_on_side) {
  ShapeRecord shape;
  SetRegularPolygonShape(shape, centre, point, sides, point_on_side);
  return state.RenderShape(std::move(shape));
}

bool DrawStarShape(CRenderState& state, IntPoint centre, IntPoint point, int32_t tips, int32_t inner_radius) {
  ShapeRecord shape;
  SetStarShape(shape, centre, point, tips, inner_radius);
  return state.RenderShape(std::move(shape));
}

bool DrawRectShape(CRenderState& state, const IntRect& rect) {
  return state.RenderShape(InitRectShape(ShapeKind::Rectangle, rect));
}

bool DrawRoundRectShape(CRenderState& state, const IntRect& rect, IntSize corner) {
  return state.RenderShape(InitRoundRectShape(rect, corner));
}

bool DrawSquareShape(CRenderState& state, IntPoint centre, IntPoint point) {
  // The larger of the two distances puts `point` on an edge. Centre (10, 10) and point (40, -30)
  // are 30 and 40 apart, so the square runs from -30 to 50 both ways and the point lies on y =
  // -30. The differences are taken in 64 bits because those of two 32-bit coordinates can
  // overflow.
  const int64_t half_side = std::max(std::abs(int64_t{point.x} - centre.x), std::abs(int64_t{point.y} - centre.y));
  return DrawRectShape(state, SquareAbout(centre, SaturateToInt32(half_side)));
}

bool DrawEllipseShape(CRenderState& state, const IntRect& rect) {
  return state.RenderShape(InitRectShape(ShapeKind::Ellipse, rect));
}

bool DrawCircleAroundPoint(CRenderState& state, IntPoint centre, int32_t radius) {
  return DrawEllipseShape(state, SquareAbout(centre, radius));
}

bool DrawCircleShape(CRenderState& state, IntPoint a, IntPoint b) {
  // The rectangle serves only to find the midpoint, so `a` and `b` may come in either order. From
  // (0, 0) to (30, 40) the distance is 50, which gives radius 25 about (15, 20); a fraction in the
  // radius is dropped.
  return DrawCircleAroundPoint(state, IntRect{a.x, a.y, b.x, b.y}.Centre(), ComputePointDistance(a, b) / 2);
}

bool DrawCircleThroughPoints(CRenderState& state, IntPoint start, IntPoint end, IntPoint through) {
  return DrawEllipseShape(state, GetArcThroughPointsBounds(start, end, through));
}

bool DrawRectWithFill(CRenderState& state, const IntRect& rect, const CFill* fill) {
  const ScopedPen no_outline(state, StockNullPen());
  // Borrowing the current fill again is sound: the scope's saved slot takes over its ownership and
  // keeps it alive until the return.
  const ScopedFill inside(state, fill ? *fill : state.fill());
  return DrawRectShape(state, rect);
}

void DrawInvertedPolygon(CRenderState& state, PointSpan points, bool closed) {
  const ScopedInversion inversion(state, StockBlackPen());
  DrawPolygonShape(state, points, closed);
}

void DrawInvertedRect(CRenderState& state, const IntRect& rect) {
  // With the null pen only the inside is inverted; DrawInvertedPolygon uses a black pen so that
  // open outlines show too.
  const ScopedInversion inversion(state, StockNullPen());
  DrawRectShape(state, rect);
}

bool PlayMetafileInRect(CRenderState& state, HMETAFILE metafile, const IntRect& rect, uint32_t units_per_inch) {
  // Bounds are handled apart from the device, so they are set even when there is nothing to play
  // the metafile on.
  if (state.output_flags.Has(RenderOutput::Bounds)) state.SetOutputBounds(rect);
  CDevice* device = state.device();
  if (state.output_flags.Has(RenderOutput::Device) && device && device->record().caps.Has(DeviceCaps::PlaysMetafiles)) {
    // With 0 units per inch this frame collapses to zeros, which is why null is passed in its
    // place below.
    const IntRect frame = PictureFrame(rect, units_per_inch);
    // The rest of the drawing goes on; only its result tells of what is missing.
    if (!device->PlayMetafile(metafile, PictureDestination(state, rect), units_per_inch != 0 ? &frame : nullptr)) {
      state.drew_all = false;
    }
  }
  return true;
}

}  // namespace vrt
