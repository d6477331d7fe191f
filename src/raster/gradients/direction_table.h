// The direction of a pixel from a centre, looked up instead of computed.
#pragma once

#include <cstdint>
#include <span>

namespace vrt {

inline constexpr int32_t kDirectionsPerTurn = 510;

// Yields the directions of a row's pixels from left to right: 0 along +x, rising toward +y, up to kDirectionsPerTurn.
// Offsets beyond the table are halved until they fit, so that far pixels share their direction with a neighbour.
class DirectionWalker {
 public:
  // The offsets from the centre of the row's first and last pixel.
  DirectionWalker(int64_t first_x, int64_t last_x, int64_t y);

  // Due no more often than the row has pixels.
  int32_t Next();

  // The pixels of a table row, up to `last_x`, that share a direction.
  struct Run {
    uint16_t direction;
    uint16_t last_x;
  };

 private:
  std::span<const Run> runs_;
  size_t run_ = 0;
  int64_t first_x_;
  int64_t pixel_ = 0;
  int shift_ = 0;
  bool above_;
};

}  // namespace vrt
