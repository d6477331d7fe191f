/*
 * Checks GetEdgeRun, which answers for a single line of an edge without walking the lines before
 * it, against SteppedEdge, which carries a remainder from line to line. Small edges are tried in
 * both directions, then long random ones.
 */
#include <gtest/gtest.h>

#include <random>

#include "pixel_model.h"
#include "raster/clip/stored_outline.h"

namespace vrt {

inline void PrintTo(PixelRun run, std::ostream* out) { *out << '[' << run.start << ", " << run.end << ']'; }

namespace test {
namespace {

void ExpectSameRuns(IntPoint a, IntPoint b) {
  SCOPED_TRACE(testing::PrintToString(a) + " to " + testing::PrintToString(b));
  const int step = b.y < a.y ? -1 : 1;
  SteppedEdge edge(a, b);
  ASSERT_EQ(edge.Begin(), GetEdgeRun(a, b, a.y));
  for (int32_t line = a.y + step; line != b.y + step; line += step) ASSERT_EQ(edge.Step(), GetEdgeRun(a, b, line));
  // Restarting on every later line makes the work quadratic in the edge's height. The line of a
  // itself is left to Begin, since BeginOn takes only lines beyond it.
  for (int32_t first = a.y + step; first != b.y + step; first += step) {
    SteppedEdge later(a, b);
    ASSERT_EQ(later.BeginOn(first), GetEdgeRun(a, b, first)) << "first line " << first;
    for (int32_t line = first + step; line != b.y + step; line += step) {
      ASSERT_EQ(later.Step(), GetEdgeRun(a, b, line)) << "first line " << first;
    }
  }
}

TEST(EdgeRun, EqualsTheSteppedEdgeFromEitherEndAndFromAnyFirstLine) {
  for (int ax = 0; ax < 9; ++ax) {
    for (int ay = 0; ay < 9; ++ay) {
      for (int bx = 0; bx < 9; ++bx) {
        for (int by = 0; by < 9; ++by) {
          if (ay != by) ExpectSameRuns({ax, ay}, {bx, by});
        }
      }
    }
  }
  std::mt19937 random(5);
  std::uniform_int_distribution<int32_t> coordinate(-3000, 3000);
  for (int round = 0; round < 200; ++round) {
    const IntPoint a{coordinate(random), coordinate(random)};
    // Heights stay within 150 lines (3000 / 20), which bounds that quadratic work while widths
    // still reach 6000.
    const IntPoint b{coordinate(random), a.y + coordinate(random) / 20};
    if (a.y != b.y) ExpectSameRuns(a, b);
  }
}

}  // namespace
}  // namespace test
}  // namespace vrt
