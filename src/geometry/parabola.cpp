/*
 * Turns a row of points into a smooth curve, sampled in fixed parameter steps. Between two inner
 * points it blends the parabola through the earlier three points with the one through the later
 * three; the outer halves, where only one parabola exists, follow that one alone. The pieces are
 * appended in curve order, each without its end point, which the next piece or the closing append
 * supplies.
 */
#include "geometry/parabola.h"

#include "base/checked.h"

namespace vrt {
namespace {

constexpr CurveT1024 kCurveStepTable[] = {256, 128, 64, 32, 16, 11, 8, 4, 3, 2};
constexpr size_t kCurveStepQuality = 5;
// This entry is 11, which does not divide 512: a half curve takes 47 samples, the last 506 past
// its start, and the next piece begins afresh on its own point.
constexpr CurveT1024 kSplineStep = kCurveStepTable[kCurveStepQuality];

// A little under one half in 16.16; the shape of stored splines depends on this very value.
constexpr int64_t kParabolaRounding = 32678;

void StepHalfParabola(SteppingContext context, std::span<const IntPoint, 3> points, CurveT1024 from, CurveT1024 to) {
  for (CurveT1024 t = from; t < to; t += kSplineStep) AppendSteppedPoint(context, EvalParabolaFixed(points, t));
}

void StepBlendPoint(SteppingContext context, std::span<const IntPoint, 4> q, CurveT1024 t) {
  AppendSteppedPoint(context, {BlendParabolasAt(t, q[0].x, q[1].x, q[2].x, q[3].x),
                               BlendParabolasAt(t, q[0].y, q[1].y, q[2].y, q[3].y)});
}

}  // namespace

int32_t EvalParabolaCoord(CurveT1024 t, int32_t a, int32_t b, int32_t c) {
  const int64_t to_middle = kCurveMiddle - t;
  const int64_t to_end = kCurveEnd - t;
  // The three weights add up to 2^19.
  const int64_t sum = to_middle * to_end * a + 2 * to_end * t * b - to_middle * t * c;
  // The shift rounds the sum to 16.16, and the division truncates toward zero. A value of exactly
  // 7.5 becomes 491520 + 32678 = 524198 and gives 7, while -5 gives -4.
  return SaturateToInt32((((sum + 4) >> 3) + kParabolaRounding) / 65536);
}

IntPoint EvalParabolaFixed(std::span<const IntPoint, 3> points, CurveT1024 t) {
  return EvalParabolaFixed3(points[0], points[1], points[2], t);
}

IntPoint EvalParabolaFixed3(IntPoint p0, IntPoint p1, IntPoint p2, CurveT1024 t) {
  return {EvalParabolaCoord(t, p0.x, p1.x, p2.x), EvalParabolaCoord(t, p0.y, p1.y, p2.y)};
}

int32_t BlendParabolasAt(CurveT1024 t, int32_t q0, int32_t q1, int32_t q2, int32_t q3) {
  // The four points lie at u = 0, 0.5, 1 and 1.5. Each parabola is formed at half its value.
  const double u = static_cast<double>(t) / kCurveEnd;
  const double earlier = q1 * (1 - u) * u * 2 - u * q2 * (0.5 - u) + q0 * (1 - u) * (0.5 - u);
  const double later = q2 * (u - 0.5) * (1.5 - u) * 2 - q3 * (u - 0.5) * (1 - u) + q1 * (1.5 - u) * (1 - u);
  // The two blend weights add up to one half and the parabolas are halved, so the sum is a quarter
  // of the value.
  return TruncateToInt32((later * (u - 0.5) + earlier * (1 - u)) / 0.25);
}

void StepParabolicSpline(SteppingContext context, PointSpan points, bool skip_ends) {
  StepParabolicSplineEnds(context, points, skip_ends ? SplineEndMode::BothFloating : SplineEndMode::BothKept);
}

void StepParabolicSplineEnds(SteppingContext context, PointSpan points, SplineEndMode ends) {
  if (!StartFloats(ends)) StepHalfParabola(context, points.first<3>(), 0, kCurveMiddle);
  // Window i covers only the span from points[i + 1] to points[i + 2], so three points need no
  // blending.
  for (size_t i = 0; i + 4 <= points.size(); ++i) {
    for (CurveT1024 t = kCurveMiddle; t < kCurveEnd; t += kSplineStep) {
      StepBlendPoint(context, points.subspan(i).first<4>(), t);
    }
  }
  if (!EndFloats(ends)) StepHalfParabola(context, points.last<3>(), kCurveMiddle, kCurveEnd);
  // The steps stop short of the end, so it is set here exactly: the last point, or the last but
  // one when the end floats.
  AppendSteppedPoint(context, points[points.size() - (EndFloats(ends) ? 2 : 1)]);
}

}  // namespace vrt
