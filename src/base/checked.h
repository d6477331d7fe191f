// Arithmetic on numbers that may come from a file.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace vrt {

// The product of the factors as a block size; none when a factor is negative or the product passes INT32_MAX, so that
// the 32-bit and the 64-bit build refuse the same files.
template <std::integral... Factors>
constexpr std::optional<size_t> CheckedSize(Factors... factors) {
  if (!(std::in_range<int32_t>(factors) && ...) || (std::cmp_less(factors, 0) || ...)) return std::nullopt;
  if (((factors == 0) || ...)) return 0;
  int32_t product = 1;
  if ((__builtin_mul_overflow(product, factors, &product) || ...)) return std::nullopt;
  return static_cast<size_t>(product);
}

// The nearest 32-bit value.
template <std::integral Integer>
constexpr int32_t SaturateToInt32(Integer value) {
  if (std::in_range<int32_t>(value)) return static_cast<int32_t>(value);
  return std::cmp_less(value, 0) ? INT32_MIN : INT32_MAX;
}

// Truncates toward zero like a cast, but is defined for every value: NaN gives 0, and what lies outside saturates.
constexpr int32_t TruncateToInt32(double value) {
  if (value >= INT32_MAX) return INT32_MAX;
  if (value > INT32_MIN) return static_cast<int32_t>(value);
  return value <= INT32_MIN ? INT32_MIN : 0;
}

}  // namespace vrt
