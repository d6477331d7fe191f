// The 43 dash patterns of one-pixel pens, and a position within one that moves pixel by pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vrt {

class DashStepper {
 public:
  // An index outside 1..43 gives a solid line. A resolution of 0 counts as 96.
  DashStepper(int32_t dash_index, int32_t dots_per_inch);

  bool solid() const { return lengths_.empty(); }
  // Whether the next pixel belongs to a dash.
  bool drawing() const { return element_ % 2 == 0; }

  // Takes no longer for billions of pixels than for one turn of the pattern.
  void Advance(int64_t pixels);

 private:
  int64_t PixelsOf(size_t element) const;

  std::span<const uint8_t> lengths_;  // dash, gap, dash, ... in 1/96 inch
  int32_t dots_per_inch_;
  int64_t period_ = 0;
  size_t element_ = 0;
  int64_t pixels_left_ = 0;
};

}  // namespace vrt
