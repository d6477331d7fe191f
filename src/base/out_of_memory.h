// For destructors and callbacks from Windows, out of which nothing may be thrown.
#pragma once

#include <new>

namespace vrt {

// False when `action` ran out of memory.
template <class Action>
bool IgnoringLackOfMemory(Action action) noexcept {
  try {
    action();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace vrt
