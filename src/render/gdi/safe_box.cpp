#include "render/gdi/safe_box.h"

#include <algorithm>
#include <cmath>

#include "base/flags.h"

namespace vrt {
namespace {

enum class Side : uint8_t { Left = 1, Right = 2, Top = 4, Bottom = 8 };

// The sides of the box that the point lies beyond.
Flags<Side> SafeBoxOutcode(IntPoint point) {
  Flags<Side> sides;
  sides.Set(Side::Left, point.x < kSafeBox.left);
  sides.Set(Side::Right, point.x > kSafeBox.right);
  sides.Set(Side::Top, point.y < kSafeBox.top);
  sides.Set(Side::Bottom, point.y > kSafeBox.bottom);
  return sides;
}

IntPoint ClampToBox(IntPoint point) {
  return {std::clamp(point.x, kSafeBox.left, kSafeBox.right), std::clamp(point.y, kSafeBox.top, kSafeBox.bottom)};
}

bool IsBeyondCorner(IntPoint point) {
  const IntPoint clamped = ClampToBox(point);
  return clamped.x != point.x && clamped.y != point.y;
}

// The v at which the line from (u0, v0) to (u1, v1) reaches u, which lies between u0 and u1. Rounds like MulDivRound,
// but the differences may need 33 bits.
int32_t Intercept(double u, double u0, double v0, double u1, double v1) {
  return static_cast<int32_t>(v0 + std::floor((v1 - v0) * (u - u0) / (u1 - u0) + 0.5));
}

// Slides `from` towards `to` onto the line of one of the sides that it lies beyond and `to` does not.
IntPoint MoveToSide(IntPoint from, Flags<Side> beyond, IntPoint to) {
  if (beyond.Has(Side::Top) || beyond.Has(Side::Bottom)) {
    const int32_t y = beyond.Has(Side::Top) ? kSafeBox.top : kSafeBox.bottom;
    return {Intercept(y, from.y, from.x, to.y, to.x), y};
  }
  const int32_t x = beyond.Has(Side::Left) ? kSafeBox.left : kSafeBox.right;
  return {x, Intercept(x, from.x, from.y, to.x, to.y)};
}

// Cohen-Sutherland, except that a segment which misses the box ends up on the side that it passes last.
void ClipSegmentToSafeBox(IntPoint& start, IntPoint& end) {
  for (;;) {
    const Flags<Side> start_sides = SafeBoxOutcode(start);
    const Flags<Side> end_sides = SafeBoxOutcode(end);
    if (start_sides.HasAny(end_sides) || (start_sides | end_sides).empty()) break;
    if (!start_sides.empty()) {
      start = MoveToSide(start, start_sides, end);
    } else {
      end = MoveToSide(end, end_sides, start);
    }
  }
  start = ClampToBox(start);
  end = ClampToBox(end);
}

}  // namespace

size_t ClipPolygonToSafeBox(PointBuffer& out, PointSpan points, OutlineClosure closure) {
  if (points.size() < 2) return 0;

  const size_t first = out.size();
  const auto append = [&](IntPoint point) {
    if (out.size() == first || out.back() != point) out.push_back(point);
  };
  const auto is_inside = [](IntPoint start, IntPoint end) {
    return kSafeBox.Contains(start) && kSafeBox.Contains(end);
  };
  const auto append_segment = [&](IntPoint start, IntPoint end) {
    if (!is_inside(start, end)) {
      // Without the corner, the way from the exit to the next entry would cut across the box.
      if (IsBeyondCorner(start)) append(ClampToBox(start));
      ClipSegmentToSafeBox(start, end);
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
