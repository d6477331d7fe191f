// The frame library's fixed-point quotient.
#pragma once

#include <cstdint>

#include "base/checked.h"

namespace vrt {

// numerator / denominator in 16.16, truncated and saturating; 0 for a denominator of 0.
constexpr int32_t fget16(int32_t numerator, int32_t denominator) {
  return denominator == 0 ? 0 : SaturateToInt32(int64_t{numerator} * 65536 / denominator);
}

}  // namespace vrt
