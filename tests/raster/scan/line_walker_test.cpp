/*
 * Checks how lines are cut into horizontal or vertical runs of pixels. Small cases are compared
 * with runs written by hand, and a full range of short slopes with StepByStep, a plain walk that
 * serves as the model. The callbacks return true to go on and false to stop the walk. A window
 * limits which part of a line is reported, and its skip callback is told how many pixels were
 * passed over.
 */
#include "raster/scan/line_walker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/geometry_printers.h"

namespace vrt {
namespace {

std::vector<LineRun> RunsOf(IntPoint from, IntPoint to) {
  std::vector<LineRun> runs;
  // push_back returns nothing, so the comma expression supplies the true that keeps the walk
  // going.
  EXPECT_TRUE(WalkLineRuns(from, to, [&](const LineRun& run) { return runs.push_back(run), true; }));
  return runs;
}

// The textbook walk, with an error term updated at every step.
PointBuffer StepByStep(IntPoint from, IntPoint to) {
  const IntPoint d = to - from;
  // Exact diagonals count as steep, so they break into vertical runs of one pixel each.
  const bool steep = std::abs(d.y) >= std::abs(d.x);
  const IntPoint across{d.x < 0 ? -1 : 1, 0};
  const IntPoint down{0, d.y < 0 ? -1 : 1};
  const int major = std::abs(steep ? d.y : d.x);
  const int minor = std::abs(steep ? d.x : d.y);
  // Upward lines start with a bias that matters only for odd lengths: 7 steps give 4 instead of 3,
  // while 4 steps give 2 either way.
  int error = (major + (d.y < 0 ? 1 : 0)) / 2;
  PointBuffer pixels;
  bool in_run = false;
  for (int step = 0; step < major; ++step) {
    pixels.push_back(from);
    from += steep ? down : across;
    error -= minor;
    in_run = error >= 1;
    if (!in_run) {
      error += major;
      from += steep ? across : down;
    }
  }
  // The end point belongs to the line only if the last step stayed within a run. From {0, 0} to
  // {4, 1} the error ends at 2 and {4, 1} is added; from {0, 0} to {1, 0} it ends at 0 and the end
  // is left out.
  if (in_run) pixels.push_back(from);
  return pixels;
}

TEST(LineWalker, ReportsWholeRuns) {
  // A run holds its first and last position along the line, then the fixed coordinate, then
  // whether it is vertical. Here x 0 to 1 lies on row 0 and x 2 to 4 on row 1.
  EXPECT_EQ(RunsOf({0, 0}, {4, 1}), (std::vector<LineRun>{{0, 1, 0, false, true}, {2, 4, 1, false, false}}));
  EXPECT_EQ(RunsOf({0, 0}, {1, 0}), (std::vector<LineRun>{{0, 0, 0, false, true}}));
  EXPECT_EQ(RunsOf({3, 9}, {3, 2}), (std::vector<LineRun>{{9, 2, 3, true, true}}));
  EXPECT_TRUE(RunsOf({5, 5}, {5, 5}).empty());
}

TEST(LineWalker, EverySlopeMatchesTheStepByStepWalkWithOrWithoutAWindow) {
  for (int dx = -17; dx <= 17; ++dx) {
    for (int dy = -17; dy <= 17; ++dy) {
      SCOPED_TRACE(testing::Message() << dx << ", " << dy);
      const Polyline line{{3, -2}, {3 + dx, -2 + dy}};
      const PointBuffer expected = StepByStep(line[0], line[1]);
      PointBuffer pixels;
      WalkPolylinePixels(line, [&](IntPoint pixel) { return pixels.push_back(pixel), true; });
      ASSERT_EQ(pixels, expected);

      size_t at = 0;
      const IntRect visible{5, -9, 11, 4};
      // Skipped and reported pixels advance the same index, so together they must cover the
      // expected walk in order, without gap or repeat. A skipped pixel inside the window is an
      // error, and at() throws if the count runs past the end.
      const auto skip = [&](int64_t count) {
        while (count-- > 0) EXPECT_FALSE(visible.Contains(expected.at(at++)));
      };
      const auto check = [&](IntPoint pixel) { return pixel == expected.at(at++); };
      ASSERT_TRUE(
          WalkPolylineRuns(line, [&](const LineRun& run) { return RunToPixelsAdapter(run, check); }, {visible, skip}));
      ASSERT_EQ(at, expected.size());
    }
  }
}

TEST(LineWalker, ALineAcrossTheWholeRangeCostsOnlyItsVisiblePart) {
  std::vector<LineRun> runs;
  // The line has about four billion one-pixel runs, of which two meet the window. StepByStep
  // cannot serve as the model here, as the difference of the end points does not fit in an int.
  WalkLineRuns({INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN},
               [&](const LineRun& run) { return runs.push_back(run), true; }, {{0, 0, 1, 1}, nullptr});
  EXPECT_EQ(runs, (std::vector<LineRun>{{1, 1, 1, true, true}, {0, 0, 0, true, false}}));
}

TEST(LineWalker, ARefusalStopsTheWholeList) {
  int calls = 0;
  const PixelCallback refuse = [&](IntPoint) { return ++calls < 0; };
  // An empty polyline and a single point yield no pixel, so the callback is never asked and the
  // result is true. The one call counted below therefore comes from the second list, whose
  // remaining lines are all dropped.
  EXPECT_TRUE(WalkPolylineListPixels(PolylineList{{}, {{1, 1}}}, refuse));
  EXPECT_FALSE(WalkPolylineListPixels(PolylineList{{{0, 0}, {9, 0}, {9, 9}}, {{0, 0}, {5, 5}}}, refuse));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vrt
