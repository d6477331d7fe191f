// Points, rectangles and the direction of lines, as the text engine holds them.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry/point.h"

namespace vrt {

using TlPoint = IntPoint;

struct TlRect {
  int64_t right() const { return int64_t{x} + width; }
  int64_t bottom() const { return int64_t{y} + height; }
  bool operator==(const TlRect&) const = default;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Lines are always composed horizontally, in "line coordinates"; vertical ones are then turned into the frame.
struct TlTextDirection {
  bool vertical() const { return first == 2 && second == 3; }
  bool operator==(const TlTextDirection&) const = default;

  uint16_t first = 3;
  uint16_t second = 1;
};
inline constexpr TlTextDirection kTlHorizontal{3, 1};
inline constexpr TlTextDirection kTlVertical{2, 3};

// Each field is clamped to 32 bits.
TlRect TlRectFromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom);

// Edges count as inside, and rectangles that touch intersect.
bool TlPointInRect(TlPoint point, const TlRect& rect);
std::optional<TlRect> TlIntersectRects(const TlRect& a, const TlRect& b);
// A rectangle without width or height adds nothing.
TlRect TlUnionRects(const TlRect& a, const TlRect& b);
// The same, counting every rectangle.
TlRect TlEnclosingRect(const TlRect& a, const TlRect& b);
// Moves a rectangle of the frame in the direction in which lines follow one another.
TlRect TlShiftRect(TlRect rect, int32_t shift, TlTextDirection direction);

TlPoint TlFrameToLinePoint(TlPoint point, TlTextDirection direction, int32_t frame_width);
TlPoint TlLineToFramePoint(TlPoint point, TlTextDirection direction, int32_t frame_width);
// From line coordinates into the frame's.
TlRect TlRotateRect(const TlRect& rect, TlTextDirection direction, int32_t frame_width);

}  // namespace vrt
