#include "geometry/ellipse_arc.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/checked.h"
#include "geometry/angles.h"
#include "geometry/bezier_builders.h"
#include "geometry/point_math.h"
#include "geometry/rotation.h"

namespace vrt {
namespace {

// Shorter sweeps, in tenths of a degree, are drawn straight.
constexpr int kMinCurvedSweep = 100;
// Five curved pieces and two lines.
constexpr size_t kMaxEllipseArcPoints = 22;

// A quarter of the plane, named for the half axis that starts it; it runs counter-clockwise to the next.
enum class Quarter { Right, Top, Left, Bottom };

Quarter Next(Quarter quarter) { return static_cast<Quarter>((static_cast<int>(quarter) + 1) % 4); }

AngleTenths AngleIn(Quarter quarter, int position) {
  return static_cast<AngleTenths>(static_cast<int>(quarter) * kQuarterTurn + position);
}

Quarter QuarterOf(IntPoint v) {
  if (v.x >= 0 && v.y > 0) return Quarter::Bottom;
  if (v.x > 0) return Quarter::Right;
  return v.y < 0 ? Quarter::Top : Quarter::Left;
}

bool IsOffAxis(IntPoint v) { return v.x != 0 && v.y != 0; }

// The product with a factor scaled by kSineScale; halves are rounded away from zero.
int32_t Scale(int32_t factor, int32_t value) { return RoundToInt32(static_cast<double>(factor) * value / kSineScale); }

IntPoint UnitVector(AngleTenths angle) { return {CosTenths(angle), SinTenths(angle)}; }

// The signed handle length with which a unit cubic between an axis and `end` passes the middle of its sweep.
// "Along" and "across" are coordinates with respect to that axis.
int32_t HandleLength(int32_t end_along, int32_t end_across, int32_t middle_across) {
  int64_t divisor = 3 * (kSineScale - std::abs(end_along));
  if (divisor == 0) divisor = kSineScale;
  const int64_t numerator = int64_t{2 * middle_across - end_across} * 4 * kSineScale;
  return SaturateToInt32((numerator + (numerator > 0 ? divisor / 2 : -divisor / 2)) / divisor);
}

// The arc of the unit circle from the half axis `axis` through `sweep` tenths: at most a quarter turn, clockwise when
// negative.
Cubic ComputeArcPieceFromAxis(Quarter axis, int sweep) {
  const IntPoint start = UnitVector(AngleIn(axis, 0));
  const IntPoint end = UnitVector(AngleIn(axis, sweep));
  if (std::abs(sweep) < kMinCurvedSweep) return {start, start, end, end};

  const IntPoint middle = UnitVector(AngleIn(axis, sweep - sweep / 2));
  const bool on_x_axis = start.x != 0;
  const int32_t k = on_x_axis ? HandleLength(end.x, end.y, middle.y) : HandleLength(end.y, end.x, middle.x);
  const IntPoint start_handle = on_x_axis ? IntPoint{0, k} : IntPoint{k, 0};
  const int32_t tangent = (axis == Quarter::Right || axis == Quarter::Top) ? k : -k;
  return {start, start + start_handle, end + IntPoint{Scale(tangent, end.y), -Scale(tangent, end.x)}, end};
}

struct Ellipse {
  IntPoint centre;
  int32_t rx;
  int32_t ry;

  IntPoint FromUnit(IntPoint unit) const { return AddSaturated(centre, {Scale(unit.x, rx), Scale(unit.y, ry)}); }
  Cubic FromUnit(Cubic unit) const {
    for (IntPoint& point : unit) point = FromUnit(point);
    return unit;
  }
  IntPoint AxisPoint(Quarter quarter) const { return FromUnit(UnitVector(AngleIn(quarter, 0))); }

