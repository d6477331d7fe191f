/*
 * Turns control polygons into B-splines and blended parabolas, mostly as chains of cubic Beziers.
 * The B-spline functions compute joints and handles directly from weighted control points. The
 * parabola functions sample each segment at its thirds and solve for the cubic through those
 * samples, or hand the points to a stepper for a polyline. Bezier chains begin with
 * StartLinkedCurve, after which each segment adds two handles and an end point.
 */
#include "geometry/splines.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/checked.h"
#include "geometry/bezier_builders.h"
#include "geometry/parabola.h"
#include "geometry/point_math.h"
#include "geometry/point_merge.h"

namespace vrt {
namespace {

// One third and two thirds through the half of a parabola that a segment covers.
constexpr CurveT1024 kFirstThird = 171;
// A third of 512 is 170.67 and two thirds are 341.33, both rounded to the nearest step. The two
// add up to 512, so they swap places when a segment is run backwards.
constexpr CurveT1024 kSecondThird = 341;

// The point at t of the spline between q[1] and q[2], with t counted from 0 to 512.
IntPoint BlendPointFixed(CubicSpan q, CurveT1024 t) {
  // The parabola through the first three points is in its second half here, the one through the
  // last three in its first. The weights add up to 512 and shift from one to the other, so t = 0
  // gives q[1] and t = 512 gives q[2].
  return WeightedAverage(EvalParabolaFixed(q.first<3>(), kCurveMiddle + t), kCurveMiddle - t,
                         EvalParabolaFixed(q.last<3>(), t), t);
}

// The control value next to `start` of the cubic that takes these four values at t = 0, 1/3, 2/3 and 1.
int32_t InterpolateControlCoord(double start, double a, double b, double end) {
  // Solves the Bezier equations at 1/3 and 2/3 for the first control value. Evenly spaced values
  // 0, 10, 20 and 30 give (180 - 0 - 180 + 60) / 6 = 10, as a straight line should.
  return TruncateToInt32((18 * a - 5 * start - 9 * b + 2 * end) / 6);
}

// The second control comes from the same formula with the curve reversed, hence the swapped
// arguments. Both ends are taken over exactly, so neighbouring segments meet without a gap.
Cubic InterpolateCubicControls(IntPoint start, IntPoint a, IntPoint b, IntPoint end) {
  return {start,
          {InterpolateControlCoord(start.x, a.x, b.x, end.x), InterpolateControlCoord(start.y, a.y, b.y, end.y)},
          {InterpolateControlCoord(end.x, b.x, a.x, start.x), InterpolateControlCoord(end.y, b.y, a.y, start.y)},
          end};
}

// From q[1] to q[2].
Cubic ComputeBlendSegment(CubicSpan q) {
  return InterpolateCubicControls(q[1], BlendPointFixed(q, kFirstThird), BlendPointFixed(q, kSecondThird), q[2]);
}

// From p[half] to p[half + 1].
Cubic ComputeHalfParabolaSegment(std::span<const IntPoint, 3> p, size_t half) {
  const CurveT1024 start = half == 0 ? 0 : kCurveMiddle;
  return InterpolateCubicControls(p[half], EvalParabolaFixed(p, start + kFirstThird),
                                  EvalParabolaFixed(p, start + kSecondThird), p[half + 1]);
}

// Where the B-spline passes control point i, with the handles on either side.
struct Joint {
  // Needs a neighbour on both sides, so `i` may be neither the first nor the last index. The joint
  // is the (1, 4, 1) / 6 average of the three points, up to rounding: 0, 6, 0 gives handles at 4
  // and the joint at 4. `point` must stay declared after the handles it is computed from.
  Joint(PointSpan points, size_t i)
      : before(WeightedAverage(points[i], 2, points[i - 1], 1)),
        after(WeightedAverage(points[i], 2, points[i + 1], 1)),
        point(WeightedAverage(before, 1, after, 1)) {}

