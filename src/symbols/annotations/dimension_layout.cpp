/*
 * Derives the lines, the measured value and the label's place of a dimension from its two ends and
 * one point of the dimension line. Nothing is cached: run() sorts the case into horizontal,
 * vertical or slanted, and Foot projects points onto the dimension line accordingly. The other
 * results are mostly built from these feet. The two ends are expected in the order that
 * AreEndsInOrder tests, because the sides and the lengthening depend on it.
 */
#include "symbols/annotations/dimension_layout.h"

#include <algorithm>
#include <tuple>

#include "base/checked.h"
#include "geometry/distance.h"
#include "geometry/point_math.h"

namespace vrt {
namespace {

IntPoint Moved(IntPoint point, IntPoint step, bool forward) {
  return forward ? AddSaturated(point, step) : SubtractSaturated(point, step);
}

// A value on an end is still within: with ends at 10 and 50, 10 is Within and 9 is BeforeFirst.
// The lower coordinate counts as the first end.
LabelSide SideOf(int32_t value, int32_t one_end, int32_t other_end) {
  if (value < std::min(one_end, other_end)) return LabelSide::BeforeFirst;
  return value > std::max(one_end, other_end) ? LabelSide::BeyondSecond : LabelSide::Within;
}

}  // namespace

IntPoint OffsetPointToward(IntPoint point, int32_t length, IntPoint from, IntPoint to) {
  const IntPoint direction = SubtractSaturated(to, from);
  // A level direction is handled here because the formula below divides by direction.y. Without
  // any direction, the point stays where it is.
  if (direction.y == 0) return direction.x == 0 ? point : Moved(point, {length, 0}, direction.x > 0);
  // Toward (30, 40) from the origin, a length of 100 gives a dy of about 80 and a dx of 80 * 30 /
  // 40, about 60.
  const double dy = static_cast<double>(length) * SinTenths(PointAngleTenths(direction)) / kSineScale;
  return AddSaturated(point, TruncatePoint({dy * direction.x / direction.y, dy}));
}

bool AreEndsInOrder(AnnotationKind kind, IntPoint first, IntPoint second) {
  if (kind == AnnotationKind::VerticalDimension) return std::tie(first.y, first.x) <= std::tie(second.y, second.x);
  return std::tie(first.x, first.y) <= std::tie(second.x, second.y);
}

DimensionLayout::Run DimensionLayout::run() const {
  if (!aligned()) return kind_ == AnnotationKind::VerticalDimension ? Run::Vertical : Run::Horizontal;
  // Slanted therefore means that the ends differ in both x and y. Slope() relies on this to avoid
  // dividing by zero, and Foot to take -1 / slope. Ends that coincide count as horizontal.
  if (first_.y == second_.y) return Run::Horizontal;
  return first_.x == second_.x ? Run::Vertical : Run::Slanted;
}

double DimensionLayout::Slope() const {
  const DoublePoint along = ToDoublePoint(second_) - ToDoublePoint(first_);
  return along.y / along.x;
}

IntPoint DimensionLayout::Foot(IntPoint point) const {
  if (run() == Run::Horizontal) return {point.x, anchor_.y};
  if (run() == Run::Vertical) return {anchor_.x, point.y};
  // Intersects the dimension line with its normal through the point. With a slope of 1 and the
  // anchor at (0, 20), the point (40, 40) gives intercepts of 20 and 80, so x is -60 / -2 = 30 and
  // the foot is (30, 50).
  const double slope = Slope();
  const double intercept = anchor_.y - slope * anchor_.x;
  const double normal_slope = -1 / slope;
  const double normal_intercept = point.y - normal_slope * point.x;
  const double x = (intercept - normal_intercept) / (normal_slope - slope);
  return TruncatePoint({x, slope * x + intercept});
}

int32_t DimensionLayout::GetMeasuredValue() const {
  // The feet drop the axis that is not measured: for ends (0, 0) and (30, 40), a horizontal
  // dimension gives 30 and an aligned one 50.
  return aligned() ? ComputePointDistance(first_, second_) : ComputePointDistance(Foot(first_), Foot(second_));
}

LabelSide DimensionLayout::LocateLabel() const {
  const IntPoint a = Foot(first_);
  const IntPoint b = Foot(second_);
  // An aligned dimension is compared by y when its feet share the same x, as they do when it runs
  // vertically.
  const bool by_x = aligned() ? a.x != b.x : run() == Run::Horizontal;
  return by_x ? SideOf(anchor_.x, a.x, b.x) : SideOf(anchor_.y, a.y, b.y);
}

DimensionLayout::LabelDirection DimensionLayout::GetLabelDirection(LabelOrientation orientation) const {
  if (run() == Run::Horizontal) {
    const bool below = first_.y < anchor_.y;
    return {below ? kHalfTurn : AngleTenths{0}, below};
  }
  if (run() == Run::Vertical) {
    const bool left = anchor_.x <= first_.x;
    return {static_cast<AngleTenths>(kQuarterTurn + (left ? 0 : kHalfTurn)), left};
  }
  // The height of the dimension line at the first end's x tells on which side of the measured
  // points it runs. For ends (0, 0) and (40, 40) and the anchor (0, 20) it is 20, which is not
  // less than 0, so the label is flipped unless it is AlongUpright.
  const int64_t line_y = int64_t{anchor_.y} + TruncateToInt32(Slope() * (static_cast<double>(first_.x) - anchor_.x));
  const bool flip = line_y >= first_.y && orientation != LabelOrientation::AlongUpright;
  const AngleTenths angle = PointAngleTenths(SubtractSaturated(second_, first_));
  return {static_cast<AngleTenths>(angle + (flip ? kHalfTurn : 0)), flip};
}

// Whether the label reads from the second end to the first.
bool DimensionLayout::ReadsBackward(LabelOrientation orientation, bool flip) const {
  if (run() == Run::Slanted) return flip;
  switch (orientation) {
    case LabelOrientation::AlongUpright: return run() == Run::Vertical;
    case LabelOrientation::VerticalOnly: return run() == Run::Vertical && flip;
    case LabelOrientation::Horizontal:
    case LabelOrientation::Fixed: return false;
    default: return flip;
  }
}

IntPoint DimensionLayout::GetLabelAnchor(const LabelPlacement& placement, bool flip) const {
  if (placement.position == LabelPosition::InMiddle) {
    return Foot(IntRect{first_.x, first_.y, second_.x, second_.y}.Centre());
  }
  // Start and end follow the reading direction, so they swap ends when the label reads backward. A
  // position that is neither of the two gets the foot of the second end.
  const LabelPosition at_first =
      ReadsBackward(placement.orientation, flip) ? LabelPosition::AtEnd : LabelPosition::AtStart;
  return Foot(placement.position == at_first ? first_ : second_);
}

LineSegment DimensionLayout::ExtensionLine(IntPoint end, const DimensionStyle& style) const {
  const IntPoint foot = Foot(end);
  const IntPoint start = OffsetPointToward(end, style.gap, end, foot);
  // Going from the end to the foot, the same direction carries the line past the foot by the
  // overshoot.
  if (run() == Run::Slanted) return {start, OffsetPointToward(foot, style.overshoot, end, foot)};

  const bool horizontal = run() == Run::Horizontal;
  const auto across = [&](int32_t length) { return horizontal ? IntPoint{0, length} : IntPoint{length, 0}; };
  const auto side = horizontal ? foot.y <=> end.y : foot.x <=> end.x;
  // With the end at (0, 100), the foot at (0, 0), a gap of 2 and an overshoot of 3, the line runs
  // from (0, 98) to (0, -3). If foot and end coincide, the comparisons differ on purpose of
  // direction: the gap goes to the negative side and the overshoot to the positive one.
  return {aligned() ? start : Moved(end, across(style.gap), side > 0), Moved(foot, across(style.overshoot), side >= 0)};
}

LineSegment DimensionLayout::Lengthen(LineSegment line, int32_t length) const {
  if (aligned()) {
    return {OffsetPointToward(line.from, length, line.to, line.from),
            OffsetPointToward(line.to, length, line.from, line.to)};
  }
  // Assumes that line.from is the left or upper foot: 10 to 50 lengthened by 5 becomes 5 to 55.
  const IntPoint step = run() == Run::Horizontal ? IntPoint{length, 0} : IntPoint{0, length};
  return {SubtractSaturated(line.from, step), AddSaturated(line.to, step)};
}

DimensionLines DimensionLayout::GetLines(const DimensionStyle& style) const {
  const LineSegment feet{Foot(first_), Foot(second_)};
  const LabelSide side = LocateLabel();
  // Both extension lines are worked out whatever style.extension_lines says.
  DimensionLines lines{{ExtensionLine(first_, style), ExtensionLine(second_, style)}, feet};
  if (style.arrows_outside) {
    const LineSegment tails = Lengthen(feet, style.outside_length);
    // A label outside replaces the tail on its side. With feet at 10 and 50, an outside length of
    // 5 and the label at 80, the pieces are 5 to 10 and 50 to 80.
    lines.dimension = {side == LabelSide::BeforeFirst ? anchor_ : tails.from, feet.from};
    lines.outer = {feet.to, side == LabelSide::BeyondSecond ? anchor_ : tails.to};
  } else if (side != LabelSide::Within) {
    // The leader goes to the nearer foot, and to the first one if an aligned dimension has both
    // equally far.
    const bool to_first = aligned() ? ComputePointDistance(anchor_, feet.from) <= ComputePointDistance(anchor_, feet.to)
                                    : side == LabelSide::BeforeFirst;
    lines.outer = {anchor_, to_first ? feet.from : feet.to};
  }
  return lines;
}

}  // namespace vrt
