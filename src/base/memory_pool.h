// The engine's pool for raw work blocks. It is the C heap, which has its own lock and shows every block to a sanitizer.
#pragma once

#include <cstddef>

namespace vrt {

// Null when `size` is 0 or memory runs out. The contents are undefined.
void* RenderMemAlloc(size_t size);
// Keeps the contents. Null, with the block untouched, when `size` is 0 or memory runs out.
void* RenderMemRealloc(void* block, size_t size);
void RenderMemFree(void* block);
// Offers unused pages back to the system.
bool RenderMemShrink();

}  // namespace vrt
