// Turning points by an angle in tenths of a degree, in integers throughout.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/point.h"

namespace vrt {

// For devices whose pixels are not square: the turn is made with y scaled by denominator / numerator.
struct RotationAspect {
  int32_t numerator = 1;
  int32_t denominator = 1;
};

// Counter-clockwise on the screen; only the low 16 bits of the angle count. Whole turns change nothing. Otherwise
// offsets from the centre are rounded away from zero: positive ones from a quarter up, negative ones always, and
// by a further unit from three quarters up.
[[nodiscard]] IntPoint RotatePointTenths(IntPoint point, IntPoint centre, int32_t angle, RotationAspect aspect = {});
void RotatePointsTenths(std::span<IntPoint> points, IntPoint centre, int32_t angle, RotationAspect aspect = {});

}  // namespace vrt
