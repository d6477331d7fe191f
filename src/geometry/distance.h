// Distances, fixed-point square roots and the roots of quadratics in curve-parameter units.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/point.h"

namespace vrt {

// A signed 16.16 fixed-point number.
using Fixed16 = int32_t;
inline constexpr Fixed16 kFixed16One = 65536;

// Rounded to nearest. The differences are taken in 32 bits; a distance beyond INT32_MAX gives INT32_MAX.
int32_t ComputeDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
int32_t ComputePointDistance(IntPoint a, IntPoint b);

// The square root as 32.32 fixed point, truncated. The integer part and the first fraction bit are exact.
uint64_t IntegerSqrt64(uint64_t n);

struct Fixed32 {
  uint32_t fraction;
  uint32_t integer;
};

// The square root of the 64-bit number with these halves, by way of doubles.
Fixed32 SqrtToFixed32(uint32_t low, uint32_t high);
// From 2^30 on, the integer part reaches the sign bit.
Fixed16 SqrtToFixed16(uint32_t n);

// The two roots of a * t^2 + b * t + c = 0, times 1024. Callers accept 1..1024 only, so 0 stands for no root; a
// double root counts as none.
using QuadraticRoots = std::array<int32_t, 2>;
QuadraticRoots SolveQuadratic1024(double a, double b, double c);
// The same in integers, with the discriminant's root rounded to a whole number.
QuadraticRoots SolveQuadraticTenBit(int32_t a, int32_t b, int32_t c);

}  // namespace vrt
