// Grows the spans of consecutive rows into rectangles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "geometry/rect.h"

namespace vrt {

class CSpanCoalescer {
 public:
  virtual ~CSpanCoalescer() = default;

  // Spans must arrive with rows ascending, and from left to right in a row. False when EmitRect answered so.
  bool CoalesceSpan(int32_t x1, int32_t x2, int32_t row);
  // Due after the last span. Nothing is pending afterwards, even when EmitRect stopped it half-way.
  bool FlushSpanRects();

 protected:
  // All four sides are covered. False stops the producer.
  virtual bool EmitRect(const IntRect& rect) = 0;

 private:
  static constexpr size_t kMaxPending = 10;

  bool EmitAndRemove(size_t index);

  std::array<IntRect, kMaxPending> pending_;  // from left to right
  size_t count_ = 0;
};

}  // namespace vrt
