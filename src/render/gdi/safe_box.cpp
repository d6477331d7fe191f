#include "render/gdi/safe_box.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "base/flags.h"
#include "geometry/rounding.h"

namespace vrt {
namespace {

enum class Side : uint8_t { Left = 1, Right = 2, Top = 4, Bottom = 8 };

// The sides of the box that the point lies beyond.
template <class Point>
Flags<Side> Outcode(Point point, const IntRect& box) {
  Flags<Side> sides;
  sides.Set(Side::Left, point.x < box.left);
  sides.Set(Side::Right, point.x > box.right);
  sides.Set(Side::Top, point.y < box.top);
  sides.Set(Side::Bottom, point.y > box.bottom);
  return sides;
}

template <class Point>
bool Contains(const IntRect& box, Point point) {
  return Outcode(point, box).empty();
}

template <class Point>
Point ClampToBox(Point point, const IntRect& box) {
  using Coordinate = decltype(point.x);
  return {std::clamp(point.x, Coordinate(box.left), Coordinate(box.right)),
          std::clamp(point.y, Coordinate(box.top), Coordinate(box.bottom))};
}

template <class Point>
bool IsBeyondCorner(Point point, const IntRect& box) {
  const Point clamped = ClampToBox(point, box);
  return clamped.x != point.x && clamped.y != point.y;
}

// The v at which the line from (u0, v0) to (u1, v1) reaches u, which lies between u0 and u1. Rounds like MulDivRound,
// but the differences may need 33 bits.
int32_t Intercept(int32_t u, int32_t u0, int32_t v0, int32_t u1, int32_t v1) {
  return static_cast<int32_t>(v0 + std::floor((1.0 * v1 - v0) * (1.0 * u - u0) / (1.0 * u1 - u0) + 0.5));
}

// The same, unrounded, for outlines that may reach beyond 32 bits.
double Intercept(double u, double u0, double v0, double u1, double v1) { return v0 + (v1 - v0) * (u - u0) / (u1 - u0); }

// Slides `from` towards `to` onto the line of one of the sides that it lies beyond and `to` does not.
template <class Point>
Point MoveToSide(Point from, Flags<Side> beyond, Point to, const IntRect& box) {
  using Coordinate = decltype(from.x);
  if (beyond.Has(Side::Top) || beyond.Has(Side::Bottom)) {
    const Coordinate y = beyond.Has(Side::Top) ? box.top : box.bottom;
    return {Intercept(y, from.y, from.x, to.y, to.x), y};
  }
  const Coordinate x = beyond.Has(Side::Left) ? box.left : box.right;
  return {x, Intercept(x, from.x, from.y, to.x, to.y)};
}

// Cohen-Sutherland, except that a segment which misses the box ends up on the side that it passes last.
template <class Point>
void ClipSegmentToBox(Point& start, Point& end, const IntRect& box) {
  for (;;) {
    const Flags<Side> start_sides = Outcode(start, box);
    const Flags<Side> end_sides = Outcode(end, box);
    if (start_sides.HasAny(end_sides) || (start_sides | end_sides).empty()) break;
    if (!start_sides.empty()) {
      start = MoveToSide(start, start_sides, end, box);
    } else {
      end = MoveToSide(end, end_sides, start, box);
    }
  }
  start = ClampToBox(start, box);
  end = ClampToBox(end, box);
}

template <class Point>
size_t ClipOutlineToBox(std::vector<Point>& out, std::span<const Point> points, OutlineClosure closure,
                        const IntRect& box) {
  if (points.size() < 2) return 0;

  const size_t first = out.size();
  const auto append = [&](Point point) {
    if (out.size() == first || out.back() != point) out.push_back(point);
  };
  const auto is_inside = [&](Point start, Point end) { return Contains(box, start) && Contains(box, end); };
  const auto append_segment = [&](Point start, Point end) {
    if (!is_inside(start, end)) {
      // Without the corner, the way from the exit to the next entry would cut across the box.
      if (IsBeyondCorner(start, box)) append(ClampToBox(start, box));
      ClipSegmentToBox(start, end, box);
    }
    append(start);
    append(end);
  };

  for (size_t i = 1; i < points.size(); ++i) append_segment(points[i - 1], points[i]);
  if (closure != OutlineClosure::Open && !is_inside(points.back(), points.front())) {
    append_segment(points.back(), points.front());
  }
  if (closure == OutlineClosure::Closed) append(out[first]);
  return out.size() - first;
}

}  // namespace

size_t ClipPolygonToSafeBox(PointBuffer& out, PointSpan points, OutlineClosure closure) {
  return ClipPolygonToBox(out, points, closure, kSafeBox);
}

size_t ClipPolygonToBox(PointBuffer& out, PointSpan points, OutlineClosure closure, const IntRect& box) {
  return ClipOutlineToBox(out, points, closure, box);
}

size_t ClipFarOutlineToBox(PointBuffer& out, std::span<const DoublePoint> points, OutlineClosure closure,
                           const IntRect& box) {
  std::vector<DoublePoint> cut;
  ClipOutlineToBox(cut, points, closure, box);
  // Within the box, every point rounds to one that lies in it.
  const size_t first = out.size();
  for (const DoublePoint point : cut) {
    const IntPoint rounded{RoundToInt32(point.x), RoundToInt32(point.y)};
    if (out.size() == first || out.back() != rounded) out.push_back(rounded);
  }
  return out.size() - first;
}

}  // namespace vrt
