#include "fuzz/gdi_objects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/handles.h"

namespace vrt::fuzz {
namespace {

// What the runs below leave, freed when the test ends.
std::vector<UniqueHandle<HGDIOBJ, DeleteObject>> left;

void LeavePen(Input) { left.emplace_back(CreatePen(PS_SOLID, 1, 0)); }
void LeaveBrush(Input) { left.emplace_back(CreateSolidBrush(0)); }
void LeaveNothing(Input) {}

TEST(FuzzGdiObjects, ARunLeavesWhatGdiAloneDoesNotExplain) {
  const struct {
    Target target;
    bool leaves;
  } cases[] = {
      {{"pen", LeavePen}, true},
      {{"pen beside GDI's brush", LeavePen, LeaveBrush}, true},
      {{"GDI's brush", LeaveBrush, LeaveBrush}, false},
      {{"brush of no host", LeaveBrush}, true},
      {{"nothing", LeaveNothing, LeavePen}, false},
  };
  for (const auto& [target, leaves] : cases) {
    EXPECT_EQ(RunLeavesGdiObjects(target, {}), leaves) << target.name;
  }
  left.clear();
}

// Caches fill on the first runs; a leak leaves objects on every one.
TEST(FuzzGdiObjects, NoKeptInputLeavesObjectsOfItsOwn) {
  constexpr int kRepeats = 4;
  for (const Target& target : Targets()) {
    std::error_code no_findings;
    for (const auto& entry :
         std::filesystem::directory_iterator(FINDINGS / std::filesystem::path(target.name), no_findings)) {
      std::ifstream file(entry.path(), std::ios::binary);
      const test::ByteVector input{std::istreambuf_iterator<char>(file), {}};
      int round = 0;
      while (round < kRepeats && RunLeavesGdiObjects(target, input)) ++round;
      EXPECT_LT(round, kRepeats) << entry.path().filename();
    }
  }
}

}  // namespace
}  // namespace vrt::fuzz
