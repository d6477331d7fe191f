// How the users of a clip tree refer to its nodes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrt {

using ClipNodeIndex = int32_t;
inline constexpr ClipNodeIndex kNoClipNode = -1;

// A point in the life of a clip tree, to which it can be cut back.
struct ClipMark {
  size_t nodes = 0;
  size_t sets = 0;
  ClipNodeIndex current = kNoClipNode;
};

}  // namespace vrt
