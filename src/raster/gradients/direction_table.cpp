/*
 * Builds one quarter of a direction table on first use and walks along one of its rows. The
 * constructor picks the row and the scale, and each Next mirrors the direction it looks up into
 * the right quarter.
 */
#include "raster/gradients/direction_table.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vrt {
namespace {

constexpr int32_t kTableSize = 1000;
constexpr int32_t kHalfOfDirections = kDirectionsPerTurn / 2;
constexpr double kPi = 3.14159265359;

// The rows of one quarter of the plane.
using DirectionTable = std::vector<std::vector<DirectionWalker::Run>>;

DirectionTable BuildDirectionTable() {
  DirectionTable table(kTableSize);
  for (uint16_t y = 0; y < kTableSize; ++y) {
    std::vector<DirectionWalker::Run>& runs = table[y];
    for (uint16_t x = 0; x < kTableSize; ++x) {
      const auto direction = static_cast<uint16_t>(std::atan2(y, x) * kHalfOfDirections / kPi);
      if (runs.empty() || runs.back().direction != direction) runs.push_back({direction, x});
      runs.back().last_x = x;
    }
  }
  return table;
}

}  // namespace

DirectionWalker::DirectionWalker(int64_t first_x, int64_t last_x, int64_t y) {
  static const DirectionTable table = BuildDirectionTable();
  // The shift rounds down, so 1999 fits after one halving but -1999 needs two.
  const auto fits = [this](int64_t offset) { return std::abs(offset >> shift_) < kTableSize; };
  while (!fits(first_x) || !fits(last_x) || !fits(y)) ++shift_;
  runs_ = table[static_cast<size_t>(std::abs(y >> shift_))];
  first_x_ = first_x >> shift_;
  above_ = y < 0;
}

int32_t DirectionWalker::Next() {
  // In a row that starts left of the centre, |x| falls and then rises, so the run moves back and
  // then on.
  const int64_t x = first_x_ + (pixel_++ >> shift_);
  while (runs_[run_].last_x < std::abs(x)) ++run_;
  while (run_ > 0 && runs_[run_ - 1].last_x >= std::abs(x)) --run_;
  // At (-3, -3) the table's 63 becomes 255 - 63 = 192, and then 510 - 192 = 318.
  const int32_t below = x < 0 ? kHalfOfDirections - runs_[run_].direction : runs_[run_].direction;
  return above_ ? kDirectionsPerTurn - below : below;
}

}  // namespace vrt
