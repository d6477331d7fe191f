/*
 * Turns two end points and a third point into a chain of cubics along the circle they share.
 * CircleThrough finds the circle, BuildArc chooses which of its two arcs is wanted, and
 * SplitArcSweep cuts that arc into pieces, which ComputeArcPieceThroughMiddle fits one by one.
 * Failure travels back as an empty optional or an empty chain, and AppendArcThroughPoints then
 * falls back to the two ends alone. Angles are whole tenths of a degree, and the circle stays in
 * doubles while the points are integers.
 */
#include "geometry/three_point_arc.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/checked.h"
#include "geometry/angles.h"
#include "geometry/bezier_builders.h"
#include "geometry/point_math.h"

namespace vrt {
namespace {

constexpr double kPi = 3.14159265359;
constexpr int kMaxPieceSweep = 1200;

struct Circle {
  DoublePoint centre;
  double radius;

  // From the centre to the point at an angle.
  DoublePoint Radial(int angle) const {
    // An offset, not a position: SplitArcSweep adds the centre for an end point but passes the
    // bare offset on as the middle.
    const auto tenths = static_cast<AngleTenths>(angle);
    return {CosTenths(tenths) * radius / kSineScale, SinTenths(tenths) * radius / kSineScale};
  }
};

// The points p with normal.x * p.x + normal.y * p.y = offset.
struct Bisector {
  DoublePoint normal;
  double offset;
};

// The extra ten-thousandth carries a half that rounding errors have left just short.
int32_t RoundBiased(double value) { return TruncateToInt32(value >= 0 ? value + 0.5001 : value - 0.5001); }

// Nothing when a coordinate does not fit.
std::optional<IntPoint> RoundPoint(DoublePoint point) {
  // Leaves room for the 0.5001 that rounding adds. The test is a negated one so that a NaN is
  // refused too.
  constexpr double kLimit = INT32_MAX - 1;
  if (!(std::abs(point.x) < kLimit && std::abs(point.y) < kLimit)) return std::nullopt;
  return IntPoint{RoundBiased(point.x), RoundBiased(point.y)};
}

// In 0..3599.
int ArcAngleTenths(DoublePoint v) {
  const int straight_up_or_down = v.y < 0 ? kQuarterTurn : -kQuarterTurn;
  const int angle = v.x != 0 ? RoundBiased(std::atan2(-v.y, v.x) * kHalfTurn / kPi) : straight_up_or_down;
  return angle < 0 ? angle + kFullTurn : angle;
}

// Counter-clockwise.
int SweepBetween(int from, int to) { return to < from ? to - from + kFullTurn : to - from; }

// For (0, 0) and (4, 2) the middle is (2, 1) and the line is 4x + 2y = 10.
Bisector PerpendicularBisector(DoublePoint a, DoublePoint b) {
  const DoublePoint middle = (a + b) * 0.5;
  const DoublePoint normal = b - a;
  if (normal.y == 0) return {{1, 0}, middle.x};
  return {normal, middle.x * normal.x + middle.y * normal.y};
}

std::optional<Circle> CircleThrough(IntPoint start, IntPoint end, IntPoint through) {
  if (through == start || through == end) return std::nullopt;
  const auto [n1, c1] = PerpendicularBisector(ToDoublePoint(start), ToDoublePoint(through));
  const auto [n2, c2] = PerpendicularBisector(ToDoublePoint(through), ToDoublePoint(end));
  const double determinant = Cross(n1, n2);
  if (determinant == 0) return std::nullopt;
  const DoublePoint centre{(c1 * n2.y - n1.y * c2) / determinant, (n1.x * c2 - c1 * n2.x) / determinant};
  const DoublePoint radial = ToDoublePoint(start) - centre;
  return Circle{centre, std::sqrt(Dot(radial, radial))};
}

// The cubic whose handles lie on the circle's tangents and which passes centre + middle at t = 1/2.
std::optional<Cubic> ComputeArcPieceThroughMiddle(IntPoint from, IntPoint to, DoublePoint middle, DoublePoint centre) {
  const DoublePoint d0 = ToDoublePoint(from) - centre;
  const DoublePoint d3 = ToDoublePoint(to) - centre;
  // At t = 1/2 a cubic lies at (p0 + 3 p1 + 3 p2 + p3) / 8. Setting that to the middle and solving
  // for the two handles, each measured from its own end, gives this sum.
  const DoublePoint handle_sum = (middle * 8 - (d0 + d3) * 4) * (1.0 / 3);
  const DoublePoint tangent0{-d0.y, d0.x};
  const DoublePoint tangent3{-d3.y, d3.x};
  const double determinant = Cross(tangent0, tangent3);

  DoublePoint first_handle;
  if (determinant != 0) {
    // Crossing with tangent3 cancels the second handle's share of the sum and leaves the length of
    // the first.
    first_handle = tangent0 * (Cross(handle_sum, tangent3) / determinant);
  } else if (d0.y == 0 && d3.y == 0) {
    // Both tangents are vertical, so the sum cannot be divided by direction and each handle takes
    // half.
    first_handle = {0, handle_sum.y / 2};
  } else {
    return std::nullopt;
  }
  const std::optional<IntPoint> c1 = RoundPoint(ToDoublePoint(from) + first_handle);
  const std::optional<IntPoint> c2 = RoundPoint(ToDoublePoint(to) + (handle_sum - first_handle));
  if (!c1 || !c2) return std::nullopt;
  return Cubic{from, *c1, *c2, to};
}

// The counter-clockwise arc as one to three cubics; empty when it leaves the coordinate range.
PointBuffer SplitArcSweep(const Circle& circle, IntPoint from, IntPoint to) {
  const int first_angle = ArcAngleTenths(ToDoublePoint(from) - circle.centre);
  const int sweep = SweepBetween(first_angle, ArcAngleTenths(ToDoublePoint(to) - circle.centre));
  // Sweeps of 1200, 1201 and 2401 give 1, 2 and 3 pieces.
  const int pieces = 1 + (sweep > kMaxPieceSweep) + (sweep > 2 * kMaxPieceSweep);

  PointBuffer chain{from};
  int previous_angle = first_angle;
  for (int i = 1; i <= pieces; ++i) {
    // Not wrapped at a full turn, so that the average below stays inside the piece: 3000 and 3900
    // give 3450, where 3000 and 300 would give the far side.
    const int angle = first_angle + sweep * i / pieces;
    const std::optional<IntPoint> end = i == pieces ? to : RoundPoint(circle.centre + circle.Radial(angle));
    if (!end) return {};
    const DoublePoint middle = circle.Radial((previous_angle + angle) / 2);
    const std::optional<Cubic> piece = ComputeArcPieceThroughMiddle(chain.back(), *end, middle, circle.centre);
    if (!piece) return {};
    AppendBezierPiece(chain, *piece);
    previous_angle = angle;
  }
  return chain;
}

// `to` is a copy, so the chain's own front can be passed while the chain grows.
void AppendStraightPieceTo(PointBuffer& chain, IntPoint to) { StartLinkedCurve(chain, to, to); }

PointBuffer BuildArc(const Circle& circle, const ThreePointArc& arc) {
  const auto angle_of = [&](IntPoint p) { return ArcAngleTenths(ToDoublePoint(p) - circle.centre); };
  const int start_angle = angle_of(arc.start);
  const bool through_comes_first =
      SweepBetween(start_angle, angle_of(arc.through)) <= SweepBetween(start_angle, angle_of(arc.end));
  // With start at 0, end at 900 and through at 450, the arc runs from start to end; with through
  // at 1800 it runs from end to start. `opposite` swaps the two.
  PointBuffer chain = through_comes_first != arc.opposite ? SplitArcSweep(circle, arc.start, arc.end)
                                                          : SplitArcSweep(circle, arc.end, arc.start);
  if (chain.empty()) return chain;
  // The centre must come before the closing line, which then runs from it to the arc's first
  // point.
  if (arc.pie) AppendStraightPieceTo(chain, TruncatePoint(circle.centre));
  if (arc.closed) AppendStraightPieceTo(chain, chain.front());
  return chain;
}

}  // namespace

void AppendArcThroughPoints(PointBuffer& out, const ThreePointArc& arc) {
  PointBuffer chain;
  if (const std::optional<Circle> circle = CircleThrough(arc.start, arc.end, arc.through)) {
    chain = BuildArc(*circle, arc);
  }
  // Also reached when a piece left the coordinate range; `closed` and `pie` have no effect then.
  if (chain.empty()) chain = {arc.start, arc.end};
  AppendPoints(out, chain);
}

IntRect GetArcThroughPointsBounds(IntPoint start, IntPoint end, IntPoint through) {
  const std::optional<Circle> circle = CircleThrough(start, end, through);
  if (!circle) return ComputePointBounds(std::array{start, end, through});
  const DoublePoint reach{circle->radius, circle->radius};
  return ComputePointBounds(std::array{TruncatePoint(circle->centre - reach), TruncatePoint(circle->centre + reach)});
}

}  // namespace vrt
