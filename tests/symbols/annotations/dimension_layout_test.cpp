/*
 * Checks the line ends, label sides and measured values that a dimension layout computes, without
 * drawing anything. The cases along the axes have exact numbers; slanted ones are compared, within
 * a tolerance, with a horizontal layout turned by complex multiplication.
 */
#include "symbols/annotations/dimension_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "support/geometry_printers.h"

namespace vrt::test {
namespace {

using enum AnnotationKind;

// Extension lines start 2540 from the measured point and end 3175 past the dimension line, so for
// a line at -5000 they end at -8175. A label between the ends, or on one, needs no outer piece.
// With the arrows outside, each tail is 12700 long, but on the side where the label lies beyond
// the end it stops at the label, as at -3000 or 40000.
TEST(DimensionLayout, AlongTheAxes) {
  const struct {
    int32_t anchor;
    bool arrows_outside;
    std::pair<int32_t, int32_t> dimension;
    std::optional<std::pair<int32_t, int32_t>> outer;
  } cases[] = {{5000, false, {0, 10000}, {}},
               {10000, false, {0, 10000}, {}},
               {15000, false, {0, 10000}, {{15000, 10000}}},
               {-1, false, {0, 10000}, {{-1, 0}}},
               {5000, true, {-12700, 0}, {{10000, 22700}}},
               {-3000, true, {-3000, 0}, {{10000, 22700}}},
               {40000, true, {-12700, 0}, {{10000, 40000}}}};
  for (const bool upright : {false, true}) {
    // Swapping x and y lets one table serve both directions.
    const auto at = [&](int32_t x, int32_t y) { return upright ? IntPoint{y, x} : IntPoint{x, y}; };
    const auto on_line = [&](auto ends) { return LineSegment{at(ends.first, -5000), at(ends.second, -5000)}; };
    for (const AnnotationKind kind : {upright ? VerticalDimension : HorizontalDimension, AlignedDimension}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << upright << ToNumber(kind) << " at " << c.anchor);
        const DimensionLines lines =
            DimensionLayout(kind, {}, at(10000, 0), at(c.anchor, -5000)).GetLines({.arrows_outside = c.arrows_outside});
        EXPECT_EQ(lines.extensions[0], (LineSegment{at(0, -2540), at(0, -8175)}));
        EXPECT_EQ(lines.extensions[1], (LineSegment{at(10000, -2540), at(10000, -8175)}));
        EXPECT_EQ(lines.dimension, on_line(c.dimension));
        EXPECT_EQ(lines.outer, c.outer ? std::optional(on_line(*c.outer)) : std::nullopt);
      }
    }
  }
}

// The line at y = 20000 runs between the two points, so the extension lines go opposite ways: one
// ends at 20000 + 3175, the other at 20000 - 3175.
TEST(DimensionLayout, EachExtensionLineFacesTheDimensionLine) {
  const DimensionLayout layout(HorizontalDimension, {0, 0}, {30000, 40000}, {100, 20000});
  EXPECT_EQ(layout.GetLines({}).extensions[0], (LineSegment{{0, 2540}, {0, 23175}}));
  EXPECT_EQ(layout.GetLines({}).extensions[1], (LineSegment{{30000, 37460}, {30000, 16825}}));
  EXPECT_EQ(layout.GetMeasuredValue(), 30000);
  EXPECT_EQ(DimensionLayout(VerticalDimension, {0, 0}, {30000, 40000}, {}).GetMeasuredValue(), 40000);
}

TEST(DimensionLayout, SlantedAgreesWithATurnedHorizontalOne) {
  for (const double degrees : {-85.0, -60.0, -17.3, 5.0, 45.0, 72.7}) {
    for (const double size : {20000.0, 170000.0, 1000000.0}) {
      for (const double side : {-1, 1}) {
        SCOPED_TRACE(testing::Message() << degrees << ' ' << size << ' ' << side);
        // Takes distances along and across the measured line, turns them by `degrees` and shifts
        // them off the origin. A `side` of -1 mirrors the layout.
        const auto at = [&](double along, double across) {
          const auto z = std::complex(along, across * side) * std::polar(1.0, degrees * std::numbers::pi / 180);
          return IntPoint{RoundToInt32(z.real()) - 70000, RoundToInt32(z.imag()) + 90000};
        };
        // An error of a tenth of a degree moves a point 12700 away by about 22 units, hence the
        // slack of 25 for the tails.
        const auto expect_near = [](IntPoint a, IntPoint b, int slack) {
          EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y), slack);
        };
        const DimensionLayout layout(AlignedDimension, at(0, 0), at(size, 0), at(size / 4, 30000));
        EXPECT_NEAR(layout.GetMeasuredValue(), size, 1);
        expect_near(layout.GetLabelAnchor({.position = LabelPosition::InMiddle}, false), at(size / 2, 30000), 4);
        const DimensionLines lines = layout.GetLines({.arrows_outside = true});
        expect_near(lines.dimension.to, at(0, 30000), 4);
        expect_near(lines.outer->from, at(size, 30000), 4);
        // Directions are taken to a tenth of a degree.
        expect_near(lines.dimension.from, at(-12700, 30000), 25);
        expect_near(lines.outer->to, at(size + 12700, 30000), 25);
        expect_near(lines.extensions[0].from, at(0, 2540), 10);
        expect_near(lines.extensions[1].to, at(size, 33175), 10);

        // The label lies a full length past the second point, so the outer piece must run back to
        // exactly where the dimension line ends.
        const DimensionLayout beyond(AlignedDimension, at(0, 0), at(size, 0), at(2 * size, 30000));
        EXPECT_EQ(beyond.LocateLabel(), LabelSide::BeyondSecond);
        EXPECT_EQ(beyond.GetLines({}).outer->to, beyond.GetLines({}).dimension.to);
      }
    }
  }
}

}  // namespace
}  // namespace vrt::test
