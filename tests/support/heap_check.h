// Whether a piece of work gives back all it allocates. Only the sanitizer build counts the engine's heap exactly.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vrt::test {

// Runs `work` once, to fill what is cached for good, and in the sanitizer build once more, which must leave the heap as
// it found it.
template <class Work>
void ExpectNoHeapGrowthOnRepeat(const Work& work) {
  work();
#ifdef __SANITIZE_ADDRESS__
  const size_t before = __sanitizer_get_current_allocated_bytes();
  work();
  EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), before);
#endif
}

}  // namespace vrt::test
