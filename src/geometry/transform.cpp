// The algebra and classification of matrices; transform_mapping.cpp applies them.
#include "geometry/transform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vrt {
namespace {

// Far looser than the DBL_EPSILON of the TransformKind tests: with m12 = 1e-9 a matrix is General
// to GetLinearTransformKind but can still be classified as the Identity.
constexpr double kClassTolerance = 5e-7;
// The images of the axes are measured this long, so that rounding them hardly moves their angles.
constexpr double kAxisSampleLength = 100000;

// The limit itself counts as near, and a NaN is near nothing.
bool IsNear(double value, double target, double tolerance) { return std::abs(value - target) <= tolerance; }

bool KeepsAxes(const LinearTransform& m, double tolerance) {
  return IsNear(m.m21, 0, tolerance) && IsNear(m.m12, 0, tolerance);
}

bool HasUnitDiagonal(const LinearTransform& m, double tolerance) {
  return IsNear(m.m11, 1, tolerance) && IsNear(m.m22, 1, tolerance);
}

// With y pointing down, the minus sign belongs in m12: a quarter turn takes (1, 0) to (0, -1),
// which is up on the screen.
LinearTransform Rotation(double radians) {
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  return {cosine, -sine, sine, cosine};
}

// The factor is a slope, not an angle: 0.5 takes (0, 10) to (-5, 10) horizontally and (10, 0) to
// (10, 5) vertically.
LinearTransform Skew(double factor, SkewAxis axis) {
  return axis == SkewAxis::Horizontal ? LinearTransform(1, 0, -factor, 1) : LinearTransform(1, factor, 0, 1);
}

// Moves the centre to the origin, applies `next` there and moves it back, so the centre stays
// fixed. Scaling the identity by 2 about x = 10 gives dx = -10 * 2 + 10 = -10, and 10 maps to 20 -
// 10 = 10.
void ConcatAbout(Transform& matrix, DoublePoint centre, const LinearTransform& next) {
  matrix.dx -= centre.x;
  matrix.dy -= centre.y;
  ConcatTransform(matrix, Transform(next, centre.x, centre.y));
}

// Of the image of an axis, whatever the matrix's scale: a matrix that shrinks a long way, as from drawing units to a
// metafile's, leaves a sample of a fixed length only a few units long.
AngleTenths AxisAngle(const LinearTransform& matrix, DoublePoint axis) {
  const DoublePoint image = TransformVectorD(matrix, axis);
  const double length = std::max(std::abs(image.x), std::abs(image.y));
  // An axis that collapses to a point has no direction; it answers 0 here, before the division.
  if (!(length > 0)) return 0;
  // An image of (0.001, 0.002) is enlarged to (50000, 100000), which keeps its direction through
  // the rounding.
  const double scale = kAxisSampleLength / length;
  return PointAngleTenths({RoundToInt32(image.x * scale), RoundToInt32(image.y * scale)});
}

RotationTest TestRotation(const LinearTransform& matrix, int tolerance_tenths) {
  const AngleTenths x_axis = AxisAngle(matrix, {1, 0});
  const AngleTenths y_axis = AxisAngle(matrix, {0, 1});
  // Wrapped into one turn. A counter-clockwise quarter turn puts the axes at 900 and 0, so 0 - 900
  // + 3600 = 2700 passes; flipping x alone puts them at 1800 and 2700, and 900 fails.
  const int between = y_axis < x_axis ? y_axis - x_axis + kFullTurn : y_axis - x_axis;
  // With y pointing down, the y axis lies three quarters of a turn after the x axis.
  return {std::abs(between - 3 * kQuarterTurn) <= tolerance_tenths, x_axis};
}

// The angle is handed on even when the test fails, so a General or Mirror result can carry one.
ClassifiedTransform RotationOr(const LinearTransform& matrix, TransformClass otherwise) {
  const RotationTest test = IsRotationTransform(matrix);
  return {test ? TransformClass::Rotation : otherwise, test.angle};
}

// Rotation, Mirror and General have no translated variant, so for those a caller must look at dx
// and dy itself.
ClassifiedTransform WithTranslation(ClassifiedTransform linear, const Transform& matrix) {
  if (!HasTranslation(matrix)) return linear;
  if (linear.type == TransformClass::Identity) linear.type = TransformClass::Translation;
  if (linear.type == TransformClass::Scale) linear.type = TransformClass::ScaleAndTranslation;
  return linear;
}

}  // namespace

LinearTransform MultiplyLinearTransforms(const LinearTransform& first, const LinearTransform& second) {
  return {first.m11 * second.m11 + first.m12 * second.m21, first.m11 * second.m12 + first.m12 * second.m22,
          first.m21 * second.m11 + first.m22 * second.m21, first.m21 * second.m12 + first.m22 * second.m22};
}

// The first translation passes through the second matrix. Moving by 5 and then scaling by 2 gives
// dx = 10; the other order gives 5.
Transform MultiplyTransforms(const Transform& first, const Transform& second) {
  return Transform(MultiplyLinearTransforms(first, second), first.dx * second.m11 + first.dy * second.m21 + second.dx,
                   first.dx * second.m12 + first.dy * second.m22 + second.dy);
}

