/*
 * Finds bounds by solving for the parameters where a coordinate turns and extending a rectangle by
 * the values there. Chains are walked piece by piece, and each piece is measured from both ends.
 * For a cubic both passes are needed, because one pass adds only the end it starts from.
 */
#include "geometry/curve_bounds.h"

#include <algorithm>

#include "geometry/bezier.h"
#include "geometry/distance.h"
#include "geometry/parabola.h"

namespace vrt {
namespace {

// 0 is left out because it is the start, which the callers cover themselves; it also stands for a
// parabola without a bend.
bool IsOnCurve(int64_t t) { return t >= 1 && t <= kCurveEnd; }

// The coordinate at the parabola's turning point, or `a` when it does not turn between its ends.
int32_t ParabolaExtremum(int64_t a, int64_t b, int64_t c) {
  const int64_t bend = a - 2 * b + c;
  // The derivative's zero for a parabola through a, b and c at t = 0, 512 and 1024, with bend / 2
  // added for rounding: 0, 10, 0 gives -10250 / -20 = 512.
  const int64_t t = bend == 0 ? 0 : (768 * a - 1024 * b + 256 * c + bend / 2) / bend;
  if (!IsOnCurve(t)) return static_cast<int32_t>(a);
  return EvalParabolaCoord(static_cast<CurveT1024>(t), static_cast<int32_t>(a), static_cast<int32_t>(b),
                           static_cast<int32_t>(c));
}

}  // namespace

IntRect GetPolyBezierBounds(PointSpan points) {
  IntRect bounds = kEmptyIntRect;
  for (; points.size() > 3; points = points.subspan(3)) {
    ExtendBoundsByBezierAxis(bounds, points.first<4>(), /*reverse=*/false);
    ExtendBoundsByBezierAxis(bounds, points.first<4>(), /*reverse=*/true);
  }
  return bounds;
}

void ExtendBoundsByBezierAxis(IntRect& bounds, std::span<const IntPoint, 4> cubic, bool reverse) {
  Cubic q{cubic[0], cubic[1], cubic[2], cubic[3]};
  if (reverse) std::ranges::reverse(q);
  bounds.Extend(q[0]);

  for (const auto axis : {&IntPoint::x, &IntPoint::y}) {
    const double q0 = q[0].*axis, q1 = q[1].*axis, q2 = q[2].*axis, q3 = q[3].*axis;
    // Where the derivative vanishes.
    for (const int32_t t : SolveQuadratic1024(q3 - 3 * q2 + 3 * q1 - q0, 2 * (q2 - 2 * q1 + q0), q1 - q0)) {
      if (!IsOnCurve(t)) continue;
      // The other coordinate stays at the start, which is already inside, so only the tested axis
      // can widen the box.
      IntPoint extremum = q[0];
      extremum.*axis = EvaluateBezierAt(q, t).*axis;
      bounds.Extend(extremum);
    }
  }
}

IntRect GetClosedSplineBounds(PointSpan points) {
  if (points.size() < 3) return ComputePointBounds(points);
  IntRect bounds = kEmptyIntRect;
  // No window in the loop below has the joined point in its middle, so the piece across the seam
  // is added here.
  if (points.back() == points.front()) {
    const IntPoint across_seam[] = {points[points.size() - 2], points[0], points[1]};
    bounds = GetParabolaPieceBounds(across_seam);
  }
  for (; points.size() >= 3; points = points.subspan(1)) {
    bounds = UnionIntRect(bounds, GetParabolaPieceBounds(points.first<3>()));
  }
  return bounds;
}

IntRect GetParabolaPieceBounds(std::span<const IntPoint, 3> piece) {
  IntRect bounds = ComputePointBounds(piece);
  ExtendBoundsByParabolaExtrema(bounds, piece, /*reverse=*/false);
  ExtendBoundsByParabolaExtrema(bounds, piece, /*reverse=*/true);
  return bounds;
}

void ExtendBoundsByParabolaExtrema(IntRect& bounds, std::span<const IntPoint, 3> piece, bool reverse) {
  const IntPoint first = reverse ? piece[2] : piece[0];
  const IntPoint last = reverse ? piece[0] : piece[2];
  // x and y may turn at different t, so this point can lie off the curve.
  bounds.Extend({ParabolaExtremum(first.x, piece[1].x, last.x), ParabolaExtremum(first.y, piece[1].y, last.y)});
}

}  // namespace vrt
