#include "render/gdi/safe_box.h"

#include <algorithm>
#include <cmath>

#include "base/flags.h"

namespace vrt {
namespace {

enum class Side : uint8_t { Left = 1, Right = 2, Top = 4, Bottom = 8 };

// The sides of the box that the point lies beyond.
Flags<Side> Outcode(IntPoint point, const IntRect& box) {
  Flags<Side> sides;
  sides.Set(Side::Left, point.x < box.left);
  sides.Set(Side::Right, point.x > box.right);
  sides.Set(Side::Top, point.y < box.top);
  sides.Set(Side::Bottom, point.y > box.bottom);
  return sides;
}

IntPoint ClampToBox(IntPoint point, const IntRect& box) {
  return {std::clamp(point.x, box.left, box.right), std::clamp(point.y, box.top, box.bottom)};
}

bool IsBeyondCorner(IntPoint point, const IntRect& box) {
  const IntPoint clamped = ClampToBox(point, box);
  return clamped.x != point.x && clamped.y != point.y;
}

// The v at which the line from (u0, v0) to (u1, v1) reaches u, which lies between u0 and u1. Rounds like MulDivRound,
// but the differences may need 33 bits.
int32_t Intercept(double u, double u0, double v0, double u1, double v1) {
  return static_cast<int32_t>(v0 + std::floor((v1 - v0) * (u - u0) / (u1 - u0) + 0.5));
}

// Slides `from` towards `to` onto the line of one of the sides that it lies beyond and `to` does not.
IntPoint MoveToSide(IntPoint from, Flags<Side> beyond, IntPoint to, const IntRect& box) {
  if (beyond.Has(Side::Top) || beyond.Has(Side::Bottom)) {
    const int32_t y = beyond.Has(Side::Top) ? box.top : box.bottom;
    return {Intercept(y, from.y, from.x, to.y, to.x), y};
  }
  const int32_t x = beyond.Has(Side::Left) ? box.left : box.right;
  return {x, Intercept(x, from.x, from.y, to.x, to.y)};
}

// Cohen-Sutherland, except that a segment which misses the box ends up on the side that it passes last.
void ClipSegmentToBox(IntPoint& start, IntPoint& end, const IntRect& box) {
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

}  // namespace

size_t ClipPolygonToSafeBox(PointBuffer& out, PointSpan points, OutlineClosure closure) {
  return ClipPolygonToBox(out, points, closure, kSafeBox);
}

size_t ClipPolygonToBox(PointBuffer& out, PointSpan points, OutlineClosure closure, const IntRect& box) {
  if (points.size() < 2) return 0;

  const size_t first = out.size();
  const auto append = [&](IntPoint point) {
    if (out.size() == first || out.back() != point) out.push_back(point);
  };
  const auto is_inside = [&](IntPoint start, IntPoint end) { return box.Contains(start) && box.Contains(end); };
  const auto append_segment = [&](IntPoint start, IntPoint end) {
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

}  // namespace vrt
