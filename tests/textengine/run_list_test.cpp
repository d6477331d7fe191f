/*
 * Checks the list of style runs against a plain model that stores one style for each character.
 * Random copies, restylings, deletions and insertions go to both, and the model is turned back
 * into runs after each step, so a list with the right styles that is not normalised also fails.
 */
#include "textengine/run_list.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace vrt {
namespace {

using Styles = std::vector<TlStyle>;  // one for each character

// The one normalised list that gives these styles.
TlRunList RunsOf(std::span<const TlStyle> styles) {
  TlRunList runs;
  for (int32_t position = 0; const TlStyle style : styles) {
    // A run starts where the style changes, so a a b gives {0, a}, {2, b}.
    if (runs.empty() || runs.back().value != style) runs.push_back({position, style});
    ++position;
  }
  return runs;
}

TEST(RunList, RandomOperationsAgreeWithOneStylePerCharacter) {
  std::array<TlHostStyle, 3> palette;
  std::mt19937 random(1);
  const auto below = [&](size_t limit) { return static_cast<int32_t>(random() % limit); };
  Styles model(20, &palette[0]);
  TlRunList runs = RunsOf(model);

  for (int step = 0; step < 5000; ++step) {
    const int32_t length = static_cast<int32_t>(model.size());
    const int32_t start = below(length);
    const int32_t end = start + 1 + below(length - start);
    const Styles range(model.begin() + start, model.begin() + end);
    const TlRunList copy = TlCopyRunRange(runs, start, end);
    ASSERT_EQ(copy, RunsOf(range));

    if (below(2) == 0) {
      const TlStyle style = &palette[below(3)];
      TlSetRunValue(runs, length, start, end, style);
      std::fill(model.begin() + start, model.begin() + end, style);
    } else if (length > 30 && end - start < length) {
      // The length passed is the one after the deletion, whereas an insertion passes the one
      // before. The text is never emptied, since below(0) would divide by zero.
      TlDeleteRunRange(runs, length - (end - start), start, end);
      model.erase(model.begin() + start, model.begin() + end);
    } else {
      const int32_t position = below(length + 1);
      TlInsertRuns(runs, length, copy, end - start, position);
      model.insert(model.begin() + position, range.begin(), range.end());
    }
    ASSERT_EQ(runs, RunsOf(model)) << "step " << step;
    const int32_t caret = below(model.size() + 1);
    // A caret takes the style of the character before it, or of the first one at 0.
    ASSERT_EQ(TlGetRunValue(runs, caret), model[std::max(caret - 1, 0)]);
  }
}

TEST(RunList, ShiftingBackDropsTheRunsThatItPasses) {
  TlHostStyle a, b, c, d;
  TlRunList runs{{0, &a}, {4, &b}, {5, &c}, {6, &d}};
  // The run at 6 moves to 3 and replaces those at 4 and 5.
  TlShiftRuns(runs, 6, -3);
  EXPECT_EQ(runs, (TlRunList{{0, &a}, {3, &d}}));

  TlRunList single{{0, &a}};
  TlShiftRuns(single, 0, 5);
  EXPECT_EQ(single, (TlRunList{{0, &a}}));
}

}  // namespace
}  // namespace vrt
