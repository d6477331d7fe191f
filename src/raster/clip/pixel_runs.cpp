/*
 * Combines two sets of pixels in one sweep over the positions where either changes. Between two
 * such positions neither does, so a single test settles the whole stretch.
 */
#include "raster/clip/pixel_runs.h"

#include <algorithm>

namespace vrt {
namespace {

// Steps through the positions at which a set begins or ceases to cover pixels.
class BoundaryCursor {
 public:
  static constexpr int32_t kEnd = INT32_MAX;

  explicit BoundaryCursor(RunSpan runs) : runs_(runs) {}

  bool inside() const { return inside_; }
  int32_t Next() const {
    if (runs_.empty()) return kEnd;
    return inside_ ? runs_.front().end + 1 : runs_.front().start;
  }
  void MoveTo(int32_t position) {
    // Both cursors are given every position; one that has no change there stays put.
    if (Next() != position) return;
    if (inside_) runs_ = runs_.subspan(1);
    inside_ = !inside_;
  }

 private:
  RunSpan runs_;
  bool inside_ = false;
};

bool Apply(RegionSetOp op, bool first, bool second) {
  switch (op) {
    case RegionSetOp::And: return first && second;
    case RegionSetOp::Or: return first || second;
    case RegionSetOp::Xor: return first != second;
    case RegionSetOp::Diff: return first && !second;
    case RegionSetOp::Copy: return first;
  }
  return false;
}

}  // namespace

void CombineRuns(RunSpan first, RunSpan second, RegionSetOp op, RunList& out) {
  out.clear();
  BoundaryCursor a(first);
  BoundaryCursor b(second);
  // For 0 to 9 Xor 5 to 14 the positions are 0, 5, 10 and 15, which gives 0 to 4 and 10 to 14.
  for (int32_t position = std::min(a.Next(), b.Next()); position != BoundaryCursor::kEnd;) {
    a.MoveTo(position);
    b.MoveTo(position);
    const int32_t next = std::min(a.Next(), b.Next());
    if (Apply(op, a.inside(), b.inside())) AppendRun(out, {position, next - 1});
    position = next;
  }
}

// Starts and ends both ascend, so two binary searches suffice. Of the runs 0 to 4, 8 to 12 and 20
// to 25, the range 10 to 20 meets the last two.
RunSpan RunsMeeting(RunSpan runs, PixelRun range) {
  const auto first = std::ranges::lower_bound(runs, range.start, {}, &PixelRun::end);
  return {first, std::ranges::upper_bound(first, runs.end(), range.end, {}, &PixelRun::start)};
}

}  // namespace vrt
