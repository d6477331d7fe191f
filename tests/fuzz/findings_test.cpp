#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fuzz/targets.h"

namespace vrt::fuzz {
namespace {

// Each once crashed, hung or overran; the sanitizers and the program's time limit are the judges.
TEST(FuzzFindings, EveryKeptInputIsSurvived) {
  int count = 0;
  for (const Target& target : Targets()) {
    std::error_code no_findings;
    for (const auto& entry :
         std::filesystem::directory_iterator(FINDINGS / std::filesystem::path(target.name), no_findings)) {
      std::ifstream file(entry.path(), std::ios::binary);
      const test::ByteVector input{std::istreambuf_iterator<char>(file), {}};
      std::cout << entry.path().filename() << std::endl;
      target.run(input);
      ++count;
    }
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace vrt::fuzz
