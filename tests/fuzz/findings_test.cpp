#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz/gdi_objects.h"
#include "fuzz/targets.h"

namespace vrt::fuzz {
namespace {

struct KeptInput {
  const Target* target;
  std::string name;
  test::ByteVector bytes;
};

std::vector<KeptInput> KeptInputs() {
  std::vector<KeptInput> kept;
  for (const Target& target : Targets()) {
    std::error_code no_findings;
    for (const auto& entry :
         std::filesystem::directory_iterator(FINDINGS / std::filesystem::path(target.name), no_findings)) {
      std::ifstream file(entry.path(), std::ios::binary);
      kept.push_back({&target, entry.path().filename().string(), {std::istreambuf_iterator<char>(file), {}}});
    }
  }
  return kept;
}

// Each once crashed, hung or overran; the sanitizers and the program's time limit are the judges.
TEST(FuzzFindings, EveryKeptInputIsSurvived) {
  const std::vector<KeptInput> kept = KeptInputs();
  for (const KeptInput& input : kept) {
    std::cout << input.name << std::endl;
    input.target->run(input.bytes);
  }
  EXPECT_GT(kept.size(), 0u);
}

// Caches fill on the first runs; a leak leaves objects on every one.
TEST(FuzzFindings, NoKeptInputLeavesGdiObjectsOfItsOwn) {
  constexpr int kRepeats = 4;
  for (const KeptInput& input : KeptInputs()) {
    int round = 0;
    while (round < kRepeats && RunLeavesGdiObjects(*input.target, input.bytes)) ++round;
    EXPECT_LT(round, kRepeats) << input.name;
  }
}

}  // namespace
}  // namespace vrt::fuzz
