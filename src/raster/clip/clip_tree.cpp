/*
 * Keeps the clip as a flat list of nodes, in which a leaf names a set of polygons and the others
 * combine earlier nodes. Evaluating a line works through the nodes that the clip depends on, and
 * each leaves its runs for later ones to read. Choosing another clip drops that selection, and the
 * next evaluation makes it anew.
 */
#include "raster/clip/clip_tree.h"

#include <algorithm>
#include <utility>

namespace vrt {
namespace {

IntRect CombineBounds(const IntRect& first, const IntRect& second, RegionSetOp op) {
  if (op == RegionSetOp::And) return IntersectIntRect(first, second);
  return op == RegionSetOp::Diff ? first : UnionIntRect(first, second);
}

// Not resize(), which needs a default constructor that ClipSet lacks.
template <typename T>
void CutBack(std::vector<T>& items, size_t size) {
  while (items.size() > size) items.pop_back();
}

}  // namespace

ClipNodeIndex ClipTree::AddClipPolygons(std::span<const Polyline> polygons, FillRule rule,
                                        const std::optional<IntRect>& bounds) {
  std::optional<StoredOutline> outline = StoredOutline::StorePolygonSet(polygons, rule);
  if (!outline || nodes_.size() == kMaxClipNodes) return kNoClipNode;
  const IntRect box = bounds.value_or(outline->bounds());
  sets_.emplace_back(std::move(*outline));
  return Append(std::nullopt, sets_.size() - 1, 0, box);
}

ClipNodeIndex ClipTree::CombineClipNodes(ClipNodeIndex first, ClipNodeIndex second, RegionSetOp op) {
  if (!IsNode(first) || nodes_.size() == kMaxClipNodes) return kNoClipNode;
  const auto left = static_cast<size_t>(first);
  const ClipNode& node = nodes_[left];
  // A copy repeats the expression, so a copied leaf shares its set; `second` is not looked at.
  if (op == RegionSetOp::Copy) return Append(node.op, node.left, node.right, node.bounds);
  if (!IsNode(second)) return kNoClipNode;
  const auto right = static_cast<size_t>(second);
  return Append(op, left, right, CombineBounds(node.bounds, nodes_[right].bounds, op));
}

ClipNodeIndex ClipTree::SetCurrent(ClipNodeIndex node) {
  selected_.clear();
  return std::exchange(current_, IsNode(node) ? node : kNoClipNode);
}

void ClipTree::Release(const ClipMark& mark) {
  CutBack(nodes_, mark.nodes);
  CutBack(sets_, mark.sets);
  SetCurrent(mark.current);
}

RunSpan ClipTree::EvaluateClipAt(Orientation orientation, int32_t line, PixelRun range) {
  if (selected_.empty()) SelectNodes();
  for (const size_t index : selected_) EvaluateClipNode(nodes_[index], orientation, line, range);
  return nodes_[selected_.back()].value;
}

ClipNodeIndex ClipTree::Append(std::optional<RegionSetOp> op, size_t left, size_t right, IntRect bounds) {
  nodes_.push_back({op, left, right, bounds, {}, {}});
  return static_cast<ClipNodeIndex>(nodes_.size() - 1);
}

// Operands have lower numbers, so one downward pass finds them all and takes a shared one once. If
// node 2 combines leaves 0 and 1 and is current, the pass picks 2, 1, 0.
void ClipTree::SelectNodes() {
  std::vector<bool> needed(static_cast<size_t>(current_) + 1);
  needed.back() = true;
  selected_.reserve(needed.size());
  for (size_t index = needed.size(); index-- > 0;) {
    if (!needed[index]) continue;
    selected_.push_back(index);
    if (const ClipNode& node = nodes_[index]; node.op) needed[node.left] = needed[node.right] = true;
  }
  std::ranges::reverse(selected_);
}

void ClipTree::EvaluateClipNode(ClipNode& node, Orientation orientation, int32_t line, PixelRun range) {
  if (node.op) {
    CombineRuns(nodes_[node.left].value, nodes_[node.right].value, *node.op, node.storage);
    node.value = node.storage;
  } else {
    // Leaving out runs beyond `range` can only falsify the result out there. For Diff over 10 to
    // 20, with 0 to 30 as the first set and 25 to 40 as the second, the second is left out and 0
    // to 30 remains, which is right up to 20.
    node.value = RunsMeeting(sets_[node.left].GetRuns(orientation, line), range);
  }
}

}  // namespace vrt
