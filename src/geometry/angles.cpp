/*
 * Provides sines and cosines from an integer table, and angles of points from a floating-point
 * arctangent. An angle is wrapped into one turn, folded onto the first quarter and looked up, and
 * the quadrant then gives the sign. Since y points down, the upper half has negative sines. Which
 * quadrant owns an axis matters throughout, because the folding and the point functions each rely
 * on their own boundaries.
 */
#include "geometry/angles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vrt {
namespace {

// The two conversions differ in their last digits, and rounded results depend on that.
constexpr double kTenthsPerRadian = 572.9577951;
constexpr double kTenthsPerAtanRadian = 572.9578;

// sin(d degrees) * 16384, rounded. Entry 47 is one too high, and stored drawings were made with it.
constexpr std::array<int16_t, 91> kSineTable = {
    0,     286,   572,   857,   1143,  1428,  1713,  1997,  2280,  2563,  2845,  3126,  3406,  3686,  3964,  4240,
    4516,  4790,  5063,  5334,  5604,  5872,  6138,  6402,  6664,  6924,  7182,  7438,  7692,  7943,  8192,  8438,
    8682,  8923,  9162,  9397,  9630,  9860,  10087, 10311, 10531, 10749, 10963, 11174, 11381, 11585, 11786, 11983,
    12176, 12365, 12551, 12733, 12911, 13085, 13255, 13421, 13583, 13741, 13894, 14044, 14189, 14330, 14466, 14598,
    14726, 14849, 14968, 15082, 15191, 15296, 15396, 15491, 15582, 15668, 15749, 15826, 15897, 15964, 16026, 16083,
    16135, 16182, 16225, 16262, 16294, 16322, 16344, 16362, 16374, 16382, 16384};

// The coordinates are doubles, so the products with the radii cannot overflow an integer.
AngleTenths EllipseAtan(double x, double y, int32_t rx, int32_t ry) {
  // Adding 0.0 turns -0.0 into +0.0, so that a zero product cannot flip the half turn's sign.
  return static_cast<AngleTenths>(RoundToInt32(std::atan2(rx * y + 0.0, ry * x + 0.0) * kTenthsPerAtanRadian));
}

}  // namespace

AngleTenths WrapAngleTenths(AngleTenths angle) {
  if (angle < 0) return AddAnglesTenths(angle, 0);
  // Shifting by one keeps whole turns at the top of the range: 3601 gives 1, and 7200 gives 7199 %
  // 3600 + 1 = 3600.
  if (angle > kFullTurn) return static_cast<AngleTenths>((angle - 1) % kFullTurn + 1);
  return angle;
}

AngleTenths AddAnglesTenths(AngleTenths a, AngleTenths b) {
  // The sum is formed as an int, so two 16-bit angles cannot overflow. The remainder keeps the
  // sign of the sum: -900 stays -900, and the next line makes it 2700.
  const int sum = (a + b) % kFullTurn;
  return static_cast<AngleTenths>(sum < 0 ? sum + kFullTurn : sum);
}

double AngleTenthsToRadians(AngleTenths angle) {
  const int wrapped = WrapAngleTenths(angle);
  // Angles past the half turn become negative: 2700 turns into -900, which is -pi/2. The half turn
  // itself stays positive.
  return (wrapped > kHalfTurn ? wrapped - kFullTurn : wrapped) / kTenthsPerRadian;
}

FoldedAngle FoldAngleTenths(AngleTenths angle) {
  const AngleTenths wrapped = WrapAngleTenths(angle);
  const bool lower = wrapped >= kHalfTurn;
  const auto in_half = static_cast<AngleTenths>(lower ? wrapped - kHalfTurn : wrapped);
  // The lower half is first turned back by 1800, so 2100 gives 300 in the lower left. Past the
  // quarter the angle is mirrored: 3000 gives 1200, then 600 in the lower right. A full turn ends
  // as 0 in the lower right.
  if (in_half <= kQuarterTurn) return {in_half, lower ? Quadrant::LowerLeft : Quadrant::UpperRight};
  return {static_cast<AngleTenths>(kHalfTurn - in_half), lower ? Quadrant::LowerRight : Quadrant::UpperLeft};
}

