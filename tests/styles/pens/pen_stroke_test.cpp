/*
 * Checks how pens turn polylines into device calls: single pixels on displays and printers, lines
 * on plotters and in metafiles, filled outlines for fill pens. The fixture attaches a recording
 * device to a render state, strokes through that state and compares the recorded calls. Stroke
 * empties the record first, so each check sees its own calls alone; Pixels and Runs reduce them to
 * points and to dash lengths. A clip set on the device stays until UseDevice replaces the device.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/geometry_printers.h"
#include "support/recording_device.h"

namespace vrt::test {
namespace {

class PenStroke : public testing::Test {
 protected:
  PenStroke() { UseDevice(DeviceClass::Display, 96); }

  void UseDevice(DeviceClass device_class, int32_t dots_per_inch) {
    device_ = MakeRef<RecordingDevice>();
    device_->set_record({.device_class = device_class, .log_pixels_x = dots_per_inch, .caps = {}});
    device_->draws = Flags<DeviceDraws>(DeviceDraws::Fill) | DeviceDraws::Pen;
    state_.AttachDevice(device_);
  }

  bool Stroke(const CPen& pen, const PolylineList& polylines) {
    device_->calls.clear();
    ShapeList shapes;
    for (const PointBuffer& points : polylines) shapes.push_back(InitShape(ShapeKind::Polygon, points, false));
    return pen.Stroke(state_, shapes);
  }

  PointBuffer Pixels(int32_t dash_index, const PolylineList& polylines) {
    EXPECT_TRUE(Stroke(CColourPen(dash_index, StockBlackColour), polylines));
    PointBuffer pixels;
    for (const DeviceCall& call : device_->calls) pixels.push_back(call.points.at(0));
    return pixels;
  }

  // The lengths of the dashes and gaps along a horizontal line of 125 pixels.
  std::vector<int> Runs(int32_t dash_index) {
    // Even entries are dashes and odd ones gaps: pixels 0, 1 and 3 give {2, 1, 1}. A gap is noted
    // when the next pixel arrives, so one at the end of the line would not appear.
    std::vector<int> runs{0};
    int32_t next = 0;
    for (const IntPoint pixel : Pixels(dash_index, {{{0, 0}, {124, 0}}})) {
      if (pixel.x != next) runs.insert(runs.end(), {pixel.x - next, 0});
      ++runs.back();
      next = pixel.x + 1;
    }
    return runs;
  }

  RefPtr<RecordingDevice> device_;
  CRenderState state_;
};

TEST_F(PenStroke, DashesScaleWithTheResolution) {
  // Lengths are given for 96 dots per inch, and 0 counts as 96. Pattern 1 has dashes of 16 and
  // gaps of 4, which at 300 become 50 and 12.5, cut to 12. At 10 dots, pattern 2 with its 4 and 4
  // would come to 0.4, so a minimum of one pixel applies.
  const std::tuple<int32_t, int32_t, std::vector<int>> cases[] = {
      {13, 96, {32, 16, 32, 16, 29}},
      {13, 0, {32, 16, 32, 16, 29}},
      {1, 300, {50, 12, 50, 12, 1}},
      {43, 96, {4, 4, 8, 12, 12, 8, 8, 4, 16, 12, 4, 4, 12, 4, 13}},
      {0, 96, {125}},
      {44, 96, {125}},
      {-1, 96, {125}}};
  for (const auto& [index, resolution, runs] : cases) {
    UseDevice(DeviceClass::Printer, resolution);
    EXPECT_EQ(Runs(index), runs) << index << " at " << resolution;
  }
  UseDevice(DeviceClass::Printer, 10);
  EXPECT_EQ(Runs(2), std::vector<int>(125, 1));
}

TEST_F(PenStroke, ThePatternRunsOnAcrossCornersAndShapes) {
  // The corner (5, 0) counts in both legs: the gap of 4 is (4, 0), (5, 0), (5, 0) again and (5,
  // 1). The dash begun at (5, 2) ends in the next shape at (51, 0).
  const PointBuffer expected{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 2}, {5, 3}, {50, 0}, {51, 0}};
  EXPECT_EQ(Pixels(2, {{{0, 0}, {5, 0}, {5, 3}}, {{50, 0}, {55, 0}}}), expected);
}

TEST_F(PenStroke, PixelsOutsideTheClipOnlyMoveThePatternOn) {
  const PolylineList path{{{-3000, -700}, {2500, 640}, {2600, -5000}, {-37, 900}, {90, -2000}, {50, 50}}};
  const IntRect clip{0, 0, 100, 100};
  for (const int32_t index : {0, 5, 43}) {
    // Drops the clip of the previous pattern; otherwise the expected pixels would be clipped
    // already.
    UseDevice(DeviceClass::Display, 96);
    PointBuffer expected = Pixels(index, path);
    std::erase_if(expected, [&](IntPoint pixel) { return !clip.Contains(pixel); });
    device_->clip_bounds = clip;
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(Pixels(index, path), expected);
  }
}

TEST_F(PenStroke, EndlessLinesCostNoMoreThanWhatIsVisible) {
  const PolylineList path{{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}};
  EXPECT_EQ(Pixels(2, path).size(), 65536u / 2);
  device_->clip_bounds = {0, 0, 79, 79};
  // 2^31 is a multiple of the period of 8, so a dash starts at pixel 0. Ten dashes of 4, the last
  // at 72 to 75, make 40.
  EXPECT_EQ(Pixels(2, path).size(), 40u);

  EXPECT_TRUE(Stroke(CFillPen({.size = {4, 4}}, 2, nullptr), {{{-1'000'000'000, 9}, {1'000'000'000, 9}}}));
  EXPECT_GT(device_->calls.size(), 5u);
  EXPECT_LT(device_->calls.size(), 50u);
}

TEST_F(PenStroke, APlotterGetsALineForEachDashOfEachLeg) {
  UseDevice(DeviceClass::Plotter, 96);
  EXPECT_TRUE(Stroke(CColourPen(1, StockWhiteColour), {{{0, 0}, {29, 0}, {29, 14}}}));
  PolylineList lines;
  for (const DeviceCall& call : device_->calls) {
    EXPECT_TRUE(call.op == DeviceOp::DrawPolygon && call.pen->IsEqual(StockWhitePen()));
    lines.push_back(call.points);
  }
  // The second dash covers 20 to 29, ten pixels, and its other six run from (29, 0) to (29, 5) as
  // a line of their own.
  EXPECT_EQ(lines, (PolylineList{{{0, 0}, {15, 0}}, {{20, 0}, {29, 0}}, {{29, 0}, {29, 5}}, {{29, 10}, {29, 14}}}));
  EXPECT_EQ(device_->drawing.pen, nullptr);
}

// Played larger or smaller, each dash keeps its length in the picture's units and stays a line, also where it runs on
// into the next figure. GDI leaves out a line's last pixel, so each ends a step further along its leg.
TEST_F(PenStroke, AMetafileGetsAHairlineForEachDashThroughItsCorners) {
  UseDevice(DeviceClass::Metafile, 96);
  EXPECT_TRUE(Stroke(CColourPen(1, StockWhiteColour), {{{0, 0}, {29, 0}, {29, 14}}, {{50, 9}, {48, 9}}}));
  PolylineList lines;
  for (const DeviceCall& call : device_->calls) {
    EXPECT_TRUE(call.op == DeviceOp::DrawPolygon && call.pen->IsEqual(StockWhitePen()));
    lines.push_back(call.points);
  }
  // The last dash has 5 pixels at 10 to 14 and 3 more at 50 to 48 in the next figure, so it takes
  // two calls, while the one through the corner is a single polyline.
  EXPECT_EQ(lines,
            (PolylineList{{{0, 0}, {16, 0}}, {{20, 0}, {29, 0}, {29, 6}}, {{29, 10}, {29, 15}}, {{50, 9}, {47, 9}}}));
}

TEST_F(PenStroke, AFillPenFillsItsOutlinesByWindingAndPutsEverythingBack) {
  const CFillPen pen({.size = {20, 20}, .cap = StrokeCap::Butt}, 0, StockGreyFill().Clone());
  const PolylineList path{{{0, 0}, {100, 0}}, {{5, 5}}, {}, {{0, 50}, {100, 50}}};
  const ScopedOutputFlags measuring(state_, RenderOutput::Bounds);
  EXPECT_TRUE(Stroke(pen, path));
  // The single point and the empty polyline add no outline with butt caps.
  ASSERT_EQ(device_->calls.size(), 2u);
  const DeviceCall& call = device_->calls[0];
  EXPECT_EQ(call.shapes.front().points, (PointBuffer{{0, 10}, {100, 10}, {100, -10}, {0, -10}}));
  EXPECT_TRUE(call.fill->IsEqual(CSolidFill(StockGreyFill().GetColour(), FillRule::Winding)));
  EXPECT_EQ(call.pen->type(), PenType::Null);
  EXPECT_EQ(state_.output_bounds, (IntRect{0, -10, 100, 60}));

  // The callback returns false inside the stroke, which stops it after one call. The checks below
  // show that the pen's fill, the state's pen and the flags are restored on this path too.
  state_.continue_callback = [](CRenderState& state) { return IsOutsideFillPenStroke(state); };
  EXPECT_FALSE(Stroke(pen, path));
  EXPECT_EQ(device_->calls.size(), 1u);
  EXPECT_TRUE(pen.GetPenFill().IsEqual(StockGreyFill()));
  EXPECT_EQ(&state_.pen(), &StockBlackPen());
  EXPECT_EQ(state_.output_flags, RenderOutput::Device | RenderOutput::Bounds);
}

}  // namespace
}  // namespace vrt::test