  IntPoint before;
  IntPoint after;
  IntPoint point;
};

// The point at `knot` of the line that is `a` at `low` and `b` at `high`.
IntPoint InterpolateAtKnot(IntPoint a, double low, IntPoint b, double high, double knot) {
  // `low` and `high` must differ. With 0 at knot 1 and 30 at knot 4, knot 2 gives (0 * 2 + 30 * 1)
  // / 3 = 10.
  const DoublePoint sum = ToDoublePoint(a) * (high - knot) + ToDoublePoint(b) * (knot - low);
  return TruncatePoint({sum.x / (high - low), sum.y / (high - low)});
}

}  // namespace

void AppendBSplineBeziers(PointBuffer& out, PointSpan points) {
  if (points.size() < 3) return AppendPolylineBeziers(out, points);
  AppendSplineModeBeziers(out, points, SplineEndMode::BothKept);
}

void AppendSplineModeBeziers(PointBuffer& out, PointSpan points, SplineEndMode ends) {
  if (points.size() < 3) return AppendPointsMerged(out, points);
  const size_t last = points.size() - 1;

  // `handle` carries the control point that leaves the previous joint into the next segment.
  IntPoint handle = WeightedAverage(points[0], 2, points[1], 1);
  if (!StartFloats(ends)) StartLinkedCurve(out, points[0], points[0]);
  for (size_t i = 1; i < last; ++i) {
    const Joint joint(points, i);
    // A floating start begins the chain at the first joint, which leaves out the segment from
    // points[0]. With three points and both ends floating there is just this one joint and no
    // segment.
    if (i == 1 && StartFloats(ends)) {
      StartLinkedCurve(out, points[0], joint.point);
    } else {
      out.insert(out.end(), {handle, joint.before, joint.point});
    }
    handle = joint.after;
  }
  if (!EndFloats(ends)) {
    out.insert(out.end(), {handle, WeightedAverage(points[last], 2, points[last - 1], 1), points[last]});
  }
}

bool AppendNonUniformBSplineBeziers(PointBuffer& out, PointSpan points, std::span<const double> breakpoints) {
  if (points.size() <= 3) {
    AppendPointsMerged(out, points);
    return true;
  }
  const size_t spans = points.size() - 3;
  if (breakpoints.size() <= spans) return false;

  // The result is collected here first, so that a failure inside the loop leaves `out` untouched.
  // Four points have a single span: the loop does not run and they become the Bezier as they are.
  PointBuffer chain{points[1]};
  for (size_t i = 1; i < spans; ++i) {
    // The first and the last breakpoint repeat, which clamps the ends.
    const double far_back = breakpoints[i < 2 ? 0 : i - 2];
    const double back = breakpoints[i - 1];
    const double here = breakpoints[i];
    const double ahead = breakpoints[i + 1];
    const double far_ahead = breakpoints[std::min(i + 2, spans)];
    // These are the three divisors used below, for `before`, the joint and `after` in turn, so
    // none of them may be 0.
    if (ahead == far_back || ahead == back || far_ahead == back) return false;
    const IntPoint before = InterpolateAtKnot(points[i], far_back, points[i + 1], ahead, here);
    const IntPoint after = InterpolateAtKnot(points[i + 1], back, points[i + 2], far_ahead, here);
    chain.insert(chain.end(), {before, InterpolateAtKnot(before, back, after, ahead, here), after});
  }
  StartLinkedCurve(out, points[0], points[0]);
  AppendPoints(out, chain);
  AppendPoints(out, points.last(2));
  return true;
}

void AppendClosedSpline(PointBuffer& out, PointSpan points, bool raw, SplineEndMode ends) {
  if (points.size() < 3) return AppendPointsMerged(out, points);
  // Three points such as A, B, A do not count as a ring here and keep their two separate ends.
  const bool is_ring = points.size() > 3 && points.front() == points.back();
  if (!is_ring || StartFloats(ends) || EndFloats(ends)) return StepParabolicSplineEnds({out, raw}, points, ends);

  // Each end gets its neighbour from across the seam.
  PointBuffer wrapped{points[points.size() - 2]};
  // A, B, C, A becomes C, A, B, C, A, B; the added outer points only shape the curve and are not
  // reached by it.
  AppendPoints(wrapped, points);
  wrapped.push_back(points[1]);
  StepParabolicSpline({out, raw}, wrapped, /*skip_ends=*/true);
}

void AppendClosedSplineBeziers(PointBuffer& out, PointSpan points, bool closed) {
  if (points.size() < 3) return AppendPolylineBeziers(out, points);
  const size_t last = points.size() - 1;
  const bool is_ring = points.front() == points.back();

  StartLinkedCurve(out, points[0], points[0]);
  AppendBezierPiece(out, is_ring ? ComputeBlendSegment(std::array{points[last - 1], points[0], points[1], points[2]})
                                 : ComputeHalfParabolaSegment(points.first<3>(), 0));
  // Covers the segments between the second point and the last but one; the pieces before and after
  // the loop add the outer two. Writing i + 4 on the left keeps the unsigned size from wrapping
  // below zero for three points.
  for (size_t i = 0; i + 4 <= points.size(); ++i) {
    AppendBezierPiece(out, ComputeBlendSegment(points.subspan(i).first<4>()));
  }
  if (is_ring) {
    AppendBezierPiece(out, ComputeBlendSegment(std::array{points[last - 2], points[last - 1], points[0], points[1]}));
  } else {
    AppendBezierPiece(out, ComputeHalfParabolaSegment(points.last<3>(), 1));
    if (closed) AppendLineToPoint(out, out.front());
  }
}

}  // namespace vrt
