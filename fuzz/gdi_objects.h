// The GDI objects that a run leaves behind, for the leak check. The C heap does not show them: their memory is
// GDI's.
#pragma once

#include <array>

#include "fuzz/targets.h"

namespace vrt::fuzz {

// How many objects of each kind (OBJ_PEN and the others) the process holds.
struct GdiObjects {
  static constexpr size_t kKinds = 16;
  std::array<int, kKinds> by_kind{};

  static GdiObjects Held();
};

// Runs the target once: whether it left objects of some kind beyond those that GDI leaves by itself with the same
// input, as the target's `host_share` shows.
bool RunLeavesGdiObjects(const Target& target, Input input);

}  // namespace vrt::fuzz