// The product is complete before it is assigned, so `next` may be `matrix` itself. Given a
// Transform, this replaces the four linear elements and leaves dx and dy as they were.
void ConcatLinearTransform(LinearTransform& matrix, const LinearTransform& next) {
  matrix = MultiplyLinearTransforms(matrix, next);
}

void ConcatTransform(Transform& matrix, const Transform& next) { matrix = MultiplyTransforms(matrix, next); }

LinearTransform InvertLinearTransform(const LinearTransform& matrix) {
  const double determinant = matrix.m22 * matrix.m11 - matrix.m12 * matrix.m21;
  // The limit is absolute, so a uniform scale of 1e-8, with determinant 1e-16, also counts as
  // singular.
  if (std::abs(determinant) < DBL_EPSILON) return matrix;
  const double scale = 1 / determinant;
  return {matrix.m22 * scale, -(matrix.m12 * scale), -(matrix.m21 * scale), matrix.m11 * scale};
}

// Undoing x' = x * m + d gives x = x' * inverse - d * inverse, hence the negated translation. A
// scale of 2 with dx = 10 inverts to 0.5 with dx = -5. For a singular matrix the translation is
// still negated and mapped, through the unchanged linear part.
Transform InvertTransform(const Transform& matrix) {
  const LinearTransform inverse = InvertLinearTransform(matrix);
  return Transform(inverse, -(matrix.dy * inverse.m21) - matrix.dx * inverse.m11,
                   -(matrix.dy * inverse.m22) - matrix.dx * inverse.m12);
}

void RotateLinearTransform(LinearTransform& matrix, double radians) {
  ConcatLinearTransform(matrix, Rotation(radians));
}

void ScaleLinearTransform(LinearTransform& matrix, double sx, double sy) {
  ConcatLinearTransform(matrix, {sx, 0, 0, sy});
}

void SkewLinearTransform(LinearTransform& matrix, double factor, SkewAxis axis) {
  ConcatLinearTransform(matrix, Skew(factor, axis));
}

void RotateTransformAbout(Transform& matrix, DoublePoint centre, double radians) {
  ConcatAbout(matrix, centre, Rotation(radians));
}

void ScaleTransformAbout(Transform& matrix, DoublePoint centre, double sx, double sy) {
  ConcatAbout(matrix, centre, {sx, 0, 0, sy});
}

void SkewTransformAbout(Transform& matrix, DoublePoint centre, double factor, SkewAxis axis) {
  ConcatAbout(matrix, centre, Skew(factor, axis));
}

// Signs play no part: a mirror along the axes is a Scale here, since it needs the same arithmetic.
TransformKind GetLinearTransformKind(const LinearTransform& matrix) {
  if (!KeepsAxes(matrix, DBL_EPSILON)) return TransformKind::General;
  return HasUnitDiagonal(matrix, DBL_EPSILON) ? TransformKind::Identity : TransformKind::Scale;
}

TransformKind GetTransformKind(const Transform& matrix) {
  const TransformKind linear = GetLinearTransformKind(matrix);
  // General already covers a translation, so it is never refined further.
  if (linear == TransformKind::General || !HasTranslation(matrix)) return linear;
  return linear == TransformKind::Identity ? TransformKind::Translation : TransformKind::ScaleAndTranslation;
}

ClassifiedTransform ClassifyLinearTransformPreferAxes(const LinearTransform& matrix) {
  // Only a matrix that tilts the axes gets the rotation test here: a quarter turn passes it, while
  // a skew by 0.5 ends as General.
  if (!KeepsAxes(matrix, kClassTolerance)) return RotationOr(matrix, TransformClass::General);
  // Must precede the Scale answer, which promises that no factor is negative.
  if (matrix.m11 < 0 || matrix.m22 < 0) return {TransformClass::Mirror, 0};
  return {HasUnitDiagonal(matrix, kClassTolerance) ? TransformClass::Identity : TransformClass::Scale, 0};
}

ClassifiedTransform ClassifyLinearTransform(const LinearTransform& matrix) {
  const ClassifiedTransform by_axes = ClassifyLinearTransformPreferAxes(matrix);
  // Two negative factors of any size are a half turn: the axes land at 1800 and 900, which passes
  // the test. A single negative factor fails it and stays a Mirror, now with the angle of its x
  // axis.
  return by_axes.type == TransformClass::Mirror ? RotationOr(matrix, TransformClass::Mirror) : by_axes;
}

ClassifiedTransform ClassifyTransform(const Transform& matrix) {
  return WithTranslation(ClassifyLinearTransform(matrix), matrix);
}

ClassifiedTransform ClassifyTransformPreferAxes(const Transform& matrix) {
  return WithTranslation(ClassifyLinearTransformPreferAxes(matrix), matrix);
}

RotationTest IsRotationTransform(const LinearTransform& matrix) { return TestRotation(matrix, 2); }

RotationTest IsRotationTransformStrict(const LinearTransform& matrix) { return TestRotation(matrix, 1); }

}  // namespace vrt
