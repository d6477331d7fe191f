/*
 * Checks angle and distance arithmetic against floating point or exact integers, over wide ranges
 * of input and at the extremes of int32. Angles are in tenths of a degree, 3600 to a turn, and
 * sines and cosines are scaled by 16384. As y grows downwards, an angle counted anticlockwise from
 * the x axis starts out with a negative y.
 */
#include "geometry/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/distance.h"

namespace vrt {
namespace {

double Radians(int tenths) { return tenths * std::numbers::pi / 1800; }

TEST(Angles, EverySineAndCosineIsCloseToTheTrueOne) {
  for (int a = INT16_MIN; a <= INT16_MAX; ++a) {
    const auto angle = static_cast<AngleTenths>(a);
    ASSERT_NEAR(SinTenths(angle), -16384 * std::sin(Radians(a)), 1.6) << a;
    ASSERT_NEAR(CosTenths(angle), 16384 * std::cos(Radians(a)), 1.6) << a;
  }
  for (AngleTenths a = 0; a <= 900; a += 10) {
    // The entry for 47 degrees is the one that differs from plain rounding: 16384 * sin(47°) is
    // about 11982.499, which rounds to 11982, while the table holds 11983.
    EXPECT_EQ(LookupSineTenths(a), a == 470 ? 11983 : std::lround(16384 * std::sin(Radians(a))));
  }
  EXPECT_EQ(LookupSineTenths(5), 143);
  EXPECT_EQ(LookupSineTenths(1), 29);
}

TEST(Angles, EveryAngleIsFoundAgainOnACircleAndOnAnEllipse) {
  for (int a = 0; a < 3600; ++a) {
    const auto at = [a](double rx, double ry) {
      return IntPoint{RoundToInt32(rx * std::cos(Radians(a))), RoundToInt32(-ry * std::sin(Radians(a)))};
    };
    ASSERT_EQ(PointAngleTenths(at(1e6, 1e6)), a);
    ASSERT_EQ(PointAngleTenths(at(2e9, 3e5), 2000000000, 300000), a);
  }
}

TEST(Angles, DegenerateVectorsAndRadii) {
  EXPECT_EQ(PointAngleTenths({0, 0}), 0);
  // One unit below the axis is 0.0006 degrees short of a full turn, which rounds up to 3600 and is
  // not folded back to 0.
  EXPECT_EQ(PointAngleTenths({100000, 1}), 3600);
  EXPECT_EQ(PointAngleTenths({INT32_MIN, INT32_MIN}), 1350);
  EXPECT_EQ(PointAngleTenths({INT32_MIN, 0}), 1800);
  EXPECT_EQ(PointAngleTenths({3, 4}, 0, 5), 2700);
  EXPECT_EQ(PointAngleTenths({3, 4}, 5, 0), 1800);
  EXPECT_EQ(EllipseAtanTenths(1, -1, 1, 1), -450);
}

TEST(Angles, WrappingKeepsAFullTurnButAddingDoesNot) {
  EXPECT_EQ(WrapAngleTenths(3600), 3600);
  EXPECT_EQ(WrapAngleTenths(7200), 3600);
  EXPECT_EQ(WrapAngleTenths(-3600), 0);
  EXPECT_EQ(WrapAngleTenths(3601), 1);
  EXPECT_EQ(AddAnglesTenths(3000, 600), 0);
  EXPECT_EQ(AddAnglesTenths(-100, 0), 3500);
  // Radians come out between -π and π: 270 degrees become -90, and -180 becomes +180.
  EXPECT_NEAR(AngleTenthsToRadians(2700), Radians(-900), 1e-9);
  EXPECT_NEAR(AngleTenthsToRadians(-1800), Radians(1800), 1e-9);
}

TEST(Distances, AgreeWithTheExactRootAtEverySize) {
  std::mt19937 random(1);
  for (int i = 0; i < 20000; ++i) {
    // The shifts reach 31 and 30, so the values range from 30 bits down to one or two, and pairs
    // of very unequal size occur.
    const auto x = static_cast<int32_t>(random() >> (2 + i % 30));
    const auto y = static_cast<int32_t>(random() >> (2 + i % 29));
    const int64_t square = int64_t{x} * x + int64_t{y} * y;
    const int64_t r = ComputeDistance(5, -5, 5 - x, y - 5);
    // r is the integer nearest to the root when square lies between (r - 1/2)² and (r + 1/2)²; in
    // integers that means above r² - r and up to r² + r.
    ASSERT_TRUE(square <= r * r + r && (r == 0 || square > r * r - r)) << x << ", " << y;
    ASSERT_EQ(static_cast<int64_t>((IntegerSqrt64(square) + 0x80000000) >> 32), r);
  }
  // 1073774592 = r^2 + r for r = 32768 is the last square that rounds down.
  EXPECT_EQ(IntegerSqrt64(1073774592) >> 31, 2u * 32768);
  EXPECT_EQ(IntegerSqrt64(1073774593) >> 31, 2u * 32768 + 1);
  EXPECT_EQ(ComputePointDistance({0, 0}, {INT32_MIN, INT32_MIN}), INT32_MAX);
}

TEST(Distances, FixedPointRoots) {
  EXPECT_EQ(SqrtToFixed16(9), 3 * kFixed16One);
  EXPECT_EQ(SqrtToFixed16(2), 92681);
  EXPECT_EQ(SqrtToFixed32(0, 1).integer, 65535u);  // The high word counts 2^32 - 1.
  EXPECT_EQ(SqrtToFixed32(UINT32_MAX, UINT32_MAX).integer, UINT32_MAX);
}

TEST(Distances, QuadraticRootsInBothForms) {
  const struct {
    int32_t a, b, c;
    QuadraticRoots roots;
  } cases[] = {{16, -16, 3, {768, 256}},
               {-16, 16, -3, {256, 768}},
               {4, -4, 1, {0, 0}},
               {1, 0, 1, {0, 0}},
               {0, 3, -2, {683, 683}},
               {0, 0, 5, {0, 0}},
               {0, 1, INT32_MIN, {INT32_MAX, INT32_MAX}}};
  // Roots come scaled by 1024: 3x = 2 gives 682.67, so 683. A negative a swaps the order, 256
  // before 768.
  for (const auto& [a, b, c, roots] : cases) {
    EXPECT_EQ(SolveQuadratic1024(a, b, c), roots);
    EXPECT_EQ(SolveQuadraticTenBit(a, b, c), roots);
  }
}

}  // namespace
}  // namespace vrt
