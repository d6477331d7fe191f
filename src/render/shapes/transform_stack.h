// The transforms and warps that groups and symbols push while they draw.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geometry/transform.h"
#include "geometry/warp.h"

namespace vrt {

// A matrix, then envelope warps. Most entries have no warps, and then allocate nothing.
struct TransformEntry {
  bool HasWarps() const { return !warps.empty() && !IsWarpArrayEmpty(warps); }

  Transform transform{};
  WarpArray warps{};
};

// The entry that applies `first`, then `second`.
[[nodiscard]] TransformEntry ComposeTransformEntries(const TransformEntry& first, const TransformEntry& second);
// Makes `entry` apply `next` after what it did before.
void ConcatTransformEntry(TransformEntry& entry, const TransformEntry& next);

// The entry pushed last applies first; the empty stack is the identity.
class TransformStack {
 public:
  void PushTransformEntry(TransformEntry entry);
  // False on an empty stack.
  bool PopTransformEntry();

  // In the order of pushing.
  std::span<const TransformEntry> entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool HasWarps() const { return warped_count_ != 0; }

 private:
  std::vector<TransformEntry> entries_;
  size_t warped_count_ = 0;
};

// The product of the matrices; warps are left out.
Transform CompositeTransformStack(const TransformStack& stack);
// Entry by entry, warps included, rounding after each.
void ApplyTransformStackToPoints(const TransformStack& stack, std::span<IntPoint> points);

}  // namespace vrt
