/*
 * Combines, measures and resizes rectangles whose sides belong to them. Intersection and union
 * share two templates that pick sides by minimum and maximum, for integers and doubles alike.
 * Sizes and inflated sides are computed in 64 bits and then clamped, so extreme coordinates do not
 * wrap.
 */
#include "geometry/rect.h"

#include <algorithm>

#include "base/checked.h"

namespace vrt {
namespace {

constexpr uint32_t kHorizontalAnchorMask = 0xF0;
constexpr uint32_t kVerticalAnchorMask = 0x0F;

template <typename Rect>
Rect Innermost(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

template <typename Rect>
Rect Outermost(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

// Without an overlap the inner sides would cross: 0 to 10 and 20 to 30 would give left 20 and
// right 10. The fixed empty rectangle is returned instead, which a later union ignores.
IntRect IntersectIntRect(const IntRect& a, const IntRect& b) { return a.Overlaps(b) ? Innermost(a, b) : kEmptyIntRect; }

DoubleRect IntersectDoubleRect(const DoubleRect& a, const DoubleRect& b) {
  return a.Overlaps(b) ? Innermost(a, b) : kEmptyDoubleRect;
}

IntRect UnionIntRect(const IntRect& a, const IntRect& b) { return Outermost(a, b); }

DoubleRect UnionDoubleRect(const DoubleRect& a, const DoubleRect& b) { return Outermost(a, b); }

// Crossed sides are not raised to 0: left 5 and right 3 give a width of -1.
IntSize PixelSizeOf(const IntRect& rect) {
  return {SaturateToInt32(int64_t{rect.right} - rect.left + 1), SaturateToInt32(int64_t{rect.bottom} - rect.top + 1)};
}

// Negative amounts can make the sides cross: 0 to 10 with a `dx` of -6 becomes 6 to 4.
IntRect InflateIntRect(const IntRect& rect, int32_t dx, int32_t dy) {
  return {SaturateToInt32(int64_t{rect.left} - dx), SaturateToInt32(int64_t{rect.top} - dy),
          SaturateToInt32(int64_t{rect.right} + dx), SaturateToInt32(int64_t{rect.bottom} + dy)};
}

IntPoint GetRectAnchor(const IntRect& rect, uint32_t alignment) {
  const uint32_t horizontal = alignment & kHorizontalAnchorMask;
  const uint32_t vertical = alignment & kVerticalAnchorMask;
  // The centre stays wherever a nibble matches no side: 0x21 gives the right side at middle
  // height.
  IntPoint anchor = rect.Centre();
  if (horizontal == kAnchorLeft) anchor.x = rect.left;
  if (horizontal == kAnchorRight) anchor.x = rect.right;
  if (vertical == kAnchorTop) anchor.y = rect.top;
  if (vertical == kAnchorBottom) anchor.y = rect.bottom;
  return anchor;
}

}  // namespace vrt
