// The two ends of an open outline, from which line ends are drawn, for every kind of shape.
#pragma once

#include "geometry/angles.h"
#include "geometry/point_buffer.h"
#include "geometry/rect.h"

namespace vrt {

// Each angle points away from the path.
struct PathEnds {
  AngleTenths start_angle = 0;
  AngleTenths end_angle = 0;
  IntPoint start;
  IntPoint end;

  friend constexpr bool operator==(const PathEnds&, const PathEnds&) = default;
};

// What an outline without ends answers: a closed one, or one without points.
inline constexpr PathEnds kNoPathEnds{-1, -1, {}, {}};

// The ends of a path that leaves `start` toward `after_start` and reaches `end` from `before_end`.
PathEnds SetPathEndsByPoints(IntPoint start, IntPoint after_start, IntPoint before_end, IntPoint end);

// An arc's two ends as parametric angles on the ellipse inscribed in a rectangle.
struct ArcAngles {
  // An end that lies on the centre takes the other end's angle.
  ArcAngles(const IntRect& ellipse, IntPoint start_ray, IntPoint end_ray);

  IntPoint PointAt(int angle) const;

  IntPoint centre;
  IntSize radii;
  AngleTenths start;  // 0..3600
  AngleTenths end;
};

PathEnds GetArcEnds(const IntRect& ellipse, IntPoint start, IntPoint end, bool clockwise);
PathEnds GetBezierEnds(PointSpan points);
PathEnds GetPolyBezierEnds(PointSpan points);
PathEnds GetPolylineEnds(PointSpan points);
// For the blended-parabola spline.
PathEnds GetSplineEnds(PointSpan points);
PathEnds GetRectEnds(const IntRect& rect);
// Both ends lie at the top left corner moved inward by the radii, or by half the rectangle where that is less.
PathEnds GetRoundRectEnds(const IntRect& rect, int32_t rx, int32_t ry);

}  // namespace vrt
