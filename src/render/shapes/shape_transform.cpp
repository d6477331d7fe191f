// Maps a shape by a matrix, keeping the kinds that are given by a rectangle for as long as the axes allow.
#include <cstdlib>

#include "base/checked.h"
#include "geometry/point_merge.h"
#include "render/shapes/shape.h"

namespace vrt {
namespace {

// Whether the way from one corner of a rectangle to the opposite one runs backward along exactly one axis.
bool IsMirrored(IntPoint top_left, IntPoint bottom_right) {
  return (bottom_right.x < top_left.x) != (bottom_right.y < top_left.y);
}

// Decided before mapping, because afterwards a tiny sweep and a nearly complete one look alike.
bool SweepsMoreThanHalf(const ShapeRecord& arc) {
  const DoublePoint centre = ToDoublePoint(arc.rect.Centre());
  const DoublePoint start = ToDoublePoint(arc.start) - centre;
  const DoublePoint end = ToDoublePoint(arc.end) - centre;
  const double clockwise_turn = start.x * end.y - start.y * end.x;
  // Ends on one ray are drawn as the whole ellipse, unless that ray is an axis.
  if (clockwise_turn == 0) return start.x * end.x > 0 && start.y * end.y > 0;
  const bool clockwise = arc.clockwise != IsMirrored(arc.rect.TopLeft(), arc.rect.BottomRight());
  return clockwise != (clockwise_turn > 0);
}

bool AreNeighbours(IntPoint a, IntPoint b) { return InflateIntRect({a.x, a.y, a.x, a.y}, 1, 1).Contains(b); }

// Left as it is, an arc whose ends have met would be drawn as the whole ellipse.
void CollapseArc(ShapeRecord& arc) {
  if (arc.start == arc.end) {
    arc.rect = {arc.start.x, arc.start.y, arc.start.x, arc.start.y};
    return;
  }
  arc.points = {arc.start, arc.end};
  if (arc.pie) AppendPointMerged(arc.points, arc.rect.Centre());
  if (arc.closed) AppendPointMerged(arc.points, arc.start);
  arc.kind = ShapeKind::Polygon;
  arc.pie = false;
}

void TransformArc(ShapeRecord& arc, const Transform& matrix) {
  const bool was_whole = arc.start == arc.end;
  const bool is_long = SweepsMoreThanHalf(arc);

  IntPoint mapped[] = {arc.start, arc.end, arc.rect.TopLeft(), arc.rect.BottomRight()};
  TransformPoints(matrix, mapped);
  const auto& [start, end, top_left, bottom_right] = mapped;
  arc.start = start;
  arc.end = end;
  arc.rect = TransformRect(matrix, arc.rect);
  if (IsMirrored(top_left, bottom_right)) arc.clockwise = !arc.clockwise;
  SnapArcEndsToEllipse(arc);

  if (was_whole || !AreNeighbours(arc.start, arc.end)) return;
  if (is_long) {
    arc.end = arc.start;
  } else {
    CollapseArc(arc);
  }
}

void TransformCorner(ShapeRecord& shape, const LinearTransform& matrix) {
  const IntPoint corner = TransformVector(matrix, {shape.corner.width, shape.corner.height});
  shape.corner = {SaturateToInt32(std::abs(int64_t{corner.x})), SaturateToInt32(std::abs(int64_t{corner.y}))};
  if (corner.x == 0 || corner.y == 0) shape.kind = ShapeKind::Rectangle;
}

}  // namespace

void TransformShape(ShapeRecord& shape, const Transform& matrix) {
  if (GetTransformKind(matrix) == TransformKind::General) NormalizeShape(shape);
  switch (shape.kind) {
    case ShapeKind::Bezier:
    case ShapeKind::Spline:
    case ShapeKind::Polygon:
    case ShapeKind::ParabolaSpline: TransformPoints(matrix, shape.points); break;
    case ShapeKind::RoundRect: TransformCorner(shape, matrix); [[fallthrough]];
    case ShapeKind::Ellipse:
    case ShapeKind::Rectangle: shape.rect = TransformRect(matrix, shape.rect); break;
    case ShapeKind::Arc: TransformArc(shape, matrix); break;
  }
}

void SnapArcEndsToEllipse(ShapeRecord& arc) {
  const ArcAngles angles(arc.rect, arc.start, arc.end);
  arc.start = angles.PointAt(angles.start);
  arc.end = angles.PointAt(angles.end);
}

}  // namespace vrt
