// The objects read from record streams, while the indexes that they store have not yet become links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "textengine/types.h"

namespace vrt {

// An object whose record has been read, with the references of that record.
struct TlLoadedObject {
  struct Run {
    int32_t position = 0;
    uint32_t style_id = 0;
  };

  // Both are null for a line record: lines come from layout alone.
  TlParagraph* paragraph = nullptr;
  TlTextFrame* frame = nullptr;
  uint32_t next = 0;
  uint32_t previous = 0;
  uint32_t story = 0;
  uint32_t default_style_id = 0;
  std::vector<Run> runs;
};

struct TlObjectIndex {
  std::vector<TlLoadedObject> loaded;
  // Places in `loaded`.
  std::unordered_map<uint32_t, size_t> by_index;
  std::unordered_map<const void*, size_t> by_object;
};

}  // namespace vrt
