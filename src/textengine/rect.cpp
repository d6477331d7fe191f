/*
 * Combines and turns rectangles in 64-bit arithmetic, so that edges past the 32-bit range compare
 * correctly, and clamps when a result is stored. The point and rectangle conversions turn
 * coordinates for vertical text and leave horizontal text as it is.
 */
#include "textengine/rect.h"

#include <algorithm>

#include "base/checked.h"

namespace vrt {

TlRect TlRectFromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(right - left), SaturateToInt32(bottom - top)};
}

bool TlPointInRect(TlPoint point, const TlRect& rect) {
  return point.x >= rect.x && point.x <= rect.right() && point.y >= rect.y && point.y <= rect.bottom();
}

std::optional<TlRect> TlIntersectRects(const TlRect& a, const TlRect& b) {
  const int64_t left = std::max(a.x, b.x), right = std::min(a.right(), b.right());
  const int64_t top = std::max(a.y, b.y), bottom = std::min(a.bottom(), b.bottom());
  // Equal edges pass, so spans 0 to 10 and 10 to 20 meet in a rectangle at 10 with width 0.
  if (left > right || top > bottom) return std::nullopt;
  return TlRectFromEdges(left, top, right, bottom);
}

TlRect TlUnionRects(const TlRect& a, const TlRect& b) {
  if (a.width == 0 || a.height == 0) return b;
  if (b.width == 0 || b.height == 0) return a;
  return TlEnclosingRect(a, b);
}

TlRect TlEnclosingRect(const TlRect& a, const TlRect& b) {
  return TlRectFromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.right(), b.right()),
                         std::max(a.bottom(), b.bottom()));
}

TlRect TlShiftRect(TlRect rect, int32_t shift, TlTextDirection direction) {
  if (direction.vertical()) {
    // Vertical lines follow one another leftwards, so a positive shift lowers x.
    rect.x = SaturateToInt32(int64_t{rect.x} - shift);
  } else {
    rect.y = SaturateToInt32(int64_t{rect.y} + shift);
  }
  return rect;
}

TlPoint TlFrameToLinePoint(TlPoint point, TlTextDirection direction, int32_t frame_width) {
  return direction.vertical() ? TlPoint{point.y, SaturateToInt32(int64_t{frame_width} - point.x)} : point;
}

TlPoint TlLineToFramePoint(TlPoint point, TlTextDirection direction, int32_t frame_width) {
  return direction.vertical() ? TlPoint{SaturateToInt32(int64_t{frame_width} - point.y), point.x} : point;
}

TlRect TlRotateRect(const TlRect& rect, TlTextDirection direction, int32_t frame_width) {
  if (!direction.vertical()) return rect;
  // The line's bottom edge becomes the left edge in the frame. With a frame width of 100, {10, 20,
  // 30, 5} has its bottom at 25 and turns into {75, 10, 5, 30}.
  return {SaturateToInt32(frame_width - rect.bottom()), rect.x, rect.height, rect.width};
}

}  // namespace vrt
