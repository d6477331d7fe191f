/*
 * Finds where an open outline starts and stops and which way it points there. Shapes are reduced
 * to four points, the two ends and a neighbour of each, which SetPathEndsByPoints turns into
 * angles. Polylines and Bézier curves take the neighbours from their own points, while arcs and
 * splines sample the curve a little way in. Bézier curves and splines with too few points are
 * treated as polylines.
 */
#include "geometry/path_ends.h"

#include <algorithm>

#include "geometry/parabola.h"

namespace vrt {
namespace {

// How far inside its ends a curve is sampled for their directions.
constexpr int kArcSampleTenths = 80;
constexpr CurveT1024 kSplineSample = 128;

}  // namespace

// The start angle is turned by half because its vector runs into the path, while the vector at the
// end already runs out of it.
PathEnds SetPathEndsByPoints(IntPoint start, IntPoint after_start, IntPoint before_end, IntPoint end) {
  return {AddAnglesTenths(PointAngleTenths(after_start - start), kHalfTurn), PointAngleTenths(end - before_end), start,
          end};
}

ArcAngles::ArcAngles(const IntRect& ellipse, IntPoint start_ray, IntPoint end_ray)
    : radii{ellipse.Width() / 2, ellipse.Height() / 2} {
  // angle_of reads the centre, so this must come before its first call.
  centre = ellipse.TopLeft() + IntPoint{radii.width, radii.height};
  const auto angle_of = [&](IntPoint ray) { return PointAngleTenths(ray - centre, ellipse.Width(), ellipse.Height()); };
  start = angle_of(start_ray == centre ? end_ray : start_ray);
  end = angle_of(end_ray == centre ? start_ray : end_ray);
}

// The remainder keeps its sign: 3640 becomes 40, but -80 stays -80.
IntPoint ArcAngles::PointAt(int angle) const {
  return PointAtAngle(centre, static_cast<AngleTenths>(angle % kFullTurn), radii.width, radii.height);
}

PathEnds GetArcEnds(const IntRect& ellipse, IntPoint start, IntPoint end, bool clockwise) {
  const ArcAngles arc(ellipse, start, end);
  // Angles grow counter-clockwise, so a clockwise arc steps down. On an arc shorter than 8 degrees
  // the sample lies past the other end, but still on the ellipse, so the direction holds.
  const int onward = clockwise ? -kArcSampleTenths : kArcSampleTenths;
  return SetPathEndsByPoints(arc.PointAt(arc.start), arc.PointAt(arc.start + onward), arc.PointAt(arc.end - onward),
                             arc.PointAt(arc.end));
}

PathEnds GetBezierEnds(PointSpan points) {
  if (points.size() < 4) return GetPolylineEnds(points);
  // A control point that sits on its end gives no direction, so the other one does.
  const size_t last = points.size() - 1;
  return SetPathEndsByPoints(points[0], points[1] == points[0] ? points[2] : points[1],
                             points[last - 1] == points[last] ? points[last - 2] : points[last - 1], points[last]);
}

PathEnds GetPolyBezierEnds(PointSpan points) { return GetBezierEnds(points); }

PathEnds GetPolylineEnds(PointSpan points) {
  if (points.empty()) return kNoPathEnds;
  const size_t last = points.size() - 1;
  // A single point has last = 0 and serves as its own neighbour, so no index leaves the span.
  const size_t inward = std::min<size_t>(last, 1);
  return SetPathEndsByPoints(points[0], points[inward], points[last - inward], points[last]);
}

PathEnds GetSplineEnds(PointSpan points) {
  if (points.size() < 3) return GetPolylineEnds(points);
  // The samples at t = 128 and 896 lie on the outer halves, where a spline with kept ends follows
  // a single parabola.
  return SetPathEndsByPoints(points.front(), EvalParabolaFixed(points.first<3>(), kSplineSample),
                             EvalParabolaFixed(points.last<3>(), kCurveEnd - kSplineSample), points.back());
}

PathEnds GetRectEnds(const IntRect& rect) {
  // The outline leaves down the left side and comes back along the top.
  return SetPathEndsByPoints(rect.TopLeft(), {rect.left, rect.bottom}, {rect.right, rect.top}, rect.TopLeft());
}

PathEnds GetRoundRectEnds(const IntRect& rect, int32_t rx, int32_t ry) {
  // Each axis is limited by itself: radii of 15 in a 100 by 20 rectangle move the point by (15,
  // 10).
  const IntPoint point = rect.TopLeft() + IntPoint{std::min(rect.Width() / 2, rx), std::min(rect.Height() / 2, ry)};
  return SetPathEndsByPoints(point, point, point, point);
}

}  // namespace vrt
