/*
 * Every kind of shape is taken through flattening, conversion to cubics, polygon output and
 * mapping, and the enclosed area serves as the common measure. EveryKind supplies the samples with
 * closed-form areas where they are known, and Area flattens a copy and sums it up, so a sample can
 * be reused after each check. Further tests pin down cases where rounding changes the kind of a
 * shape, and the last ones feed in unknown kinds and extreme numbers.
 */
#include "render/shapes/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "render/shapes/shape_warp.h"
#include "support/geometry_printers.h"

namespace vrt {
namespace {

constexpr IntRect kBox{-4000, -2000, 4000, 2000};
constexpr double kEllipseArea = std::numbers::pi * 4000 * 2000;

// Positive for an outline that runs counter-clockwise on the screen.
double Area(ShapeRecord shape) {
  EXPECT_TRUE(FlattenShape(shape));
  double twice = 0;
  // The index wraps round to close the outline. Where the first point is already repeated at the
  // end, the extra pair consists of equal points and adds zero.
  for (size_t i = 0; i < shape.points.size(); ++i) {
    const DoublePoint a = ToDoublePoint(shape.points[i]);
    const DoublePoint b = ToDoublePoint(shape.points[(i + 1) % shape.points.size()]);
    // With y growing downwards, (0,0), (1,0), (1,-1) runs counter-clockwise: only the middle pair
    // adds something, 0 * 1 - 1 * (-1) = 1, which makes an area of 0.5.
    twice += a.y * b.x - a.x * b.y;
  }
  return twice / 2;
}

IntRect Bounds(const ShapeRecord& shape) {
  IntRect bounds = kEmptyIntRect;
  ExtendBoundsByShape(shape, bounds);
  return bounds;
}

ShapeRecord Transformed(ShapeRecord shape, const Transform& matrix) {
  TransformShape(shape, matrix);
  return shape;
}

struct Sample {
  ShapeRecord shape;
  double area;  // In closed form; 0 where there is none at hand.
};

std::vector<Sample> EveryKind() {
  const PointBuffer diamond{{-4000, 0}, {0, 2000}, {4000, 0}, {0, -2000}, {-4000, 0}};
  const PointBuffer arch{{-4000, 0}, {0, 4000}, {4000, 0}};
  // The arc points only give directions: right and up bound a quarter of the ellipse. The chord
  // loses the triangle 4000 * 2000 / 2 = 4e6 from that quarter, and the clockwise pie takes the
  // other three quarters with a negative sign. The corner size of the rounded box is a full width
  // and height, so its radii are 2000 and 1000 and the corners cut off (4 - pi) * 2e6.
  return {{InitArcShapeRecord(kBox, {9, 0}, {0, -9}, true, false, true), kEllipseArea / 4},
          {InitArcShapeRecord(kBox, {9, 0}, {0, -9}, true, true, true), -kEllipseArea * 3 / 4},
          {InitArcShapeRecord(kBox, {9, 0}, {0, -9}, true, false, false), kEllipseArea / 4 - 4e6},
          {InitShape(ShapeKind::Bezier, PointBuffer{{0, 0}, {0, 4000}, {8000, 4000}, {8000, 0}}, true), 0.6 * 32e6},
          {InitShape(ShapeKind::Bezier, diamond, true, 4), 0},
          {InitSplineShape(ShapeKind::Spline, diamond, true, SplineEndMode::BothKept), 0},
          {InitRectShape(ShapeKind::Ellipse, kBox), kEllipseArea},
          {InitShape(ShapeKind::Polygon, diamond, true), 16e6},
          {InitSplineShape(ShapeKind::ParabolaSpline, arch, true, SplineEndMode::BothKept), 32e6 * 2 / 3},
          {InitRectShape(ShapeKind::Rectangle, kBox), 32e6},
          {InitRoundRectShape(kBox, {4000, 2000}), 32e6 - (4 - std::numbers::pi) * 2e6}};
}

TEST(Shapes, EveryFormOfEveryKindEnclosesTheSameArea) {
  for (const auto& [shape, exact] : EveryKind()) {
    SCOPED_TRACE(static_cast<int>(shape.kind));
    // Without a closed form the flattened shape itself is the reference, and the checks of the
    // cubics and the polygon carry the test.
    const double area = exact != 0 ? exact : Area(shape);
    const double tolerance = std::abs(area) / 50;
    EXPECT_NEAR(Area(shape), area, tolerance);

    ShapeRecord cubics = shape;
    ASSERT_TRUE(ShapeToBeziers(cubics));
    // Neighbouring cubics share an end point, so n of them take 3n + 1 points.
    EXPECT_TRUE(cubics.kind == ShapeKind::Bezier && cubics.order == 3 && cubics.points.size() % 3 == 1);
    EXPECT_NEAR(Area(cubics), area, tolerance);

    ShapeRecord polygon;
    ASSERT_TRUE(AppendShapePolygon(shape, polygon.points, 1));
    EXPECT_NEAR(Area(polygon), area, tolerance);

    if (shape.order > 3) continue;  // Bounds take every Bezier for a chain of cubics.
    EXPECT_TRUE(InflateIntRect(Bounds(shape), 2, 2).Contains(Bounds(polygon)));
    // Containment both ways keeps the box tight. The first Bezier sample has controls at y = 4000
    // but its curve peaks at 3000, so a box around the controls would fail here.
    EXPECT_TRUE(InflateIntRect(Bounds(polygon), 5, 5).Contains(Bounds(shape)));
  }
}

TEST(Shapes, MappingScalesTheAreaByTheDeterminant) {
  // The determinants are -6, -2, 1 and 3. Only the last matrix mixes the axes, and after it a
  // shape can no longer be described by an upright box.
  const Transform matrices[] = {{-2, 0, 0, 3, 7, 7}, {2, 0, 0, -1, 0, 0}, {-1, 0, 0, -1, 0, 0}, {1, 2, -1, 1, 50, 0}};
  for (const auto& [shape, exact] : EveryKind()) {
    for (const Transform& m : matrices) {
      const ShapeRecord mapped = Transformed(shape, m);
      const double expected = std::abs(Area(shape) * (m.m11 * m.m22 - m.m12 * m.m21));
      // A mirroring matrix may turn the direction of the outline round, so only the sizes are
      // compared.
      EXPECT_NEAR(std::abs(Area(mapped)), expected, expected / 100) << static_cast<int>(shape.kind);
      EXPECT_TRUE(m.m12 == 0 ? mapped.kind == shape.kind : IsGivenByPoints(mapped.kind));
    }
  }
}

TEST(Shapes, ControlsOnTheEndsOfACubicAreSpread) {
  const IntPoint a{0, 0}, b{30, -31};
  for (const PointBuffer& piece : {PointBuffer{a, a, b, b}, PointBuffer{a, a, a, b}, PointBuffer{a, b, b, b}}) {
    ShapeRecord shape = InitShape(ShapeKind::Bezier, piece, false);
    EXPECT_TRUE(ShapeToBeziers(shape));
    // The controls move to the thirds of the chord. For y these are -10.33 and -20.67, which
    // become -10 and -20: the fraction is dropped, not rounded.
    EXPECT_EQ(shape.points, (PointBuffer{a, {10, -10}, {20, -20}, b}));
  }
}

TEST(Shapes, RoundRectWithoutACornerIsARectangle) {
  EXPECT_EQ(InitRoundRectShape(kBox, {0, 5}).kind, ShapeKind::Rectangle);
  const ShapeRecord rounded = InitRoundRectShape(kBox, {40, 4});
  EXPECT_EQ(Transformed(rounded, Transform::Scaling(-2, 1)).corner, (IntSize{80, 4}));
  // The corner height of 4 shrinks to 0.4 and rounds to zero, which leaves nothing to round off.
  EXPECT_EQ(Transformed(rounded, Transform::Scaling(1, 0.1)).kind, ShapeKind::Rectangle);
}

TEST(Shapes, ShortArcCollapsesWhenItsEndsMeet) {
  const IntRect circle{-10000, -10000, 10000, 10000};
  const Transform shrink = Transform::Scaling(0.01, 0.01);
  // The end at -20 shrinks to -0.2 and rounds onto the start. Equal ends could also stand for a
  // full turn, so the length of the arc before mapping has to decide.
  const ShapeRecord dot =
      Transformed(InitArcShapeRecord(circle, {10000, 0}, {10000, -20}, false, false, false), shrink);
  EXPECT_EQ(dot.kind, ShapeKind::Arc);
  EXPECT_EQ(dot.rect, (IntRect{100, 0, 100, 0}));

  const ShapeRecord pie = Transformed(InitArcShapeRecord(circle, {10000, 0}, {10000, 100}, true, true, true), shrink);
  EXPECT_TRUE(pie.kind == ShapeKind::Polygon && !pie.pie);
  // Here the ends stay one unit apart, and the thin slice becomes start, end, centre and start
  // again.
  EXPECT_EQ(pie.points, (PointBuffer{{100, 0}, {100, 1}, {0, 0}, {100, 0}}));
}

TEST(Shapes, NearlyCompleteArcBecomesTheWholeEllipse) {
  for (const bool clockwise : {false, true}) {
    for (const double sx : {0.01, -0.01}) {
      // After scaling, a gap of 20 puts both ends on one point and a gap of 100 leaves them one
      // unit apart. Neither may collapse the long way round into the short one.
      for (const int32_t gap : {20, 100}) {
        const ShapeRecord arc = InitArcShapeRecord({-10000, -10000, 10000, 10000}, {10000, 0},
                                                   {10000, clockwise ? -gap : gap}, false, clockwise, false);
        EXPECT_EQ(Bounds(Transformed(arc, Transform::Scaling(sx, 0.01))), (IntRect{-100, -100, 100, 100}));
      }
    }
  }
}

TEST(Shapes, OnlyOpenOutlinesHaveEnds) {
  for (auto [shape, area] : EveryKind()) {
    EXPECT_EQ(GetShapePathEnds(shape), kNoPathEnds);
    shape.closed = false;
    const PathEnds ends = GetShapePathEnds(shape);
    // A cleared closed flag opens all samples except the ellipse, which has no point to begin at.
    EXPECT_EQ(ends == kNoPathEnds, shape.kind == ShapeKind::Ellipse);
    if (!IsGivenByPoints(shape.kind)) continue;
    EXPECT_EQ(ends.end, shape.points.back());
    shape.points.clear();
    EXPECT_EQ(GetShapePathEnds(shape), kNoPathEnds);
  }
}

TEST(Shapes, UnknownKindIsLeftAlone) {
  // The value 8 names no kind. Operations have to refuse it and leave the record as it was, points
  // included.
  const ShapeRecord unknown = InitShape(static_cast<ShapeKind>(8), PointBuffer{{1, 2}, {3, 4}}, false);
  ShapeRecord shape = unknown;
  PointBuffer out;
  EXPECT_FALSE(ShapeToBeziers(shape) || FlattenShape(shape) || NormalizeShape(shape) ||
               AppendShapeBeziers(shape, out) || AppendShapePolygon(shape, out, 1));
  EXPECT_EQ(Transformed(shape, {1, 2, 3, 4, 5, 6}), unknown);
  EXPECT_EQ(Bounds(shape), kEmptyIntRect);
}

// Mostly for the sanitizers: any stored value may reach these operations.
TEST(Shapes, ExtremeValuesGiveBoundedResults) {
  // The fixed seed gives the same sequence on each run, so a failing pass can be repeated.
  std::mt19937 random(4);
  const auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
  const int32_t coordinates[] = {INT32_MIN, -70000, -1, 0, 1, 300, 1 << 30, INT32_MAX};
  const double elements[] = {0, 0, 1, -1, 1e-9, 1e300, NAN};
  const uint32_t orders[] = {0, 1, 2, 3, 5, 15, 16, 65535};
  const auto point = [&] { return IntPoint{pick(coordinates), pick(coordinates)}; };

  for (int i = 0; i < 900; ++i) {
    ShapeRecord shape = InitArcShapeRecord({point().x, point().y, point().x, point().y}, point(), point(), random() % 2,
                                           random() % 2, random() % 2);
    // The kind is overwritten after the arc was set up, so rectangles, corners, orders and point
    // counts occur in combinations that the Init functions would not produce. The remainder of 9
    // includes the unknown kind 8.
    shape.kind = static_cast<ShapeKind>(i % 9);
    shape.order = pick(orders);
    shape.spline_mode = static_cast<SplineEndMode>(random() % 5);
    shape.corner = {point().x, point().y};
    shape.points.resize(random() % 7);
    for (IntPoint& p : shape.points) p = point();

    TransformEntry entry{{pick(elements), pick(elements), pick(elements), pick(elements), pick(elements), 0}};
    // Odd passes go through a warp as well, even ones through the matrix alone.
    if (i % 2) InitWarpRecordGrid(entry.warps.emplace_back(), shape.rect, 2, 3, static_cast<WarpMode>(random() % 2));
    GetShapePathEnds(shape);
    Bounds(shape);
    MapShapeThroughEntry(shape, entry, true);
    FlattenShape(shape);
    // Coordinates that span the whole 32-bit range must not make the number of pieces grow with
    // the size of the shape.
    ASSERT_LT(shape.points.size(), 1000000u);
  }
}

}  // namespace
}  // namespace vrt
