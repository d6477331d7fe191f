// The bytes that the library holds on the C heap. Wine's native side shares that heap, and GDI's own growth is not
// the library's.
#pragma once

#include <cstdint>

namespace vrt::fuzz {

// Starts the count, once, on the thread that runs the library. False if the sanitizer takes no more hooks.
bool CountLibraryHeap();

// Only differences between two readings mean anything.
int64_t LibraryHeapBytes();

}  // namespace vrt::fuzz
