/*
 * Finds the rim points of an elliptical pen in a frame where the ellipse is upright. Path vectors
 * are turned back into that frame and matched to rim angles by their normals. Offset makes a
 * vector from such an angle, and Place turns it forward again and adds the centre. A round pen has
 * angle 0 and skips both rotations.
 */
#include "raster/stroke/pen_tip.h"

#include "base/checked.h"
#include "geometry/point_math.h"
#include "geometry/rotation.h"

namespace vrt {
namespace {

constexpr int kDefaultMiterAngle = 110;
constexpr int kMinMiterAngle = 100;
constexpr int kMaxMiterAngle = 600;
// On a slighter turn a bevel looks the same.
constexpr AngleTenths kMinMiterTurn = 100;

// Rounded up; `fallback` for a size that is not positive.
int32_t HalfOr(int32_t size, int32_t fallback) { return size > 0 ? size - size / 2 : fallback; }

// A quarter turn counter-clockwise on the screen.
IntPoint LeftOf(IntPoint direction) { return {direction.y, -direction.x}; }

}  // namespace

AngleTenths MiterAngleToTenths(int16_t miter_angle) {
  const int angle = miter_angle == 0 ? kDefaultMiterAngle : miter_angle;
  // The corner's angle becomes a change of direction: 110 gives 1690, so a turn of up to 169
  // degrees can have a miter.
  return static_cast<AngleTenths>(kHalfTurn - std::clamp(angle, kMinMiterAngle, kMaxMiterAngle));
}

// The order of the members matters: the height falls back on the half width, and IsRound needs
// both. A size of 5 by 0 gives halves of 3 and 3.
PenTip::PenTip(const StrokeStyle& style)
    : half_width_(HalfOr(style.size.width, 1)),
      half_height_(HalfOr(style.size.height, half_width_)),
      angle_(IsRound() ? 0 : style.angle),
      miter_threshold_(MiterAngleToTenths(style.miter_angle)) {}

IntPoint PenTip::Offset(AngleTenths angle) const { return PointAtAngle({}, angle, half_width_, half_height_); }

IntPoint PenTip::Place(IntPoint centre, IntPoint offset) const {
  return AddSaturated(centre, angle_ == 0 ? offset : RotatePointTenths(offset, {}, angle_));
}

RimAngles PenTip::CapAngles(IntPoint end, IntPoint neighbour) const {
  // For an end at (0, 0) and a neighbour at (10, 0) the normal points up, so the angles are 900
  // and 2700, and the way between them passes the side away from the path.
  const IntPoint normal = LeftOf(VectorInPenFrame(end, neighbour));
  return {RimAngleFacing(normal), RimAngleFacing(-normal)};
}

std::optional<PathTurn> PenTip::MeasureTurn(IntPoint previous, IntPoint vertex, IntPoint next) const {
  const IntPoint to_previous = VectorInPenFrame(vertex, previous);
  const IntPoint to_next = VectorInPenFrame(vertex, next);
  const PathTurn turn{to_previous, to_next, PointAngleTenths(-to_previous), PointAngleTenths(to_next)};
  if (turn.Amount() == 0) return std::nullopt;
  return turn;
}

RimAngles PenTip::ComputeJoinOffsetAngles(const PathTurn& turn) const {
  if (IsRound()) {
    // Arriving at 0 and leaving at 900 is a counter-clockwise turn, so the outside is on the right
    // and the rim runs from 2700 to 0.
    const AngleTenths outward = turn.IsClockwise() ? kQuarterTurn : -kQuarterTurn;
    return {AddAnglesTenths(turn.incoming, outward), AddAnglesTenths(turn.outgoing, outward)};
  }
  const auto outer_rim = [&](IntPoint travel) { return RimAngleFacing(LeftOf(turn.IsClockwise() ? travel : -travel)); };
  return {outer_rim(-turn.to_previous), outer_rim(turn.to_next)};
}

std::optional<IntPoint> PenTip::ComputeMiterPoint(const PathTurn& turn) const {
  // A clockwise turn of 90 degrees has an Amount of 2700; this makes it 900.
  const int amount = turn.IsClockwise() ? kFullTurn - turn.Amount() : turn.Amount();
  if (amount < kMinMiterTurn || amount > miter_threshold_) return std::nullopt;
  if (IsRound()) return RoundMiterPoint(turn);
  const RimAngles rim = ComputeJoinOffsetAngles(turn);
  const IntPoint before = Offset(rim.from);
  const IntPoint after = Offset(rim.to);
  return IntersectLines(AddSaturated(turn.to_previous, before), before, after, AddSaturated(turn.to_next, after));
}

IntPoint PenTip::VectorInPenFrame(IntPoint from, IntPoint to) const {
  const IntPoint vector = SubtractSaturated(to, from);
  return angle_ == 0 ? vector : RotatePointTenths(vector, {}, kFullTurn - angle_);
}

// The radii change places because the normals of an ellipse scale inversely to its points.
AngleTenths PenTip::RimAngleFacing(IntPoint normal) const {
  return static_cast<AngleTenths>(PointAngleTenths(normal, half_height_, half_width_) % kFullTurn);
}

// On the bisector of the angle that the two legs leave open on the outside.
IntPoint PenTip::RoundMiterPoint(const PathTurn& turn) const {
  // Arriving at 0 and leaving at 900 gives legs at 1800 and 900, a half of 1350 and a bisector at
  // 3150. With a half width of 10 the miter point lies about 14 from the vertex.
  const AngleTenths backward = AddAnglesTenths(turn.incoming, kHalfTurn);
  const AngleTenths first_leg = turn.IsClockwise() ? turn.outgoing : backward;
  const AngleTenths second_leg = turn.IsClockwise() ? backward : turn.outgoing;
  const auto half = static_cast<AngleTenths>(AddAnglesTenths(second_leg, static_cast<AngleTenths>(-first_leg)) / 2);
  const int32_t sine = -SinTenths(half);
  const int32_t distance = sine == 0 ? 0 : SaturateToInt32(int64_t{half_width_} * kSineScale / sine);
  return PointAtAngle({}, AddAnglesTenths(first_leg, half), distance, distance);
}

}  // namespace vrt
