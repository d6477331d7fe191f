// Points and sizes. The y axis points down, in drawing and device coordinates alike.
#pragma once

#include <cstdint>

namespace vrt {

// A point or a vector. Sums and differences wrap around at 32 bits.
struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;

  constexpr IntPoint& operator+=(IntPoint other) { return *this = *this + other; }
  constexpr IntPoint& operator-=(IntPoint other) { return *this = *this - other; }

  friend constexpr IntPoint operator+(IntPoint a, IntPoint b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr IntPoint operator-(IntPoint a, IntPoint b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr IntPoint operator-(IntPoint a) { return {-a.x, -a.y}; }
  friend constexpr bool operator==(IntPoint, IntPoint) = default;
};

struct IntSize {
  int32_t width = 0;
  int32_t height = 0;

  friend constexpr bool operator==(IntSize, IntSize) = default;
};

struct DoublePoint {
  double x = 0;
  double y = 0;

  friend constexpr DoublePoint operator+(DoublePoint a, DoublePoint b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr DoublePoint operator-(DoublePoint a, DoublePoint b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr DoublePoint operator*(DoublePoint a, double factor) { return {a.x * factor, a.y * factor}; }
  friend constexpr bool operator==(DoublePoint, DoublePoint) = default;
};

constexpr DoublePoint ToDoublePoint(IntPoint point) {
  return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

}  // namespace vrt
