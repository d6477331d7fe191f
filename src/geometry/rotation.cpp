#include "geometry/rotation.h"

#include <cmath>
#include <cstdlib>

#include "base/checked.h"
#include "geometry/angles.h"
#include "geometry/point_math.h"

namespace vrt {
namespace {

// Half of kSineScale: dividing by it leaves half units.
constexpr int kHalfUnitBits = 13;
constexpr int64_t kHalfUnit = 1 << kHalfUnitBits;
constexpr double kMaxHalfUnits = 0x1p62;

// Halves are rounded away from zero.
int32_t DivRoundSaturate(int64_t dividend, int64_t divisor) {
  if (divisor == 0) return dividend > 0 ? INT32_MAX : dividend < 0 ? INT32_MIN : 0;
  const int64_t magnitude = (std::abs(dividend) + std::abs(divisor) / 2) / std::abs(divisor);
  return SaturateToInt32((dividend < 0) != (divisor < 0) ? -magnitude : magnitude);
}

// a * sine * n / d + b * cosine, rounded to half units and then to whole ones.
int32_t RotateComponentFixed(int64_t a, int64_t b, int32_t cosine, int32_t sine, int32_t n, int32_t d) {
  const int64_t across = a * n;
  const int64_t along = b * d;
  const double estimate = (static_cast<double>(across) * sine + static_cast<double>(along) * cosine) / kHalfUnit;
  if (std::abs(estimate) > kMaxHalfUnits) return RoundToInt32(d == 0 ? estimate : estimate / (2.0 * d));

  // The sum needs up to 78 bits, so it is kept as half units and a rest.
  const int64_t low = (across & (kHalfUnit - 1)) * sine + (along & (kHalfUnit - 1)) * cosine;
  const int64_t high = (across >> kHalfUnitBits) * sine + (along >> kHalfUnitBits) * cosine;
  const bool negative = high + (low >> kHalfUnitBits) < 0;
  const int64_t half_units = high + ((negative ? low - kHalfUnit / 2 : low + kHalfUnit / 2) >> kHalfUnitBits);
  return DivRoundSaturate(half_units, 2 * int64_t{d});
}

}  // namespace

IntPoint RotatePointTenths(IntPoint point, IntPoint centre, int32_t angle, RotationAspect aspect) {
  RotatePointsTenths({&point, 1}, centre, angle, aspect);
  return point;
}

void RotatePointsTenths(std::span<IntPoint> points, IntPoint centre, int32_t angle, RotationAspect aspect) {
  const auto tenths = static_cast<AngleTenths>(angle);
  if (tenths % kFullTurn == 0) return;
  const int32_t cosine = CosTenths(tenths);
  const int32_t sine = SinTenths(tenths);
  const auto [n, d] = aspect;
  for (IntPoint& point : points) {
    const auto [dx, dy] = SubtractSaturated(point, centre);
    point = AddSaturated(centre, {RotateComponentFixed(-int64_t{dy}, dx, cosine, sine, d, n),
                                  RotateComponentFixed(dx, dy, cosine, sine, n, d)});
  }
}

}  // namespace vrt
