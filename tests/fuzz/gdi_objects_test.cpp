/*
 * Checks how leftover GDI objects are judged: what a target's own run leaves is weighed against
 * its optional second run, which shows what GDI leaves by itself.
 */
#include "fuzz/gdi_objects.h"

#include <gtest/gtest.h>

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
  // A brush is excused when the second run leaves a brush too, but that does not excuse a pen;
  // without a second run the brush counts as well.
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

}  // namespace
}  // namespace vrt::fuzz
