// Lets GoogleTest show points and rectangles as coordinates.
#pragma once

#include <ostream>

#include "geometry/rect.h"

namespace vrt {

inline void PrintTo(IntPoint point, std::ostream* out) { *out << '(' << point.x << ", " << point.y << ')'; }

inline void PrintTo(const IntRect& rect, std::ostream* out) {
  *out << '[' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ']';
}

}  // namespace vrt