  // The parametric angle of a vector within its own quarter: 0..900, since rounding may reach the next axis.
  int PositionInQuarter(IntPoint vector) const {
    return std::clamp(PointAngleTenths(vector, rx, ry) - AngleIn(QuarterOf(vector), 0), 0, int{kQuarterTurn});
  }
};

// `start` and `end` are vectors from the centre, here and below.
void AppendArcWithinQuadrant(PointBuffer& out, const Ellipse& ellipse, IntPoint start, IntPoint end) {
  const Quarter quarter = QuarterOf(start);
  const int from = ellipse.PositionInQuarter(start);
  const int to = ellipse.PositionInQuarter(end);
  Cubic piece = ComputeArcPieceFromAxis(quarter, to - from);
  RotatePointsTenths(std::span(piece).subspan(1, 2), {}, from);
  piece.front() = UnitVector(AngleIn(quarter, from));
  piece.back() = UnitVector(AngleIn(quarter, to));
  AppendBezierPiece(out, ellipse.FromUnit(piece));
}

// The piece from the axis that starts the vector's quarter to the vector or, with `to_next_axis`, onward from there.
void AppendPartialArcPiece(PointBuffer& out, const Ellipse& ellipse, IntPoint vector, bool to_next_axis) {
  const Quarter quarter = QuarterOf(vector);
  const int position = ellipse.PositionInQuarter(vector);
  Cubic piece = to_next_axis ? ComputeArcPieceFromAxis(Next(quarter), position - kQuarterTurn)
                             : ComputeArcPieceFromAxis(quarter, position);
  if (to_next_axis) ReversePoints(piece);
  AppendBezierPiece(out, ellipse.FromUnit(piece));
}

void AppendArcAcrossAxes(PointBuffer& out, const Ellipse& ellipse, IntPoint start, IntPoint end) {
  Quarter quarter = QuarterOf(start);
  if (IsOffAxis(start)) {
    AppendPartialArcPiece(out, ellipse, start, /*to_next_axis=*/true);
    quarter = Next(quarter);
  }
  for (bool whole = start == end; whole || quarter != QuarterOf(end); whole = false) {
    AppendQuarterEllipse(out, ellipse.AxisPoint(quarter), ellipse.AxisPoint(Next(quarter)));
    quarter = Next(quarter);
  }
  if (IsOffAxis(end)) AppendPartialArcPiece(out, ellipse, end, /*to_next_axis=*/false);
}

// Counter-clockwise; `rect` is normalised.
void AppendOpenArc(PointBuffer& out, const IntRect& rect, IntPoint start, IntPoint end) {
  const IntPoint centre = rect.Centre();
  const IntPoint to_corner = SubtractSaturated(rect.BottomRight(), centre);
  const bool end_follows_start = int64_t{end.x} * start.y > int64_t{end.y} * start.x;
  if (QuarterOf(start) == QuarterOf(end) && IsOffAxis(start) && IsOffAxis(end) && end_follows_start) {
    AppendArcWithinQuadrant(out, {centre, to_corner.x, to_corner.y}, start, end);
  } else {
    const int32_t ry = std::min(SubtractSaturated(centre, rect.TopLeft()).y, to_corner.y);
    AppendArcAcrossAxes(out, {centre, to_corner.x, ry}, start, end);
  }
}

}  // namespace

bool AppendEllipseArcBeziers(PointBuffer& out, const EllipseArc& arc) {
  const IntPoint centre = arc.rect.Centre();
  IntPoint start = SubtractSaturated(arc.start, centre);
  IntPoint end = SubtractSaturated(arc.end, centre);
  if (arc.clockwise) std::swap(start, end);

  PointBuffer chain;
  chain.reserve(kMaxEllipseArcPoints);
  AppendOpenArc(chain, arc.rect.Normalized(), start, end);
  if (chain.empty()) {
    if (arc.pie || arc.closed) return false;
    AppendBezierPiece(out, {arc.start, arc.start, arc.end, arc.end});
    return true;
  }
  if (arc.pie) AppendLineToPoint(chain, centre);
  if (arc.closed) AppendLineToPoint(chain, chain.front());
  if (arc.clockwise) ReversePoints(chain);
  AppendPoints(out, PointSpan(chain).subspan(out.empty() ? 0 : 1));
  return true;
}

}  // namespace vrt
