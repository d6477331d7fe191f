// main() of the programs that link the engine directly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "api/start_up.h"

int main(int argc, char** argv) {
#ifndef __MINGW32__
  // Wine starts the desktop as a child of this process, and that cannot run with the sanitizer preloaded.
  unsetenv("LD_PRELOAD");
#endif
  GTEST_FLAG_SET(brief, true);
  testing::InitGoogleTest(&argc, argv);
  if (!vrt::StartLibrary()) return 1;
  const int result = RUN_ALL_TESTS();
  vrt::StopLibrary();
  return result;
}
