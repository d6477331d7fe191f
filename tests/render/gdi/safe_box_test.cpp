/*
 * Checks that cutting a polygon to the safe box leaves its area inside the box as it was. Two
 * tests compare exact points for small cases. The others cut thousands of random polygons, with
 * whole or floating-point corners, through one shared check, which compares winding numbers before
 * and after at a few fixed points.
 */
#include "render/gdi/safe_box.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/geometry_printers.h"

namespace vrt {
namespace {

PointBuffer Clipped(const PointBuffer& points, OutlineClosure closure) {
  PointBuffer out;
  ClipPolygonToSafeBox(out, points, closure);
  return out;
}

DoublePoint AsDouble(IntPoint point) { return ToDoublePoint(point); }
DoublePoint AsDouble(DoublePoint point) { return point; }

// Follows a ray from `at` towards positive x and adds 1 for each edge that crosses it with y
// rising, -1 with y falling. A y of 0 counts as not negative, so a corner on the ray is not
// counted twice. The last point is joined to the first, whether or not the polygon repeats it.
template <class Polygon>
int WindingNumber(const Polygon& polygon, DoublePoint at) {
  int winding = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const DoublePoint a = AsDouble(polygon[i]) - at;
    const DoublePoint b = AsDouble(polygon[(i + 1) % polygon.size()]) - at;
    if ((a.y < 0) != (b.y < 0) && (a.x * b.y - a.y * b.x > 0) == (a.y < 0)) winding += a.y < 0 ? 1 : -1;
  }
  return winding;
}

TEST(SafeBox, FarPointMovesAlongItsEdges) {
  // The edge to (100000, 1000) meets x = 16384 at y = 163.84, rounded to 164, and the edge back at
  // 1836.16. The doubled first point is dropped, and closing repeats it at the end.
  EXPECT_EQ(Clipped({{0, 0}, {0, 0}, {100000, 1000}, {0, 2000}}, OutlineClosure::Closed),
            (PointBuffer{{0, 0}, {16384, 164}, {16384, 1836}, {0, 2000}, {0, 0}}));
  EXPECT_EQ(Clipped({{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}, OutlineClosure::Open),
            (PointBuffer{{-8192, -8192}, {16384, 16384}}));
}

// The line leaves by the left side near y = 15752 and returns by y = -8192 near x = 15752. Without
// the corner between them, it would cut straight across the box.
TEST(SafeBox, OpenLineGoesRoundTheCorner) {
  EXPECT_EQ(Clipped({{-8000, 16000}, {-90000, -90000}, {16000, -8000}}, OutlineClosure::Open)[2],
            (IntPoint{-8192, -8192}));
}

// Cuts random polygons to the safe box, made by `random_polygon` (round), with `cut` (polygon, closure), and expects
// the same winding about points within the box as before.
template <class RandomPolygon, class Cut>
void ExpectAreaInsideTheBoxKept(RandomPolygon random_polygon, Cut cut) {
  int probes = 0;
  int mismatches = 0;
  for (int round = 0; round < 3000; ++round) {
    const auto polygon = random_polygon(round);
    const PointBuffer clipped = cut(polygon, round % 2 ? OutlineClosure::Closed : OutlineClosure::ClosedByDrawing);
    ASSERT_TRUE(kSafeBox.Contains(ComputePointBounds(clipped)));
    // Three of the probes lie near corners of the box, where a wrong way round would change the
    // winding.
    for (const DoublePoint at :
         {DoublePoint{100.5, 100.5}, {-8000.5, 16000.5}, {16000.5, -8000.5}, {16000.5, 16000.5}}) {
      probes += WindingNumber(polygon, at) != 0;
      mismatches += WindingNumber(polygon, at) != WindingNumber(clipped, at);
    }
  }
  // Guards against passing on polygons that hardly ever enclose a probe.
  EXPECT_GT(probes, 1000);
  EXPECT_LE(mismatches, 2);  // A probe may lie within the rounding of an edge.
}

TEST(SafeBox, AreaInsideTheBoxIsKept) {
  std::mt19937 random(1);
  ExpectAreaInsideTheBoxKept(
      [&](int round) {
        // The smallest reach leaves many corners inside the box; the largest makes differences of
        // coordinates overflow 32 bits.
        const int32_t reach = round % 3 == 0 ? INT32_MAX : round % 3 == 1 ? 100000 : 25000;
        std::uniform_int_distribution<int32_t> coordinate(-reach, reach);
        PointBuffer polygon(3 + round % 5);
        for (IntPoint& point : polygon) point = {coordinate(random), coordinate(random)};
        return polygon;
      },
      Clipped);
}

// Corners far beyond what 32 bits hold are cut before anything is rounded: edges keep their way across the box.
TEST(SafeBox, FarOutlineKeepsItsAreaInsideTheBox) {
  std::mt19937 random(2);
  ExpectAreaInsideTheBoxKept(
      [&](int round) {
        const double reach = round % 3 == 0 ? 1e12 : round % 3 == 1 ? 3e9 : 25000;
        std::uniform_real_distribution<double> coordinate(-reach, reach);
        std::vector<DoublePoint> polygon(3 + round % 5);
        for (DoublePoint& point : polygon) point = {coordinate(random), coordinate(random)};
        return polygon;
      },
      [](const std::vector<DoublePoint>& polygon, OutlineClosure closure) {
        PointBuffer clipped;
        ClipFarOutlineToBox(clipped, polygon, closure, kSafeBox);
        return clipped;
      });
}

}  // namespace
}  // namespace vrt
