/*
 * Works out distances, square roots and quadratic roots, handing back whole numbers or fixed-point
 * words. Distances run through IntegerSqrt64, which uses integers alone, while the fixed-point
 * roots and both quadratic solvers rely on std::sqrt. No function keeps state, so they can be
 * called in any order.
 */
#include "geometry/distance.h"

#include <cmath>

#include "base/checked.h"

namespace vrt {
namespace {

constexpr double kRootScale = 1024;
constexpr int kFixed32FractionBits = 32;

}  // namespace

int32_t ComputeDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int64_t dx = x1 - x0;
  // Each square is at most 2^62, but two together can reach 2^63, one more than int64_t holds, so
  // they are added unsigned.
  const int64_t dy = y1 - y0;
  // The integer part, plus one when the first bit of the fraction is set.
  const uint64_t root = IntegerSqrt64(static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy));
  return SaturateToInt32((root >> kFixed32FractionBits) + (root >> (kFixed32FractionBits - 1) & 1));
}

int32_t ComputePointDistance(IntPoint a, IntPoint b) { return ComputeDistance(a.x, a.y, b.x, b.y); }

uint64_t IntegerSqrt64(uint64_t n) {
  // One bit of the root for each pair of bits: the 32 pairs of n, then as many of zeros.
  uint64_t root = 0;
  uint64_t remainder = 0;
  for (int step = 0; step < 64; ++step, n <<= 2) {
    remainder = remainder << 2 | n >> 62;
    // Appending a 1 bit turns root r into 2r + 1, whose square exceeds that of 2r by 4r + 1. The
    // bit is set when the remainder covers this.
    const uint64_t trial = root << 2 | 1;
    root <<= 1;
    if (remainder >= trial) {
      remainder -= trial;
      root |= 1;
    }
  }
  return root;
}

Fixed32 SqrtToFixed32(uint32_t low, uint32_t high) {
  constexpr double kWordScale = UINT32_MAX;
  double integer = 0;
  const double fraction = std::modf(std::sqrt(high * kWordScale + low), &integer);
  return {static_cast<uint32_t>(fraction * kWordScale), static_cast<uint32_t>(integer)};
}

Fixed16 SqrtToFixed16(uint32_t n) {
  const Fixed32 root = SqrtToFixed32(n, 0);
  // For n = 2 this gives 65536 + 27145 = 92681, or about 1.4142.
  return static_cast<Fixed16>(root.integer << 16 | root.fraction >> 16);
}

QuadraticRoots SolveQuadratic1024(double a, double b, double c) {
  if (a == 0) {
    const int32_t root = b == 0 ? 0 : TruncateToInt32((-kRootScale * c + b / 2) / b);
    return {root, root};
  }
  const double discriminant = b * b - 4 * a * c;
  if (discriminant <= 0) return {};
  // The added a is half the divisor 2a, so positive roots round to nearest. For 2t^2 - 3t + 1 the
  // quotients 1024.5 and 512.5 become 1024 and 512.
  const auto solve = [&](double root) { return TruncateToInt32(((-b + root) * kRootScale + a) / (2 * a)); };
  const double root = std::sqrt(discriminant);
  return {solve(root), solve(-root)};
}

QuadraticRoots SolveQuadraticTenBit(int32_t a, int32_t b, int32_t c) {
  constexpr auto kScale = static_cast<int64_t>(kRootScale);
  if (a == 0) {
    const int32_t root = b == 0 ? 0 : SaturateToInt32((-kScale * c + b / 2) / b);
    return {root, root};
  }
  const double discriminant = static_cast<double>(b) * b - 4.0 * a * c;  // Can exceed 64 bits.
  if (discriminant <= 0) return {};
  const auto solve = [&](int64_t root) { return SaturateToInt32(((root - b) * kScale + a) / (2 * int64_t{a})); };
  const int64_t root = std::llround(std::sqrt(discriminant));
  return {solve(root), solve(-root)};
}

}  // namespace vrt
