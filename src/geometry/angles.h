// Angles in tenths of a degree, and the integer trigonometry that makes arcs come out alike on every device.
#pragma once

#include <cstdint>

#include "geometry/point.h"
#include "geometry/rounding.h"

namespace vrt {

// Counter-clockwise on the screen: 0 is +x, 900 is up (-y), 1800 is -x, 2700 is down.
using AngleTenths = int16_t;

inline constexpr AngleTenths kQuarterTurn = 900;
inline constexpr AngleTenths kHalfTurn = 1800;
inline constexpr AngleTenths kFullTurn = 3600;
// What sines and cosines use for 1.0.
inline constexpr int32_t kSineScale = 16384;

// Counted counter-clockwise from the upper right. Only the zero vector has none.
enum class Quadrant { UpperRight = 1, UpperLeft = 2, LowerLeft = 3, LowerRight = 4, None = 5 };

struct FoldedAngle {
  AngleTenths angle;  // From the x axis: 0..900.
  Quadrant quadrant;
};

// Into 0..3600; a positive whole number of turns gives 3600, not 0.
AngleTenths WrapAngleTenths(AngleTenths angle);
// The sum, in 0..3599.
AngleTenths AddAnglesTenths(AngleTenths a, AngleTenths b);
// In -pi..pi.
double AngleTenthsToRadians(AngleTenths angle);
FoldedAngle FoldAngleTenths(AngleTenths angle);

// The sine of an angle in 0..900, interpolated between whole degrees.
int32_t LookupSineTenths(AngleTenths angle);
// For a y axis that points down: negative between 0 and 1800.
int32_t SinTenths(AngleTenths angle);
int32_t CosTenths(AngleTenths angle);
int32_t ScaleBySinTenths(AngleTenths angle, int32_t value);
int32_t ScaleByCosTenths(AngleTenths angle, int32_t value);
// The point at a parametric angle on the ellipse with these radii.
IntPoint PointAtAngle(IntPoint centre, AngleTenths angle, int32_t rx, int32_t ry);

// The +x axis is in the upper right, the -x axis and the +y axis in the lower left, the -y axis in the upper left.
Quadrant GetVectorQuadrant(IntPoint vector);
// atan2(rx * y, ry * x) in tenths, halves rounded away from zero.
AngleTenths EllipseAtanTenths(int32_t x, int32_t y, int32_t rx, int32_t ry);
// The direction of a vector or, given radii, the parametric angle of a point on that ellipse. The zero vector gives
// 0, and a vector just below the +x axis 3600.
AngleTenths PointAngleTenths(IntPoint vector, int32_t rx = 1, int32_t ry = 1);

}  // namespace vrt
