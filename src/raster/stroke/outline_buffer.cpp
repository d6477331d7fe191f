/*
 * Fills one array from both ends, the right side upward and the left side downward, so that a
 * flush can hand on a closed polygon without reordering. When the array is full, the next point
 * flushes it first, and the newest point of each side stays behind to start the next piece.
 */
#include "raster/stroke/outline_buffer.h"

#include <algorithm>

#include "geometry/point_merge.h"

namespace vrt {

bool COutlineBuffer::AddOutlinePoint(OutlineSide side, IntPoint point) {
  if (right_count_ + left_count_ >= kCapacity && !FlushOutline()) return false;
  if (side == OutlineSide::Right) {
    right_count_ = AppendPointMerged(points_, right_count_, point);
  } else {
    left_count_ = PrependPointMerged(points_, left_count_, point);
  }
  return true;
}

bool COutlineBuffer::FinishOutline(bool close) {
  bool ok = true;
  if (const std::optional<Seam> start = FirstSeam(); close && start) {
    // The two closing points need room, so 510 or more points are flushed first.
    if (right_count_ + left_count_ >= kCapacity - 2) ok = FlushOutline();
    points_[right_count_++] = start->right;
    points_[right_count_++] = start->left;
  }
  ok = ok && FlushOutline();
  DiscardOutline();
  return ok;
}

void COutlineBuffer::DiscardOutline() {
  right_count_ = 0;
  left_count_ = 0;
  emitted_start_.reset();
}

std::optional<COutlineBuffer::Seam> COutlineBuffer::FirstSeam() const {
  if (emitted_start_) return emitted_start_;
  if (right_count_ == 0 || left_count_ == 0) return std::nullopt;
  return Seam{points_.front(), points_.back()};
}

bool COutlineBuffer::FlushOutline() {
  const size_t count = right_count_ + left_count_;
  if (count == 0) return true;
  // Must be noted before the ends of the array are overwritten below; once set, it outlasts later
  // flushes.
  emitted_start_ = FirstSeam();
  // Closes the gap between the two sides; a full array has none.
  if (count < kCapacity) std::copy(points_.end() - left_count_, points_.end(), points_.begin() + right_count_);
  const bool go_on = EmitOutline(PointSpan(points_).first(count));

  // The next piece starts from the newest point of each side.
  if (left_count_ > 0) points_.back() = points_[right_count_];
  if (right_count_ > 0) points_.front() = points_[right_count_ - 1];
  left_count_ = std::min<size_t>(left_count_, 1);
  right_count_ = std::min<size_t>(right_count_, 1);
  return go_on;
}

}  // namespace vrt
