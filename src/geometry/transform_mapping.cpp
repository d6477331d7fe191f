// Applies matrices to points and rectangles, with one loop for each TransformKind.
#include <algorithm>
#include <array>
#include <type_traits>

#include "geometry/transform.h"

namespace vrt {
namespace {

// The point type decides at compile time whether results are rounded, so one set of loops serves
// both integers and doubles.
template <typename Point>
Point MakePoint(double x, double y) {
  if constexpr (std::is_same_v<Point, IntPoint>) {
    return {RoundToInt32(x), RoundToInt32(y)};
  } else {
    return {x, y};
  }
}

// `kind` must be the kind of `m`, because each case leaves out the terms its kind makes needless.
// The caller finds it once, ahead of the loop.
template <typename Point>
void MapPoints(const Transform& m, TransformKind kind, std::span<Point> points) {
  switch (kind) {
    case TransformKind::Identity: break;
    case TransformKind::Translation: {
      // Rounding the offset rather than each sum moves all integer points by the same amount and
      // keeps their spacing.
      const Point offset = MakePoint<Point>(m.dx, m.dy);
      for (Point& p : points) p = p + offset;
      break;
    }
    case TransformKind::Scale:
      for (Point& p : points) p = MakePoint<Point>(p.x * m.m11, p.y * m.m22);
      break;
    case TransformKind::ScaleAndTranslation:
      // Scale and translation are summed before rounding: 1 * 1.2 + 0.4 = 1.6 becomes 2, where
      // separate rounding would give 1.
      for (Point& p : points) p = MakePoint<Point>(p.x * m.m11 + m.dx, p.y * m.m22 + m.dy);
      break;
    case TransformKind::General:
      // Both sums read the old p; it is assigned only once the new point is complete.
      for (Point& p : points) p = MakePoint<Point>(p.x * m.m11 + p.y * m.m21 + m.dx, p.y * m.m22 + p.x * m.m12 + m.dy);
      break;
  }
}

template <typename Point, typename Rect>
Rect MapRect(const Transform& matrix, const Rect& rect) {
  // The order matters: the first two entries must be opposite corners, because the short path
  // below maps no others.
  std::array<Point, 4> storage = {
      {{rect.left, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}, {rect.right, rect.top}}};
  // Two opposite corners are enough while the axes keep their directions.
  const TransformKind kind = GetTransformKind(matrix);
  // Under a turn of 45 degrees, (0, 0) and (10, 10) both land at y = 0; only the other two
  // corners, near y = 7 and y = -7, show the true height.
  const std::span<Point> corners(storage.data(), kind == TransformKind::General ? 4 : 2);
  MapPoints(matrix, kind, corners);

  // Starting from a mapped corner keeps the origin out of the bounds. Taking minima and maxima
  // also puts the sides in order after a negative scale: 0..10 scaled by -1 becomes -10..0.
  Rect bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point& p : corners.subspan(1)) {
    bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x),
              std::max(bounds.bottom, p.y)};
  }
  return bounds;
}

}  // namespace

void TransformPoints(const Transform& matrix, std::span<IntPoint> points) {
  MapPoints(matrix, GetTransformKind(matrix), points);
}

void TransformPointsD(const Transform& matrix, std::span<DoublePoint> points) {
  MapPoints(matrix, GetTransformKind(matrix), points);
}

// The parameter is the linear base, so converting it gives a zero translation even when the caller
// passed a full Transform.
void TransformVectors(const LinearTransform& matrix, std::span<IntPoint> vectors) {
  TransformPoints(Transform(matrix), vectors);
}

void TransformVectorsD(const LinearTransform& matrix, std::span<DoublePoint> vectors) {
  TransformPointsD(Transform(matrix), vectors);
}

// `point` is the function's own copy, mapped in place as an array of one; the caller's point does
// not change.
IntPoint TransformPoint(const Transform& matrix, IntPoint point) {
  TransformPoints(matrix, {&point, 1});
  return point;
}

DoublePoint TransformPointD(const Transform& matrix, DoublePoint point) {
  TransformPointsD(matrix, {&point, 1});
  return point;
}

IntPoint TransformVector(const LinearTransform& matrix, IntPoint vector) {
  return TransformPoint(Transform(matrix), vector);
}

DoublePoint TransformVectorD(const LinearTransform& matrix, DoublePoint vector) {
  return TransformPointD(Transform(matrix), vector);
}

IntRect TransformRect(const Transform& matrix, const IntRect& rect) { return MapRect<IntPoint>(matrix, rect); }

DoubleRect TransformRectD(const Transform& matrix, const DoubleRect& rect) {
  return MapRect<DoublePoint>(matrix, rect);
}

// TransformRect would put the sides in order, so a rectangle with left = 10 and right = 0 keeps
// that form only through this early return.
IntRect TransformVectorRect(const LinearTransform& matrix, const IntRect& rect) {
  return GetLinearTransformKind(matrix) == TransformKind::Identity ? rect : TransformRect(Transform(matrix), rect);
}

DoubleRect TransformVectorRectD(const LinearTransform& matrix, const DoubleRect& rect) {
  return GetLinearTransformKind(matrix) == TransformKind::Identity ? rect : TransformRectD(Transform(matrix), rect);
}

// The matrix is inverted once for the whole array. A singular linear part is its own inverse, so
// the points are then mapped forwards by it.
void InverseTransformPoints(const Transform& matrix, std::span<IntPoint> points) {
  TransformPoints(InvertTransform(matrix), points);
}

void InverseTransformPointsD(const Transform& matrix, std::span<DoublePoint> points) {
  TransformPointsD(InvertTransform(matrix), points);
}

// Inverts the linear part alone; a translation never enters.
void InverseTransformVectors(const LinearTransform& matrix, std::span<IntPoint> vectors) {
  TransformVectors(InvertLinearTransform(matrix), vectors);
}

void InverseTransformVectorsD(const LinearTransform& matrix, std::span<DoublePoint> vectors) {
  TransformVectorsD(InvertLinearTransform(matrix), vectors);
}

// The result is the bounds of the mapped corners, so after a rotation, mapping there and back can
// give a larger rectangle than the first.
IntRect InverseTransformRect(const Transform& matrix, const IntRect& rect) {
  return TransformRect(InvertTransform(matrix), rect);
}

DoubleRect InverseTransformRectD(const Transform& matrix, const DoubleRect& rect) {
  return TransformRectD(InvertTransform(matrix), rect);
}

// The identity inverts to itself, so an inverted rectangle comes back unchanged here too.
IntRect InverseTransformVectorRect(const LinearTransform& matrix, const IntRect& rect) {
  return TransformVectorRect(InvertLinearTransform(matrix), rect);
}

DoubleRect InverseTransformVectorRectD(const LinearTransform& matrix, const DoubleRect& rect) {
  return TransformVectorRectD(InvertLinearTransform(matrix), rect);
}

}  // namespace vrt
