#include "import/arc_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "support/canvas.h"

namespace vrt::test {
namespace {

// GDI's own arc, counterclockwise, in a box of pixels.
void DrawArc(Canvas& canvas, const RECT& box, POINT start, POINT end) {
  canvas.Clear();
  SetArcDirection(canvas.dc(), AD_COUNTERCLOCKWISE);
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  Arc(canvas.dc(), box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
}

// A point about 20,000 pixels out from GDI's centre along `direction`, a pixel off it across the ray on either side.
POINT FarAlong(const RECT& box, DoublePoint direction, int aside) {
  const double length = std::hypot(direction.x, direction.y);
  const DoublePoint unit{direction.x / length, direction.y / length};
  const POINT centre{box.left + (box.right - box.left) / 2, box.top + (box.bottom - box.top) / 2};
  return {static_cast<LONG>(std::lround(centre.x + 20000 * unit.x - aside * unit.y)),
          static_cast<LONG>(std::lround(centre.y - 20000 * unit.y - aside * unit.x))};
}

// Ends near the axes, on the outline, inside and beyond it, and ends a pixel apart, in boxes from two pixels across,
// against GDI's own drawing of the same arc: where the answer is the whole ellipse, GDI draws as with ends that meet;
// elsewhere as with ends far out along the answer's directions, also a pixel off them where they lie off the axes.
TEST(ArcOutline, PicksThePixelsThatGdiPicks) {
  std::mt19937 random(7);
  const auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Canvas gdi(320, 320), aimed(320, 320);
  int whole = 0;
  for (int i = 0; i < 600; ++i) {
    const int width = i % 3 == 0 ? in(2, 6) : in(2, 120), height = i % 5 == 0 ? in(2, 6) : in(2, 120);
    const RECT box{in(90, 100), in(90, 100), 0, 0};
    const RECT shape{box.left, box.top, box.left + width, box.top + height};
    const int middle_x = (shape.left + shape.right) / 2, middle_y = (shape.top + shape.bottom) / 2;
    const auto end = [&]() -> POINT {
      switch (in(0, 3)) {
        case 0: return {middle_x + in(-1, 1), in(shape.top - 30, shape.bottom + 30)};
        case 1: return {in(shape.left - 30, shape.right + 30), middle_y + in(-1, 1)};
        default: return {in(shape.left - 30, shape.right + 30), in(shape.top - 30, shape.bottom + 30)};
      }
    };
    const POINT start = end();
    POINT finish = end();
    if (i % 4 == 0) finish = {start.x + in(-1, 1), start.y + in(-1, 1)};
    SCOPED_TRACE(std::to_string(shape.left) + " " + std::to_string(shape.top) + " " + std::to_string(shape.right) +
                 " " + std::to_string(shape.bottom) + ", from " + std::to_string(start.x) + " " +
                 std::to_string(start.y) + " to " + std::to_string(finish.x) + " " + std::to_string(finish.y));
    const std::optional<ArcRays> rays =
        TakeArcRays({shape.left, shape.top, shape.right, shape.bottom}, {start.x, start.y}, {finish.x, finish.y});
    ASSERT_TRUE(rays);
    DrawArc(gdi, shape, start, finish);
    if (rays->whole) {
      ++whole;
      DrawArc(aimed, shape, start, start);
      EXPECT_EQ(CountDifferences(gdi, aimed), 0);
      continue;
    }
    // Along an axis, GDI picks the pixel on it only for a ray that lies on it too.
    const auto asides = [](DoublePoint ray) { return ray.x == 0 || ray.y == 0 ? 0 : 1; };
    for (int start_aside = -asides(rays->start); start_aside <= asides(rays->start); ++start_aside) {
      for (int end_aside = -asides(rays->end); end_aside <= asides(rays->end); ++end_aside) {
        DrawArc(aimed, shape, FarAlong(shape, rays->start, start_aside), FarAlong(shape, rays->end, end_aside));
        EXPECT_EQ(CountDifferences(gdi, aimed), 0) << start_aside << " " << end_aside;
      }
    }
  }
  EXPECT_GT(whole, 60);
}

TEST(ArcOutline, CountsNoBoxLessThanTwoPixelsOrVeryLargeAcross) {
  EXPECT_FALSE(TakeArcRays({0, 0, 1, 50}, {10, 0}, {0, 10}));
  EXPECT_FALSE(TakeArcRays({0, 0, 50, 1}, {10, 0}, {0, 10}));
  EXPECT_FALSE(TakeArcRays({0, 0, 70000, 50}, {10, 0}, {0, 10}));
  EXPECT_TRUE(TakeArcRays({0, 0, 2, 2}, {10, 0}, {0, 10}));
}

}  // namespace
}  // namespace vrt::test
