// Affine matrices of doubles: their algebra, their classification, and the mapping of points and rectangles.
//
// Points are row vectors: x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/angles.h"
#include "geometry/point.h"
#include "geometry/rect.h"
#include "geometry/rounding.h"

namespace vrt {

// The identity unless given its elements.
struct LinearTransform {
  constexpr LinearTransform() = default;
  constexpr LinearTransform(double m11, double m12, double m21, double m22) : m11(m11), m12(m12), m21(m21), m22(m22) {}

  friend constexpr bool operator==(const LinearTransform&, const LinearTransform&) = default;

  double m11 = 1;
  double m12 = 0;
  double m21 = 0;
  double m22 = 1;
};

// Every operation on a LinearTransform also takes a Transform, and then ignores the translation.
struct Transform : LinearTransform {
  constexpr Transform() = default;
  constexpr Transform(double m11, double m12, double m21, double m22, double dx, double dy)
      : LinearTransform(m11, m12, m21, m22), dx(dx), dy(dy) {}
  constexpr explicit Transform(const LinearTransform& linear, double dx = 0, double dy = 0)
      : LinearTransform(linear), dx(dx), dy(dy) {}

  static constexpr Transform Translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
  static constexpr Transform Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

  friend constexpr bool operator==(const Transform&, const Transform&) = default;

  double dx = 0;
  double dy = 0;
};

inline constexpr Transform kIdentityTransform;

// How much arithmetic a matrix needs. Elements within DBL_EPSILON of the identity's count as equal to them.
enum class TransformKind { Identity = 0, Translation = 1, Scale = 2, ScaleAndTranslation = 3, General = 4 };

// What a matrix looks like, within 5e-7, for callers that choose a drawing method by it.
enum class TransformClass {
  Identity = 0,
  Translation = 1,
  Scale = 2,  // Along the axes, with no negative factor.
  ScaleAndTranslation = 3,
  Rotation = 4,  // The axes stay perpendicular and keep their handedness, whatever their lengths.
  Mirror = 5,    // Along the axes, with a negative factor.
  General = 6,
};

struct ClassifiedTransform {
  TransformClass type;
  AngleTenths angle;  // Of the x axis' image; 0 when the class was decided without a rotation test.
};

struct RotationTest {
  bool is_rotation;
  AngleTenths angle;  // Of the x axis' image, rotation or not.

  explicit operator bool() const { return is_rotation; }
};

enum class SkewAxis {
  Vertical = 0,    // y' = y + factor * x
  Horizontal = 1,  // x' = x - factor * y
};

// --- Algebra ---

// The matrix that applies `first`, then `second`.
[[nodiscard]] LinearTransform MultiplyLinearTransforms(const LinearTransform& first, const LinearTransform& second);
[[nodiscard]] Transform MultiplyTransforms(const Transform& first, const Transform& second);
// Makes `matrix` apply `next` after what it did before.
void ConcatLinearTransform(LinearTransform& matrix, const LinearTransform& next);
void ConcatTransform(Transform& matrix, const Transform& next);

// A singular linear part (|determinant| < DBL_EPSILON) stands for its own inverse.
[[nodiscard]] LinearTransform InvertLinearTransform(const LinearTransform& matrix);
[[nodiscard]] Transform InvertTransform(const Transform& matrix);

// Each is applied after what the matrix did before. Positive angles turn counter-clockwise on the screen.
void RotateLinearTransform(LinearTransform& matrix, double radians);
void ScaleLinearTransform(LinearTransform& matrix, double sx, double sy);
void SkewLinearTransform(LinearTransform& matrix, double factor, SkewAxis axis);
void RotateTransformAbout(Transform& matrix, DoublePoint centre, double radians);
void ScaleTransformAbout(Transform& matrix, DoublePoint centre, double sx, double sy);
void SkewTransformAbout(Transform& matrix, DoublePoint centre, double factor, SkewAxis axis);

// --- Classification ---

// These three compare exactly.
constexpr bool IsIdentityLinearTransform(const LinearTransform& matrix) { return matrix == LinearTransform(); }
constexpr bool IsIdentityTransform(const Transform& matrix) { return matrix == Transform(); }
constexpr bool HasTranslation(const Transform& matrix) { return matrix.dx != 0 || matrix.dy != 0; }

TransformKind GetLinearTransformKind(const LinearTransform& matrix);
TransformKind GetTransformKind(const Transform& matrix);

// A half turn is a Rotation to the plain forms and a Mirror to those that prefer the axes.
ClassifiedTransform ClassifyLinearTransform(const LinearTransform& matrix);
ClassifiedTransform ClassifyLinearTransformPreferAxes(const LinearTransform& matrix);
ClassifiedTransform ClassifyTransform(const Transform& matrix);
ClassifiedTransform ClassifyTransformPreferAxes(const Transform& matrix);

// Whether the images of the axes are perpendicular and unmirrored, within 0.2 degrees (strict: 0.1).
RotationTest IsRotationTransform(const LinearTransform& matrix);
RotationTest IsRotationTransformStrict(const LinearTransform& matrix);

// --- Mapping ---
// Arrays are mapped in place, single values returned. Integer results go through RoundToInt32, except that a pure
// translation is rounded once and added with wrap-around.

void TransformPoints(const Transform& matrix, std::span<IntPoint> points);
void TransformPointsD(const Transform& matrix, std::span<DoublePoint> points);
void TransformVectors(const LinearTransform& matrix, std::span<IntPoint> vectors);
void TransformVectorsD(const LinearTransform& matrix, std::span<DoublePoint> vectors);

[[nodiscard]] IntPoint TransformPoint(const Transform& matrix, IntPoint point);
[[nodiscard]] DoublePoint TransformPointD(const Transform& matrix, DoublePoint point);
[[nodiscard]] IntPoint TransformVector(const LinearTransform& matrix, IntPoint vector);
[[nodiscard]] DoublePoint TransformVectorD(const LinearTransform& matrix, DoublePoint vector);

// The normalised bounds of the mapped corners, so the empty rectangle does not stay empty.
[[nodiscard]] IntRect TransformRect(const Transform& matrix, const IntRect& rect);
[[nodiscard]] DoubleRect TransformRectD(const Transform& matrix, const DoubleRect& rect);
// Likewise, except that the identity leaves even an inverted rectangle as it is.
[[nodiscard]] IntRect TransformVectorRect(const LinearTransform& matrix, const IntRect& rect);
[[nodiscard]] DoubleRect TransformVectorRectD(const LinearTransform& matrix, const DoubleRect& rect);

// The same mappings through the inverse matrix.
void InverseTransformPoints(const Transform& matrix, std::span<IntPoint> points);
void InverseTransformPointsD(const Transform& matrix, std::span<DoublePoint> points);
void InverseTransformVectors(const LinearTransform& matrix, std::span<IntPoint> vectors);
void InverseTransformVectorsD(const LinearTransform& matrix, std::span<DoublePoint> vectors);
[[nodiscard]] IntRect InverseTransformRect(const Transform& matrix, const IntRect& rect);
[[nodiscard]] DoubleRect InverseTransformRectD(const Transform& matrix, const DoubleRect& rect);
[[nodiscard]] IntRect InverseTransformVectorRect(const LinearTransform& matrix, const IntRect& rect);
[[nodiscard]] DoubleRect InverseTransformVectorRectD(const LinearTransform& matrix, const DoubleRect& rect);

}  // namespace vrt
