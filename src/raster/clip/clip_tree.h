// The clip of a raster sink: a boolean expression over sets of polygons.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "raster/clip/clip_node.h"
#include "raster/clip/clip_set.h"

namespace vrt {

// Of live nodes; a nested clip takes two.
inline constexpr size_t kMaxClipNodes = 10'896;

class ClipTree {
 public:
  // Each answers a new node, or kNoClipNode when the tree is full, the outline too large or an operand unknown.
  ClipNodeIndex AddClipPolygons(std::span<const Polyline> polygons, FillRule rule,
                                const std::optional<IntRect>& bounds = std::nullopt);
  ClipNodeIndex CombineClipNodes(ClipNodeIndex first, ClipNodeIndex second, RegionSetOp op);

  // Makes `node` the clip and answers the previous one. Without a clip everything is inside.
  ClipNodeIndex SetCurrent(ClipNodeIndex node);
  bool HasClip() const { return current_ != kNoClipNode; }

  ClipMark Mark() const { return {nodes_.size(), sets_.size(), current_}; }
  // Frees all that was added since, and makes the clip of that time current again.
  void Release(const ClipMark& mark);

  // These two need a clip. Nothing outside its bounds is inside it.
  const IntRect& bounds() const { return nodes_[static_cast<size_t>(current_)].bounds; }
  // The pixels of a line that the clip lets through; right only within `range`. Valid until the next call.
  RunSpan EvaluateClipAt(Orientation orientation, int32_t line, PixelRun range);
  // How many nodes EvaluateClipAt works through.
  size_t evaluated_nodes() const { return selected_.size(); }

 private:
  // Operands always precede the node that combines them.
  struct ClipNode {
    std::optional<RegionSetOp> op;  // none for a leaf
    size_t left = 0;                // of a leaf: the number of its set
    size_t right = 0;
    IntRect bounds;
    RunSpan value;  // on the line evaluated last
    RunList storage;
  };

  bool IsNode(ClipNodeIndex index) const { return index >= 0 && static_cast<size_t>(index) < nodes_.size(); }
  ClipNodeIndex Append(std::optional<RegionSetOp> op, size_t left, size_t right, IntRect bounds);
  void SelectNodes();
  void EvaluateClipNode(ClipNode& node, Orientation orientation, int32_t line, PixelRun range);

  std::vector<ClipSet> sets_;
  std::vector<ClipNode> nodes_;
  ClipNodeIndex current_ = kNoClipNode;
  // The nodes that the clip depends on, operands first, so that no depth of nesting needs recursion. Made on first use.
  std::vector<size_t> selected_;
};

}  // namespace vrt
