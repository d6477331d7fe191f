// The engine's ways from doubles back to integer coordinates. All of them clamp, and take NaN for 0.
#pragma once

#include <cstdint>

namespace vrt {

// Rounds halves away from zero. Every point and rectangle mapping ends with this.
constexpr int32_t RoundToInt32(double value) {
  if (value >= 0) return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value + 0.5);
  if (value < 0) return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value - 0.5);
  return 0;
}

// floor(a * b / c + 0.5), computed in doubles: unlike RoundToInt32, negative halves round up.
constexpr int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  const double product = static_cast<double>(a) * b;
  if (c == 0) return product > 0 ? INT32_MAX : product < 0 ? INT32_MIN : 0;
  const double value = product / c + 0.5;
  if (value >= INT32_MAX) return INT32_MAX;
  if (value <= INT32_MIN) return INT32_MIN;
  const auto truncated = static_cast<int32_t>(value);
  return truncated > value ? truncated - 1 : truncated;
}

}  // namespace vrt