int32_t LookupSineTenths(AngleTenths angle) {
  const int clamped = std::clamp<int>(angle, 0, kQuarterTurn);
  const int degrees = clamped / 10;
  const int tenths = clamped % 10;
  const int32_t sine = kSineTable[degrees];
  // For 305 the entries are 8192 and 8438, and (246 * 5 + 5) / 10 = 123 makes 8315. Whole degrees
  // return early, which also keeps 900 from reading past the last entry.
  return tenths == 0 ? sine : sine + ((kSineTable[degrees + 1] - sine) * tenths + 5) / 10;
}

int32_t SinTenths(AngleTenths angle) {
  const auto [folded, quadrant] = FoldAngleTenths(angle);
  const int32_t sine = LookupSineTenths(folded);
  return quadrant == Quadrant::UpperRight || quadrant == Quadrant::UpperLeft ? -sine : sine;
}

int32_t CosTenths(AngleTenths angle) {
  const auto [folded, quadrant] = FoldAngleTenths(angle);
  // The cosine is the sine of the complement: 1200 folds to 600, the lookup at 300 gives 8192, and
  // the upper left makes it -8192.
  const int32_t cosine = LookupSineTenths(static_cast<AngleTenths>(kQuarterTurn - folded));
  return quadrant == Quadrant::UpperLeft || quadrant == Quadrant::LowerLeft ? -cosine : cosine;
}

int32_t ScaleBySinTenths(AngleTenths angle, int32_t value) { return MulDivRound(SinTenths(angle), value, kSineScale); }

int32_t ScaleByCosTenths(AngleTenths angle, int32_t value) { return MulDivRound(CosTenths(angle), value, kSineScale); }

IntPoint PointAtAngle(IntPoint centre, AngleTenths angle, int32_t rx, int32_t ry) {
  // At 900 with radii of 100 the offset is (0, -100), straight up on the screen.
  return centre + IntPoint{ScaleByCosTenths(angle, rx), ScaleBySinTenths(angle, ry)};
}

Quadrant GetVectorQuadrant(IntPoint vector) {
  // Testing x > 0 first puts the +x axis in the upper right; the vertical axes fall to the left
  // quadrants below.
  if (vector.x > 0) return vector.y <= 0 ? Quadrant::UpperRight : Quadrant::LowerRight;
  if (vector == IntPoint{}) return Quadrant::None;
  return vector.y < 0 ? Quadrant::UpperLeft : Quadrant::LowerLeft;
}

// The result is signed, unlike that of PointAngleTenths: the point (0, -1) with unit radii gives
// -900, as y is not flipped.
AngleTenths EllipseAtanTenths(int32_t x, int32_t y, int32_t rx, int32_t ry) { return EllipseAtan(x, y, rx, ry); }

AngleTenths PointAngleTenths(IntPoint vector, int32_t rx, int32_t ry) {
  const Quadrant quadrant = GetVectorQuadrant(vector);
  if (quadrant == Quadrant::None) return 0;

  // A vector in the lower half is measured after a half turn.
  const bool lower = quadrant == Quadrant::LowerLeft || quadrant == Quadrant::LowerRight;
  const DoublePoint v = ToDoublePoint(vector);
  AngleTenths angle = 0;
  // Negating x and dropping the sign of y is a half turn for a lower vector, so one formula serves
  // both halves. For (1, 1) with unit radii it measures (-1, 1) as 1350, and adding 1800 gives
  // 3150. Zero radii never reach the arctangent: ry of 0 leaves 0, and otherwise rx of 0 gives a
  // quarter turn.
  if (ry != 0) angle = rx == 0 ? kQuarterTurn : EllipseAtan(lower ? -v.x : v.x, std::abs(v.y), rx, ry);
  return lower ? static_cast<AngleTenths>(angle + kHalfTurn) : angle;
}

}  // namespace vrt
