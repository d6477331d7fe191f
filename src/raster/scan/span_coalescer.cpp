/*
 * Stacks equal spans of successive rows into rectangles. The pending ones are kept disjoint and
 * sorted from left to right. Spans 2 to 8 on rows 5 and 6 grow one rectangle, and a span 2 to 9 on
 * row 7 sends it out and starts another.
 */
#include "raster/scan/span_coalescer.h"

#include <algorithm>
#include <span>
#include <utility>

namespace vrt {

bool CSpanCoalescer::CoalesceSpan(int32_t x1, int32_t x2, int32_t row) {
  // A rectangle to the left that this row has not extended can grow no more.
  size_t at = 0;
  while (at < count_ && pending_[at].right < x1) {
    if (pending_[at].bottom == row) {
      ++at;
    } else if (!EmitAndRemove(at)) {
      return false;
    }
  }

  if (at < count_) {
    IntRect& above = pending_[at];
    if (above.left == x1 && above.right == x2 && int64_t{above.bottom} + 1 == row) {
      above.bottom = row;
      return true;
    }
  }

  // Whatever shares a column with the new span must go first, or the pending rectangles would
  // overlap.
  while (at < count_ && pending_[at].left <= x2) {
    if (!EmitAndRemove(at)) return false;
  }
  if (count_ == kMaxPending && !EmitAndRemove(count_ - 1)) return false;

  at = std::min(at, count_);
  std::shift_right(pending_.begin() + at, pending_.begin() + ++count_, 1);
  pending_[at] = {x1, row, x2, row};
  return true;
}

bool CSpanCoalescer::FlushSpanRects() {
  // The count is cleared first, so nothing stays pending even if EmitRect stops the flush.
  const auto pending = std::span(pending_).first(std::exchange(count_, 0));
  return std::ranges::all_of(pending, [this](const IntRect& rect) { return EmitRect(rect); });
}

bool CSpanCoalescer::EmitAndRemove(size_t index) {
  const IntRect rect = pending_[index];
  std::shift_left(pending_.begin() + index, pending_.begin() + count_--, 1);
  return EmitRect(rect);
}

}  // namespace vrt
