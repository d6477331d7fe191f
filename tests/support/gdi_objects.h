// Counts the process's GDI objects, to find leaks.
#pragma once

#include <cstdint>

#include "platform/windows.h"

namespace vrt::test {

// Wine's GetGuiResources always answers 0, but it takes a handle's bare table index for the handle.
inline int CountGdiObjects(DWORD type = 0) {
  constexpr uintptr_t kIndexesSearched = 2048;  // The table fills from its start.
  int count = 0;
  for (uintptr_t index = 1; index < kIndexesSearched; ++index) {
    const DWORD found = GetObjectType(reinterpret_cast<HGDIOBJ>(index));
    if (found != 0 && (type == 0 || found == type)) ++count;
  }
  return count;
}

}  // namespace vrt::test
