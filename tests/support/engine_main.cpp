// main() of the programs that link the engine directly.
#include <gtest/gtest.h>

#include "api/start_up.h"

int main(int argc, char** argv) {
  GTEST_FLAG_SET(brief, true);
  testing::InitGoogleTest(&argc, argv);
  if (!vrt::StartLibrary()) return 1;
  const int result = RUN_ALL_TESTS();
  vrt::StopLibrary();
  return result;
}
