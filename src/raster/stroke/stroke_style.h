// The shape of a wide pen.
#pragma once

#include <cstdint>

#include "geometry/point.h"

namespace vrt {

// The values of both are stored in files; any other acts as Round.
enum class StrokeCap : uint8_t { Round = 0, Butt = 1, Square = 2 };
enum class StrokeJoin : uint8_t { Round = 0, Bevel = 1, Miter = 2 };

struct StrokeStyle {
  IntSize size;        // Of the pen's ellipse; without a height the pen is round.
  uint16_t angle = 0;  // By which the ellipse is turned, in tenths of a degree.
  StrokeCap cap = StrokeCap::Round;
  StrokeJoin join = StrokeJoin::Round;
  int16_t miter_angle = 0;  // The sharpest corner that gets a miter: 100..600 tenths, or 0 for 110.
  uint32_t dash_index = 0;  // 1..43; any other is solid.
};

}  // namespace vrt
