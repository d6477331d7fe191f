// The pixels that an edge covers in one scan row.
#pragma once

#include <cstdint>

#include "geometry/point.h"

namespace vrt {

// Both ends included.
struct EdgeRowSpan {
  int32_t x1 = 0;
  int32_t x2 = 0;

  friend constexpr bool operator==(EdgeRowSpan, EdgeRowSpan) = default;
};

// A horizontal edge covers its whole length, and a steep one the pixel nearest to where it crosses the row. A shallow
// edge covers its share of the pixels between its ends or, with `crossing_only`, again only that nearest pixel.
EdgeRowSpan GetEdgeRowSpan(IntPoint from, IntPoint to, int32_t row, bool crossing_only);

}  // namespace vrt
