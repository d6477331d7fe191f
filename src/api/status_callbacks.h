// The host's load callback, as a load sees it.
#pragma once

#include <cstdint>

#include "base/scope.h"

namespace vrt {

// One load. The callback that was installed before it is removed at its end.
class LoadProgress : Pinned {
 public:
  LoadProgress() = default;
  ~LoadProgress();

  // Counts from 0 toward `file_size` bytes.
  void Start(uint64_t file_size);
  bool cancelled() const;
};

}  // namespace vrt
