/*
 * Draws a numbered 200 x 200 frame image onto a 100 x 100 canvas and tells from a pixel's colour
 * which source pixel it shows. The fixture keeps buffer and render state between draws, so a clip
 * set in a test holds for its later draws. Rectangles include their right and bottom edges.
 */
#include "raster/bitmaps/banded_output.h"

#include <gtest/gtest.h>

#include "render/state/render_state.h"
#include "support/canvas.h"
#include "support/numbered_images.h"

namespace vrt::test {
namespace {

class FrameBands : public testing::Test {
 protected:
  bool Draw(const IntRect& destination, const IntRect& source) {
    return DrawFrameInBands(buffer_, *image_.frame(), destination, source, canvas_.dc(), &state_, nullptr);
  }

  const CFrameBitmap image_{NumberedDib(200, 200)};
  Canvas canvas_{100, 100};
  BandBuffer buffer_;
  CRenderState state_;
};

TEST_F(FrameBands, EachPixelShowsTheNearestOfTheSourceAlsoBesideTheEdgeOfTheDC) {
  // 60 columns show 20, so a source column is 3 wide: x = 0 shows 10 + 7 / 3 = 12. 30 rows show
  // 60, and of the two that meet in a row the second wins: y = 0 shows 21 + 2 * 4 = 29.
  ASSERT_TRUE(Draw({-7, -4, 52, 25}, {10, 20, 29, 79}));
  EXPECT_EQ(100 * 100 - canvas_.Count(kWhite), 53 * 26);
  for (int y = 0; y <= 25; ++y) {
    for (int x = 0; x <= 52; ++x) ASSERT_EQ(canvas_.At(x, y), NumberedColour(10 + (x + 7) / 3, 21 + 2 * (y + 4)));
  }
}

TEST_F(FrameBands, TheClipRectangleCutsBothRectangles) {
  state_.SetDeviceClipRect({25, 0, 99, 9});
  EXPECT_TRUE(Draw({0, 10, 99, 99}, {0, 0, 199, 199}));
  // Rows 10 to 99 lie outside the clip; that counts as success and does not even create the
  // buffer's context.
  EXPECT_FALSE(buffer_.context);
  EXPECT_TRUE(Draw({0, 0, 99, 99}, {0, 0, 199, 99}));
  EXPECT_EQ(100 * 100 - canvas_.Count(kWhite), 75 * 10);
  EXPECT_EQ(canvas_.At(25, 9), NumberedColour(51, 9));
}

TEST_F(FrameBands, AHugeDestinationShowsThePartThatFallsOnTheDC) {
  ASSERT_TRUE(Draw({-30000, -20000, 29999, 19999}, {0, 0, 199, 199}));
  EXPECT_LE(ColourDistance(canvas_.At(50, 50), NumberedColour(100, 100)), 1);
  // These sides span 2^32 pixels, which a 32-bit difference cannot hold.
  EXPECT_TRUE(Draw({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
}

TEST_F(FrameBands, TheCallbackStopsTheDrawing) {
  state_.continue_callback = [](CRenderState&) { return false; };
  EXPECT_FALSE(Draw({0, 0, 99, 99}, {0, 0, 99, 99}));
  // What was drawn before the callback refused stays on the canvas, short of the 100 rows asked
  // for.
  EXPECT_EQ(canvas_.InkBox()->bottom, 80);
}

TEST_F(FrameBands, EveryFrameTypeKeepsItsColours) {
  using enum FrameDataType;
  for (const FrameDataType type : {Mono, Grey, Mapped, Rgb, Cmyk}) {
    const COLORREF colour = type == Mono ? kWhite : type == Grey ? RGB(90, 90, 90) : RGB(255, 128, 0);
    CFrameBitmap bitmap(type, {16, 2}, 96);
    bitmap.FillRect(bitmap.PixelBounds(), StockBlackColour);
    bitmap.FillRect({11, 0, 11, 1}, ColourFromCOLORREF(colour));
    canvas_.Clear(kGreen);
    // Five columns become ten, so source column 11, the third of 9 to 13, must show at x = 4 and
    // 5.
    ASSERT_TRUE(DrawFrameBitmapInBands(bitmap, {0, 0, 9, 1}, {9, 0, 13, 1}, canvas_.dc(), nullptr, nullptr));
    for (int x = 0; x < 10; ++x) EXPECT_LE(ColourDistance(canvas_.At(x, 1), x / 2 == 2 ? colour : kBlack), 1) << x;
  }
}

}  // namespace
}  // namespace vrt::test
