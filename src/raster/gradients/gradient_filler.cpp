/*
 * Holds the geometry and painting steps that the gradient renderers share. A job measures its
 * shapes in a turned frame and places the gradient's centre, and dividing lines tell on which side
 * a point or rectangle lies. CGradientFiller scans the polylines into rectangles, passes their
 * visible parts to EmitRect, and puts pieces down on the device or through the render state. A
 * false answer from EmitRect ends the scan, which is how a stop request gets out.
 */
#include "raster/gradients/gradient_filler.h"

#include <algorithm>
#include <cstdlib>

#include "base/checked.h"
#include "raster/scan/polygon_sweeps.h"
#include "render/device/work_allowance.h"
#include "styles/attributes/simple_attributes.h"

namespace vrt {
namespace {

// The centre's percentages may reach 255, so the result can lie beyond the box. Half way from 10
// to 21 is 10 + (550 + 50) / 100 = 16.
int32_t PercentAlong(int32_t from, int32_t to, int32_t percent) {
  return SaturateToInt32(from + ((int64_t{to} - from) * percent + 50) / 100);
}

// Positive beyond the line.
double SideOf(const DividingLine& line, IntPoint point) {
  // Doubles hold the products, which can outgrow 64 bits for coordinates at the ends of the range.
  const DoublePoint along = ToDoublePoint(line.to) - ToDoublePoint(line.from);
  const DoublePoint offset = ToDoublePoint(point) - ToDoublePoint(line.from);
  return along.x * offset.y - along.y * offset.x;
}

}  // namespace

IntRect GradientJob::MeasureTurnedBounds(int32_t angle) const {
  if (angle % kHalfTurn == 0) return bounds;
  if (angle % kQuarterTurn != 0 || aspect.numerator != aspect.denominator) return MeasureTurnedPoints(angle);
  // A quarter turn swaps the sides about the centre: (0, 0, 10, 4) becomes (3, -3, 7, 7).
  const int64_t x = bounds.Centre().x;
  const int64_t y = bounds.Centre().y;
  return {SaturateToInt32(x - y + bounds.top), SaturateToInt32(x + y - bounds.right),
          SaturateToInt32(x - y + bounds.bottom), SaturateToInt32(x + y - bounds.left)};
}

IntRect GradientJob::MeasureTurnedPoints(int32_t angle) const {
  IntRect turned = kEmptyIntRect;
  for (const Polyline& polyline : polylines) {
    for (const IntPoint point : polyline) {
      turned.Extend(RotatePointTenths(point, bounds.Centre(), kFullTurn - angle, aspect));
    }
  }
  return turned;
}

IntPoint GradientJob::CentreIn(const IntRect& box) const {
  return {PercentAlong(box.left, box.right, data.centre_x), PercentAlong(box.top, box.bottom, data.centre_y)};
}

int64_t GradientJob::ToYUnits(int64_t x_length) const {
  return ScaleRoundSigned(x_length, aspect.numerator, aspect.denominator);
}

int64_t GradientJob::ToXUnits(int64_t y_length) const {
  return ScaleRoundSigned(y_length, aspect.denominator, aspect.numerator);
}

int64_t ScaleRoundSigned(int64_t value, int32_t numerator, int32_t denominator) {
  if (numerator == denominator) return value;
  // Rounding the magnitude treats both signs alike: -5 times 1/2 is -((1 + 5) / 2) = -3.
  const int64_t magnitude = (denominator / 2 + numerator * std::abs(value)) / denominator;
  return value < 0 ? -magnitude : magnitude;
}

IntRect RectAround(IntPoint centre, int64_t half_width, int64_t half_height) {
  return {SaturateToInt32(centre.x - half_width), SaturateToInt32(centre.y - half_height),
          SaturateToInt32(centre.x + half_width), SaturateToInt32(centre.y + half_height)};
}

bool DividingLine::IsBeyond(IntPoint point) const { return SideOf(*this, point) >= 0; }

bool DividingLine::IsWhollyBeyond(const IntRect& rect) const {
  const auto [left, top, right, bottom] = InflateIntRect(rect, 2, 2);
  const IntPoint corners[] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  // A rectangle is convex, so its corners settle the matter. One close to the line is neither
  // wholly beyond nor wholly before it.
  return std::ranges::all_of(corners, [this](IntPoint corner) { return SideOf(*this, corner) > 0; });
}

bool CGradientFiller::ScanShapes() {
  const auto emit_visible = [this](const IntRect& rect) {
    // Answering true for a rectangle out of view lets the scan go on.
    return !rect.Overlaps(job_.visible) || EmitRect(IntersectIntRect(rect, job_.visible));
  };
  return ScanPolygonListSpans(job_.polylines, emit_visible,
                              {.winding = job_.rule == FillRule::Winding,
                               .exclusive_edges = true,
                               .first_row = job_.visible.top,
                               .last_row = job_.visible.bottom,
                               .may_go_on = ScopedWorkAllowance::SpendOnScannedRows});
}

bool CGradientFiller::PaintGradientPiece(const IntRect& piece, const ColourValue& colour) {
  if (state_.raster_sink()) {
    // The shape excludes its right and bottom edges while the piece covers them: (10, 5, 12, 5)
    // becomes (10, 5, 13, 6).
    PaintBandShape(state_,
                   InitRectShape(ShapeKind::Rectangle, {piece.left, piece.top, piece.right + 1, piece.bottom + 1}),
                   colour);
  } else {
    // The device gets a pointer to this local, so it must be declared before the scope that puts
    // the old fill back.
    const CSolidFill fill(colour);
    const ScopedValue band_fill(state_.device()->drawing.fill, &fill);
    state_.device()->FillRectangle(piece);
  }
  return CountPiece();
}

// The count runs on across calls: with 21 pieces per check, the callback is asked at pieces 21, 42
// and so on. The divisor must not be 0.
bool CGradientFiller::CountPiece() { return ++pieces_ % pieces_per_check_ != 0 || state_.AskRenderContinue(); }

void PaintBandShape(CRenderState& state, ShapeRecord shape, const ColourValue& colour, PointSpan points) {
  const CSolidFill fill(colour);
  const ScopedFill band_fill(state, fill);
  state.RenderShape(std::move(shape), points);
}

void PaintBandPolygon(CRenderState& state, PointSpan points, const ColourValue& colour) {
  PaintBandShape(state, InitShape(ShapeKind::Polygon, {}, /*closed=*/true), colour, points);
}

}  // namespace vrt
