// The dash patterns of wide pens, and a position within one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "raster/stroke/stroke_style.h"

namespace vrt {

// Lengths are in path units.
class DashCursor {
 public:
  static bool HasPattern(uint32_t dash_index);

  // At the start of the first dash. The index must have a pattern.
  DashCursor(uint32_t dash_index, StrokeCap cap, int32_t half_pen);

  bool pen_down() const { return pen_down_; }
  // What remains of the current dash or gap. A round dot has no length.
  int64_t run_left() const { return run_left_; }
  // The length after which the pattern repeats; never 0.
  int64_t period() const { return period_; }

  void Consume(int64_t length) { run_left_ -= length; }
  // Moves on to the next dash or gap.
  void AdvanceDash();
  // Puts the pen down for good.
  void BecomeSolid();

 private:
  std::string_view pattern_;
  StrokeCap cap_;
  int64_t half_pen_;
  size_t next_unit_ = 0;
  bool pen_down_ = false;
  int64_t run_left_ = 0;
  int64_t period_ = 0;
};

}  // namespace vrt
