/*
 * Walks a dash pattern as a series of runs, dash and gap in turn, whose lengths depend on the half
 * pen and the cap. AdvanceDash replaces the current run with the next and goes back to the start
 * after the last. Consume takes off what a segment has used, so that the phase carries on into the
 * following segment.
 */
#include "raster/stroke/dash_cursor.h"

#include <iterator>
#include <limits>

namespace vrt {
namespace {

// One character for each pen width: '#' is pen down. Every pattern starts with a dash and ends with a gap.
constexpr std::string_view kDashBitPatternTable[] = {
    "####.",                                  // 1
    "#.",                                     // 2
    "####.#.",                                // 3
    "####.#.#.",                              // 4
    "##.",                                    // 5
    "##.#.",                                  // 6
    "##..",                                   // 7
    "####..",                                 // 8
    "######.",                                // 9
    "######..",                               // 10
    "########.",                              // 11
    "########..",                             // 12
    "########....",                           // 13
    "####..#..",                              // 14
    "######.#.",                              // 15
    "########.#.",                            // 16
    "########.##.",                           // 17
    "########..##..",                         // 18
    "############......",                     // 19
    "####..#.#..",                            // 20
    "######.#.#.",                            // 21
    "######.##.##.",                          // 22
    "########..#.#..",                        // 23
    "########.##.##.",                        // 24
    "########..##..##..",                     // 25
    "########..###..###..",                   // 26
    "####.#.#.#.",                            // 27
    "####..#.#.#..",                          // 28
    "######.#.#.#.",                          // 29
    "######.##.#.##.",                        // 30
    "######.##.##.##.",                       // 31
    "#########.#.#.#.",                       // 32
    "#########..#.#.#..",                     // 33
    "#########.###.#.###.",                   // 34
    "####.####.#.",                           // 35
    "#.##.####.",                             // 36
    "#.##.####.########.",                    // 37
    "####.##.#.",                             // 38
    "########.####.##.#.",                    // 39
    "#.####.####.#.",                         // 40
    "#.##.####.##.",                          // 41
    "#.##.#.###.#.##.",                       // 42
    "#.##...###..##.####...#.###.######...",  // 43
};

// Round dashes grow by their caps, so they are cut shorter and set further apart.
int64_t RunLength(StrokeCap cap, bool pen_down, int64_t half_pen, int64_t units) {
  // With a half pen of 10, a round dash of four units is 30 long and a gap of one unit 40; the
  // caps add 10 at either end, so 50 is drawn and 20 stays open. A dash of one unit has length 0.
  if (cap == StrokeCap::Round) return pen_down ? half_pen * (units - 1) : 4 * half_pen * units;
  // Here four units make a butt dash of 80 or a square one of 100, and a gap of one unit stays 20.
  return 2 * half_pen * (pen_down && cap == StrokeCap::Square ? units + 1 : units);
}

}  // namespace

bool DashCursor::HasPattern(uint32_t dash_index) {
  return dash_index >= 1 && dash_index <= std::size(kDashBitPatternTable);
}

DashCursor::DashCursor(uint32_t dash_index, StrokeCap cap, int32_t half_pen)
    : pattern_(kDashBitPatternTable[dash_index - 1]), cap_(cap), half_pen_(half_pen) {
  // One round through the pattern measures it.
  do {
    AdvanceDash();
    // Gaps have a length above 0 for a positive half pen, so the sum can serve as a divisor.
    period_ += run_left_;
  } while (next_unit_ != 0);
  // The measuring round ended on the last gap, so one more step loads the first dash.
  AdvanceDash();
}

void DashCursor::AdvanceDash() {
  const size_t start = next_unit_;
  while (next_unit_ < pattern_.size() && pattern_[next_unit_] == pattern_[start]) ++next_unit_;
  pen_down_ = pattern_[start] == '#';
  run_left_ = RunLength(cap_, pen_down_, half_pen_, static_cast<int64_t>(next_unit_ - start));
  // Going back at once, not on the next call, is what ends the constructor's loop.
  if (next_unit_ == pattern_.size()) next_unit_ = 0;
}

void DashCursor::BecomeSolid() {
  pen_down_ = true;
  // Segment lengths are int32_t, so no single segment reaches the end of this run.
  run_left_ = std::numeric_limits<int64_t>::max();
}

}  // namespace vrt
