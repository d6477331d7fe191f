// Rectangles that include all four of their sides.
#pragma once

#include <cfloat>
#include <cstdint>

#include "geometry/point.h"

namespace vrt {

struct IntRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  // Distances between the sides (one less than the pixels covered); they wrap around at 32 bits.
  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  constexpr IntPoint TopLeft() const { return {left, top}; }
  constexpr IntPoint BottomRight() const { return {right, bottom}; }
  // Halves truncate toward zero.
  constexpr IntPoint Centre() const {
    return {static_cast<int32_t>((int64_t{left} + right) / 2), static_cast<int32_t>((int64_t{top} + bottom) / 2)};
  }

  constexpr bool IsEmpty() const { return right < left || bottom < top; }
  constexpr bool Contains(IntPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  constexpr bool Contains(const IntRect& other) const {
    return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
  }
  // Rectangles that only touch overlap in one row or column.
  constexpr bool Overlaps(const IntRect& other) const {
    return other.right >= left && right >= other.left && top <= other.bottom && other.top <= bottom;
  }

  // With the sides exchanged where needed, so that left <= right and top <= bottom.
  constexpr IntRect Normalized() const {
    return {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
            top < bottom ? bottom : top};
  }
  constexpr IntRect Translated(IntPoint by) const { return {left + by.x, top + by.y, right + by.x, bottom + by.y}; }

  // Grows the rectangle to hold the point.
  constexpr void Extend(IntPoint p) {
    if (p.x < left) left = p.x;
    if (p.x > right) right = p.x;
    if (p.y < top) top = p.y;
    if (p.y > bottom) bottom = p.y;
  }

  friend constexpr bool operator==(const IntRect&, const IntRect&) = default;
};

struct DoubleRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  constexpr double Width() const { return right - left; }
  constexpr double Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return !(right >= left && bottom >= top); }
  constexpr bool Overlaps(const DoubleRect& other) const {
    return other.right >= left && right >= other.left && top <= other.bottom && other.top <= bottom;
  }

  friend constexpr bool operator==(const DoubleRect&, const DoubleRect&) = default;
};

// The neutral elements of union, from which bounds are accumulated.
inline constexpr IntRect kEmptyIntRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
inline constexpr DoubleRect kEmptyDoubleRect{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};

// The same pixels, for a device that leaves out the right and bottom sides. Sides at INT32_MAX stay there.
constexpr IntRect WithoutFarSides(const IntRect& rect) {
  const auto past = [](int32_t side) { return side == INT32_MAX ? side : side + 1; };
  return {rect.left, rect.top, past(rect.right), past(rect.bottom)};
}

constexpr DoubleRect ToDoubleRect(const IntRect& rect) {
  return {static_cast<double>(rect.left), static_cast<double>(rect.top), static_cast<double>(rect.right),
          static_cast<double>(rect.bottom)};
}

// The common part; the empty rectangle when `a` and `b` do not overlap.
[[nodiscard]] IntRect IntersectIntRect(const IntRect& a, const IntRect& b);
[[nodiscard]] DoubleRect IntersectDoubleRect(const DoubleRect& a, const DoubleRect& b);

// The outermost sides of the two.
[[nodiscard]] IntRect UnionIntRect(const IntRect& a, const IntRect& b);
[[nodiscard]] DoubleRect UnionDoubleRect(const DoubleRect& a, const DoubleRect& b);

// The columns and rows that the rectangle covers, stopping at the ends of the 32-bit range.
[[nodiscard]] IntSize PixelSizeOf(const IntRect& rect);

// Moves every side outward (inward for negative amounts), stopping at the ends of the 32-bit range.
[[nodiscard]] IntRect InflateIntRect(const IntRect& rect, int32_t dx, int32_t dy);

// A stored alignment code is one horizontal value combined with one vertical one. Any other nibble means the middle.
inline constexpr uint32_t kAnchorLeft = 0x00;
inline constexpr uint32_t kAnchorCentre = 0x10;
inline constexpr uint32_t kAnchorRight = 0x20;
inline constexpr uint32_t kAnchorTop = 0x00;
inline constexpr uint32_t kAnchorMiddle = 0x01;
inline constexpr uint32_t kAnchorBottom = 0x02;

// The point of the rectangle that an alignment code names.
IntPoint GetRectAnchor(const IntRect& rect, uint32_t alignment);

}  // namespace vrt
