#include "render/shapes/transform_stack.h"

#include <algorithm>
#include <utility>

namespace vrt {

TransformEntry ComposeTransformEntries(const TransformEntry& first, const TransformEntry& second) {
  TransformEntry composed = first;
  ConcatTransformEntry(composed, second);
  return composed;
}

void ConcatTransformEntry(TransformEntry& entry, const TransformEntry& next) {
  // Copied first, as `next` may be `entry` itself.
  const WarpArray next_warps = next.HasWarps() ? next.warps : WarpArray();

  if (!IsIdentityTransform(next.transform)) {
    // A matrix that is to act after the warps goes into the control points of the last one.
    const auto last_warp = std::find_if(entry.warps.rbegin(), entry.warps.rend(),
                                        [](const WarpRecord& record) { return !record.points.empty(); });
    if (last_warp != entry.warps.rend()) {
      TransformWarpControlPoints(*last_warp, next.transform);
    } else {
      ConcatTransform(entry.transform, next.transform);
    }
  }
  entry.warps.insert(entry.warps.end(), next_warps.begin(), next_warps.end());
}

void TransformStack::PushTransformEntry(TransformEntry entry) {
  if (entries_.emplace_back(std::move(entry)).HasWarps()) ++warped_count_;
}

bool TransformStack::PopTransformEntry() {
  if (entries_.empty()) return false;
  if (entries_.back().HasWarps()) --warped_count_;
  entries_.pop_back();
  return true;
}

// Most entries are those of groups, which keep their parts where they are. A product with the identity matrix is the
// same product, but for the signs of its zeros.
Transform CompositeTransformStack(const TransformStack& stack) {
  Transform product;
  const auto entries = stack.entries();
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (!IsIdentityTransform(entry->transform)) ConcatTransform(product, entry->transform);
  }
  return product;
}

void ApplyTransformStackToPoints(const TransformStack& stack, std::span<IntPoint> points) {
  const auto entries = stack.entries();
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    TransformPoints(entry->transform, points);
    WarpPoints(entry->warps, points);
  }
}

}  // namespace vrt
