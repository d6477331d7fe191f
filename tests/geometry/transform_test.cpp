/*
 * Compares the transform functions with a plain reference formula over one matrix of each kind,
 * then pins down rounding, overflow, singular matrices and classification by single values. Points
 * are row vectors, so x' = x * m11 + y * m21 + dx. The reference takes no shortcut for simple
 * matrices, so a shortcut in the tested functions that drops or misplaces an element shows up as a
 * difference.
 */
#include "geometry/transform.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>
#include <random>

#include "geometry/point_buffer.h"
#include "support/geometry_printers.h"

namespace vrt {
namespace {

// One matrix of each kind, in the order of TransformKind.
constexpr Transform kMatrices[] = {{},
                                   {1, 0, 0, 1, 12.25, -7.75},
                                   {2.5, 0, 0, -0.375, 0, 0},
                                   {-2.5, 0, 0, 0.375, 3.125, 9},
                                   {0.75, -1.25, 0.5, 2, -40.5, 11}};

DoublePoint ByFormula(const Transform& m, DoublePoint p) {
  return {p.x * m.m11 + p.y * m.m21 + m.dx, p.x * m.m12 + p.y * m.m22 + m.dy};
}

// lround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The scaling matrix
// meets such halves at each odd x.
IntPoint Nearest(DoublePoint p) {
  return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
}

void ExpectNear(DoublePoint actual, DoublePoint expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

TEST(Transforms, EveryKindMapsAsTheGeneralFormulaAndBack) {
  std::mt19937 random(2);
  std::uniform_int_distribution<int32_t> coordinate(-100000, 100000);
  for (const Transform& m : kMatrices) {
    // The position in the table is the expected kind, so the table and the enumeration must keep
    // the same order.
    EXPECT_EQ(static_cast<int>(GetTransformKind(m)), &m - kMatrices);
    // Vectors ignore the translation, so their reference is the same matrix with dx and dy set to
    // 0.
    const Transform linear(m.m11, m.m12, m.m21, m.m22, 0, 0);
    for (int i = 0; i < 200; ++i) {
      const IntPoint p{coordinate(random), coordinate(random)};
      const DoublePoint exact = ToDoublePoint(p);
      ASSERT_EQ(TransformPoint(m, p), Nearest(ByFormula(m, exact)));
      ASSERT_EQ(TransformVector(m, p), Nearest(ByFormula(linear, exact)));

      DoublePoint point = TransformPointD(m, exact);
      DoublePoint vector = TransformVectorD(m, exact);
      // The inverse functions work in place on a span, here of a single point, and must bring back
      // the value from before the forward call.
      InverseTransformPointsD(m, {&point, 1});
      InverseTransformVectorsD(m, {&vector, 1});
      ExpectNear(point, exact);
      ExpectNear(vector, exact);
    }
  }
}

TEST(Transforms, ProductsApplyTheFirstMatrixFirst) {
  const DoublePoint p{31, -17};
  for (const Transform& first : kMatrices) {
    for (const Transform& second : kMatrices) {
      // Taking each matrix with each in both orders matters because most of these products change
      // when the factors are swapped.
      ExpectNear(ByFormula(MultiplyTransforms(first, second), p), ByFormula(second, ByFormula(first, p)));
    }
  }
}

TEST(Transforms, RectanglesBecomeTheBoundsOfTheirCorners) {
  // Left is greater than right and top greater than bottom. Mapping as a point rectangle puts the
  // sides in order, since the result is the bounds of four separately rounded corners.
  const IntRect inverted{80, 16, -8, -48};
  for (const Transform& m : kMatrices) {
    PointBuffer corners{{80, 16}, {80, -48}, {-8, 16}, {-8, -48}};
    TransformPoints(m, corners);
    EXPECT_EQ(TransformRect(m, inverted), ComputePointBounds(corners));
  }
  // A translation does nothing to a vector rectangle, which comes back with its sides still
  // inverted.
  EXPECT_EQ(TransformVectorRect(kMatrices[1], inverted), inverted);
  // x runs from 0 to 2 * -2.5 = -5 and y to 8 * 0.375 = 3. The negative scale swaps left and
  // right, and they are put back in order.
  EXPECT_EQ(TransformVectorRectD(kMatrices[3], {0, 0, 2, 8}), (DoubleRect{-5, 0, 0, 3}));
  EXPECT_EQ(InverseTransformRect({2, 0, 0, 4, 10, 0}, {10, 0, 30, 40}), (IntRect{0, 0, 10, 10}));
}

TEST(Transforms, TurnScaleAndSkewAboutACentre) {
  // The matrix first carries the origin to the centre (10, 20), then the change is applied about
  // that centre. Subtracting the centre leaves the image of the offset (4, 2) alone. A quarter
  // turn gives (2, -4), counterclockwise on screen, and a horizontal skew of 0.5 gives x = 4 - 0.5
  // * 2 = 3.
  const auto image = [](auto change) {
    Transform m = Transform::Translation(10, 20);
    change(m, DoublePoint{10, 20});
    return TransformPointD(m, {4, 2}) - DoublePoint{10, 20};
  };
  ExpectNear(image([](auto& m, auto c) { RotateTransformAbout(m, c, std::numbers::pi / 2); }), {2, -4});
  ExpectNear(image([](auto& m, auto c) { ScaleTransformAbout(m, c, 3, -1); }), {12, -2});
  ExpectNear(image([](auto& m, auto c) { SkewTransformAbout(m, c, 0.5, SkewAxis::Horizontal); }), {3, 2});
  ExpectNear(image([](auto& m, auto c) { SkewTransformAbout(m, c, 0.5, SkewAxis::Vertical); }), {4, 4});
}

TEST(Transforms, ExtremeMatrices) {
  // A pure translation is rounded once and wraps around; everything else is clamped.
  EXPECT_EQ(TransformPoint(Transform::Translation(0.5, -0.5), {INT32_MAX, 7}), (IntPoint{INT32_MIN, 6}));
  EXPECT_EQ(TransformPoint(Transform::Scaling(1e300, 1e300), {1, -1}), (IntPoint{INT32_MAX, INT32_MIN}));
  // A NaN result becomes 0 on its own axis and leaves the other axis alone, 5 * 2 = 10.
  EXPECT_EQ(TransformPoint({NAN, 0, 0, 2, 0, 0}, {5, 5}), (IntPoint{0, 10}));
  EXPECT_EQ(GetTransformKind({2, 1e-16, 0, 2, 0, 0}), TransformKind::Scale);
  EXPECT_EQ(GetTransformKind({2, 1e-10, 0, 2, 0, 0}), TransformKind::General);
  // The determinant is 1 * 4 - 2 * 2 = 0, so the linear part is kept as it is. The translation is
  // still negated and sent through it: (1, 1) maps to (3, 6), which gives (-3, -6).
  EXPECT_EQ(InvertTransform({1, 2, 2, 4, 1, 1}), Transform(1, 2, 2, 4, -3, -6));
  // A determinant of 1e-18 counts as zero too, although an exact inverse exists.
  EXPECT_EQ(InvertLinearTransform({1e-9, 0, 0, 1e-9}), LinearTransform(1e-9, 0, 0, 1e-9));
  // The window around the identity's elements includes its bounds.
  EXPECT_EQ(GetTransformKind({1 + DBL_EPSILON, 0, -DBL_EPSILON, 1, 0, 0}), TransformKind::Identity);
  // Two epsilons below 1 is just outside the window, so the matrix is a scale.
  EXPECT_EQ(GetTransformKind({1, 0, 0, 1 - 2 * DBL_EPSILON, 0, 0}), TransformKind::Scale);
}

TEST(Transforms, Classification) {
  using enum TransformClass;
  Transform stretched_then_turned = Transform::Scaling(2, 3);
  RotateLinearTransform(stretched_then_turned, std::numbers::pi / 6);
  // From drawing units to a metafile's a few pixels wide, and to a device far larger.
  const auto turned = [](double scale) {
    Transform matrix = Transform::Scaling(scale, scale);
    RotateLinearTransform(matrix, 75 * std::numbers::pi / 180);
    return matrix;
  };
  // These limits are wider than those of GetTransformKind: 4e-7 off still counts as the identity,
  // and an element of 1e-10 is ignored here but makes a matrix General there. A half turn is both
  // a rotation and a mirroring of both axes, and the two functions choose differently. The angle
  // is that of the image of the x axis, so swapping the axes, which turns it downwards, gives 2700
  // even though the class is General.
  const struct {
    Transform matrix;
    TransformClass plain, preferring_axes;
    AngleTenths angle;
  } cases[] = {{{1 + 4e-7, 0, 5e-7, 1, 0, 0}, Identity, Identity, 0},
               {kMatrices[1], Translation, Translation, 0},
               {{2, 1e-10, 0, 0, 0, 0}, Scale, Scale, 0},
               {{2, 0, 0, 2, 0, 1}, ScaleAndTranslation, ScaleAndTranslation, 0},
               {{-1, 0, 0, -1, 5, 5}, Rotation, Mirror, 1800},
               {{-1, 0, 0, 1, 0, 0}, Mirror, Mirror, 1800},
               {stretched_then_turned, Rotation, Rotation, 300},
               {turned(2.2e-4), Rotation, Rotation, 750},
               {turned(1e6), Rotation, Rotation, 750},
               {{0, 1, 1, 0, 0, 0}, General, General, 2700},
               {{1, 0, 0.5, 1, 0, 0}, General, General, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(ClassifyTransform(c.matrix).type, c.plain);
    EXPECT_EQ(ClassifyTransform(c.matrix).angle, c.angle);
    EXPECT_EQ(ClassifyTransformPreferAxes(c.matrix).type, c.preferring_axes);
  }

  // The y axis leans by atan 0.0035, about 0.2 degrees. The ordinary test accepts that as a right
  // angle and the strict one does not.
  const LinearTransform off_by_two_tenths(1, 0, 0.0035, 1);
  EXPECT_TRUE(IsRotationTransform(off_by_two_tenths));
  EXPECT_FALSE(IsRotationTransformStrict(off_by_two_tenths));
}

}  // namespace
}  // namespace vrt
