/*
 * Serves a span of bytes piecemeal: each call copies what fits, cuts it off the captured span, and
 * returns 0 once nothing is left.
 */
#include "textengine/stream.h"

#include <algorithm>

namespace vrt {

TlStreamReader TlMemoryReader(std::span<const uint8_t> bytes) {
  return [bytes](std::span<uint8_t> target) mutable {
    const size_t count = std::min(target.size(), bytes.size());
    std::ranges::copy(bytes.first(count), target.begin());
    bytes = bytes.subspan(count);
    return count;
  };
}

}  // namespace vrt
