// What the two writers of the drawing model store alike.
#pragma once

#include "support/drawing_model.h"

namespace vrt::test {

inline constexpr uint16_t kNameProperty = 5;
inline constexpr uint16_t kDrawingKindProperty = 113;
// The flag byte of a wide pen with round caps and joins.
inline constexpr uint8_t kRoundNib = 0;

inline Bytes Field(POINT point) { return Bytes().I32(point.x, point.y); }
inline Bytes Field(const RECT& rect) { return Bytes().I32(rect.left, rect.top, rect.right, rect.bottom); }
inline Bytes Channels(COLORREF colour) { return Bytes().U8(colour, colour >> 8, colour >> 16); }

inline Bytes Field(const std::vector<POINT>& points) {
  Bytes out;
  for (const POINT& point : points) out.I32(point.x, point.y);
  return out;
}

// A byte that says which elements are not the identity's, then those.
inline Bytes Field(const std::array<double, 6>& matrix) {
  Bytes elements;
  int stored = 0;
  for (int i = 0; i < 6; ++i) {
    if (matrix[i] == (i == 0 || i == 3 ? 1 : 0)) continue;
    stored |= 1 << i;
    elements.F64(matrix[i]);
  }
  return Bytes().U8(stored).Append(elements);
}

inline Bytes PaperOf(const ModelPage& page) {
  return Bytes().I32(page.size.cx, page.size.cy).I32(0, 0, page.size.cx, page.size.cy);
}

inline int FlagsOf(const ModelProperties& properties) { return properties.visible ? 2 : 0; }
inline int RuleOf(const ModelFill& fill) { return fill.winding ? WINDING : ALTERNATE; }

inline ModelProperties DrawingProperties(bool is_background) {
  return {.numbers = {{kDrawingKindProperty, is_background ? 3 : 1}}};
}

}  // namespace vrt::test
