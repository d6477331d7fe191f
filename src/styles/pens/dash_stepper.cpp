/*
 * Turns a dash index into a row of lengths and keeps a position in that row, measured in device
 * pixels. The constructor picks the row and adds up its period; Advance then uses up the current
 * element and moves on to the next, wrapping at the end. Elements alternate between dash and gap,
 * and each row has an even number of them, so a wrap leads from a gap back to a dash. The lengths
 * are a view into a constant table, so a stepper owns no memory.
 */
#include "styles/pens/dash_stepper.h"

#include <algorithm>
#include <array>

namespace vrt {
namespace {

// At 96 dots per inch a table unit is one pixel; at 600, a length of 4 becomes 25 pixels.
constexpr int32_t kPatternUnitsPerInch = 96;

// By dash index; a row ends at its first 0.
constexpr std::array<uint8_t, 16> kDashPatternTable[] = {
    {},                                                       // solid
    {16, 4},                                                  // 1
    {4, 4},                                                   // 2
    {16, 4, 4, 4},                                            // 3
    {16, 4, 4, 4, 4, 4},                                      // 4
    {8, 4},                                                   // 5
    {8, 4, 4, 4},                                             // 6
    {8, 8},                                                   // 7
    {16, 8},                                                  // 8
    {24, 4},                                                  // 9
    {24, 8},                                                  // 10
    {32, 4},                                                  // 11
    {32, 8},                                                  // 12
    {32, 16},                                                 // 13
    {16, 8, 4, 8},                                            // 14
    {24, 4, 4, 4},                                            // 15
    {32, 4, 4, 4},                                            // 16
    {32, 4, 8, 4},                                            // 17
    {32, 8, 8, 8},                                            // 18
    {48, 8, 8, 8},                                            // 19
    {16, 8, 4, 4, 4, 8},                                      // 20
    {24, 4, 4, 4, 4, 4},                                      // 21
    {24, 4, 8, 4, 8, 4},                                      // 22
    {32, 8, 4, 4, 4, 8},                                      // 23
    {32, 4, 8, 4, 8, 4},                                      // 24
    {32, 8, 8, 8, 8, 8},                                      // 25
    {32, 8, 12, 8, 12, 8},                                    // 26
    {16, 4, 4, 4, 4, 4, 4, 4},                                // 27
    {16, 8, 4, 4, 4, 4, 4, 8},                                // 28
    {24, 4, 4, 4, 4, 4, 4, 4},                                // 29
    {24, 4, 8, 4, 4, 4, 8, 4},                                // 30
    {24, 4, 8, 4, 8, 4, 8, 4},                                // 31
    {32, 4, 4, 4, 4, 4, 4, 4},                                // 32
    {32, 8, 4, 4, 4, 4, 4, 8},                                // 33
    {32, 4, 12, 4, 4, 4, 12, 4},                              // 34
    {16, 4, 16, 4, 4, 4},                                     // 35
    {4, 4, 8, 4, 16, 4},                                      // 36
    {4, 4, 8, 4, 16, 4, 32, 4},                               // 37
    {16, 4, 8, 4, 4, 4},                                      // 38
    {32, 4, 16, 4, 8, 4, 4, 4},                               // 39
    {4, 4, 16, 4, 16, 4, 4, 4},                               // 40
    {4, 4, 8, 4, 16, 4, 8, 4},                                // 41
    {4, 4, 8, 4, 4, 4, 12, 4, 4, 4, 8, 4},                    // 42
    {4, 4, 8, 12, 12, 8, 8, 4, 16, 12, 4, 4, 12, 4, 24, 12},  // 43
};

std::span<const uint8_t> PatternOf(int32_t dash_index) {
  // An empty row is what makes a stepper solid, so an index outside the table ends up the same as
  // index 0.
  if (dash_index < 0 || dash_index >= std::ssize(kDashPatternTable)) return {};
  const auto& row = kDashPatternTable[dash_index];
  // The longest row fills all 16 places and has no 0; the search then returns the end of the
  // array, which is still the right limit.
  return {row.begin(), std::ranges::find(row, 0)};
}

}  // namespace

DashStepper::DashStepper(int32_t dash_index, int32_t dots_per_inch)
    : lengths_(PatternOf(dash_index)), dots_per_inch_(dots_per_inch != 0 ? dots_per_inch : kPatternUnitsPerInch) {
  // A solid line keeps a period of 0. Advance returns early for it as well, before it could divide
  // by that period.
  if (solid()) return;
  // The period sums the rounded elements rather than rounding the sum, so that it matches the
  // steps Advance takes. At 150 dots per inch, pattern 4 gives 25 + 5 * 6 = 55 pixels, where its
  // 36 units together would give 56.
  for (size_t element = 0; element < lengths_.size(); ++element) period_ += PixelsOf(element);
  pixels_left_ = PixelsOf(0);
}

void DashStepper::Advance(int64_t pixels) {
  if (solid()) return;
  // Whole turns lead back to the same place and are dropped. Pattern 3 at 96 dots per inch has a
  // period of 28: from its start, 60 pixels count as 4 and leave 12 of the first dash.
  pixels_left_ -= pixels < period_ ? pixels : pixels % period_;
  // An element with 0 pixels left is finished, so drawing() answers for the next pixel. After 17
  // pixels from the start of that pattern, 16 - 17 = -1, and the gap of 4 brings it to 3 left.
  while (pixels_left_ < 1) {
    element_ = (element_ + 1) % lengths_.size();
    pixels_left_ += PixelsOf(element_);
  }
}

int64_t DashStepper::PixelsOf(size_t element) const {
  // Short elements at low resolutions would round to 0 and vanish: 4 units at 20 dots per inch
  // still give one pixel. The minimum also ensures that each step of the loop in Advance makes
  // progress.
  return std::max<int64_t>(1, int64_t{lengths_[element]} * dots_per_inch_ / kPatternUnitsPerInch);
}

}  // namespace vrt
