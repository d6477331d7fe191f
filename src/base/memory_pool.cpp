#include "base/memory_pool.h"

#include <cstdlib>

#include "platform/windows.h"

namespace vrt {

void* RenderMemAlloc(size_t size) { return size ? std::malloc(size) : nullptr; }

void* RenderMemRealloc(void* block, size_t size) { return size ? std::realloc(block, size) : nullptr; }

void RenderMemFree(void* block) { std::free(block); }

bool RenderMemShrink() {
  // A result of 0 without an error only says that no free block is left.
  SetLastError(NO_ERROR);
  return HeapCompact(GetProcessHeap(), 0) != 0 || GetLastError() == NO_ERROR;
}

}  // namespace vrt
