/*
 * Tests the calls that copy bitmaps, patterns and single pixels to a render state. RecordedBlits
 * attaches a device that records calls, which shows the rectangles left after transform, clamping
 * and clipping. The Blits tests draw on canvases and check the pixels, in two of them also inside
 * a clip done in software. Settings().force_rur_clipping turns that clip on for a scope, and a
 * raster_sink() on the state shows that it is in use.
 */
#include "raster/bitmaps/blits.h"

#include <gtest/gtest.h>

#include "base/engine_settings.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/simple_attributes.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "support/numbered_images.h"
#include "support/recording_device.h"

namespace vrt::test {
namespace {

class RecordedBlits : public testing::Test {
 protected:
  RecordedBlits() { state_.AttachDevice(device_); }
  // With no call recorded the index wraps around and at() throws, so the test fails instead of
  // reading outside the vector.
  const DeviceCall& last() const { return device_->calls.at(device_->calls.size() - 1); }

  RefPtr<RecordingDevice> device_ = MakeRef<RecordingDevice>(DeviceClass::Display, DeviceCaps::BitBlt);
  CRenderState state_;
  const BitmapHolder image_ = Held(NumberedDib(100, 50));
};

TEST_F(RecordedBlits, MeasureWithoutDrawing) {
  state_.output_flags = RenderOutput::Bounds;
  const ScopedTransform moved(state_, Transform::Translation(10, 20));
  EXPECT_TRUE(DrawBitmapInRect(state_, {0, 0, 5, 6}, SRCCOPY, image_));
  EXPECT_EQ(state_.output_bounds, (IntRect{10, 20, 15, 26}));
  SetRenderStatePixel(state_, {1, 1}, StockBlackColour);
  // The bounds are those of the latest call and not a union with the rectangle before it.
  EXPECT_EQ(state_.output_bounds, (IntRect{11, 21, 11, 21}));
  EXPECT_TRUE(device_->calls.empty());

  state_.output_flags = RenderOutput::Device;
  device_->set_record({.device_class = DeviceClass::Printer, .caps = {}});
  // The device now lacks BitBlt. That is no error, but nothing may be sent to it.
  EXPECT_TRUE(PatternBlitRect(state_, {0, 0, 5, 6}, PATCOPY));
  EXPECT_TRUE(device_->calls.empty());
}

TEST_F(RecordedBlits, TheSourceIsClampedAndCutWithTheDestination) {
  DrawBitmapInRect(state_, {0, 0, 10, 10}, SRCCOPY, image_, IntRect{-5, -5, 200, 200});
  EXPECT_EQ(last().source, (IntRect{0, 0, 99, 49}));

  state_.SetDeviceClipRect({5, 0, 100, 100});
  // The clip takes 5 columns off the left, so the source has to start at 1 + 5 = 6.
  BlitBitmapRect(state_, {0, 0, 20, 20}, SRCCOPY, image_, {1, 2});
  EXPECT_EQ(last().rect, (IntRect{5, 0, 20, 20}));
  EXPECT_EQ(last().source.TopLeft(), (IntPoint{6, 2}));
  DrawBitmapInRect(state_, {0, 0, 10, 200}, SRCCOPY, image_);
  // Ends map to ends: column 5 of 0 to 10 lies at 49.5 of 0 to 99 and rounds to 50, and row 100 of
  // 0 to 200 lies at 24.5 of 0 to 49 and rounds to 25.
  EXPECT_EQ(last().source, (IntRect{50, 0, 99, 25}));
  DrawBitmapInRect(state_, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, SRCCOPY, image_);
  // The clip is a speck in the middle of this range, so all of it falls on one source pixel.
  EXPECT_EQ(last().source, (IntRect{50, 25, 50, 25}));

  device_->calls.clear();
  // Columns 0 to 4 lie left of the clip, and having nothing to draw counts as success.
  EXPECT_TRUE(BlitBitmapRect(state_, {0, 0, 4, 4}, SRCCOPY, image_));
  EXPECT_TRUE(device_->calls.empty());
}

TEST(Blits, ShowTheSamePixelsInsideASoftwareClip) {
  const Canvas source_canvas(64, 64);
  CDrawingContext source(source_canvas.dc());
  const BitmapHolder image = Held(NumberedDib(64, 64));
  const BitmapHolder frame = Held(CFrameBitmap(NumberedDib(64, 64)));
  // Two of the cases below copy from this canvas, so it has to show the picture first.
  ASSERT_TRUE(BlitBitmapRect(source.state(), {0, 0, 63, 63}, SRCCOPY, image));
  EXPECT_EQ(ColourToCOLORREF(GetRenderStatePixel(source.state(), {9, 4})), NumberedColour(9, 4));

  const CSolidFill blue(ColourFromCOLORREF(kBlue));
  const IntRect all{0, 0, 63, 63};
  const struct {
    std::function<bool(CRenderState&)> draw;
    int tolerance;  // In source pixels, since each piece is stretched by itself.
  } cases[] = {{[&](auto& state) { return BlitBitmapRect(state, all, SRCCOPY, image); }, 0},
               {[&](auto& state) { return BlitRenderStateRect(state, all, SRCCOPY, &source.state()); }, 0},
               {[&](auto& state) { return DrawBitmapInRect(state, all, SRCCOPY, image); }, 0},
               {[&](auto& state) { return DrawBitmapInRect(state, all, SRCCOPY, frame); }, 0},
               {[&](auto& state) {
                  return DrawBitmapInRect(state, all, SRCCOPY, image, IntRect{8, 8, 39, 39});
                },
                2},
               {[&](auto& state) {
                  return DrawBitmapInRect(state, all, SRCCOPY, frame, IntRect{8, 8, 39, 39});
                },
                2},
               {[&](auto& state) {
                  return StretchRenderStateRect(state, all, SRCCOPY, source.state(), {8, 8, 40, 40});
                },
                2},
               {[&](auto& state) { return PatternBlitRect(state, all, PATCOPY); }, 0},
               {[&](auto& state) {
                  for (int i = 0; i < 64; ++i) SetRenderStatePixel(state, {i, i}, ColourFromCOLORREF(kRed));
                  return true;
                },
                0}};

  // In force before ScopedClip builds the clip; the assertion on raster_sink() checks that it took
  // effect.
  const ScopedValue in_software(Settings().force_rur_clipping, true);
  for (const auto& test : cases) {
    const Canvas whole(64, 64), clipped(64, 64);
    CDrawingContext plain(whole.dc()), clipping(clipped.dc());
    // The PATCOPY case takes its colour from the current fill.
    plain.state().SetCurrentFill(&blue);
    clipping.state().SetCurrentFill(&blue);
    const PointBuffer diamond{{32, 4}, {60, 32}, {32, 60}, {4, 32}};
    const ScopedClip clip(clipping.state(), [&] { DrawPolygonShape(clipping.state(), diamond, true); });
    ASSERT_TRUE(clipping.state().raster_sink());
    ASSERT_TRUE(test.draw(plain.state()) && test.draw(clipping.state()));
    // Two blank canvases would agree as well. (30, 30) lies on the diagonal, the only pixels that
    // the last case sets.
    EXPECT_NE(whole.At(30, 30), kWhite);
    for (int i = 0; i < 64 * 64; ++i) {
      const int x = i % 64, y = i / 64;
      // The diamond reaches 28 from its centre (32, 32), so a point is inside when its distances
      // along the two axes add up to 28 or less. Outside it the canvas must stay white.
      const COLORREF expected = std::abs(x - 32) + std::abs(y - 32) <= 28 ? whole.At(x, y) : kWhite;
      ASSERT_LE(ColourDistance(clipped.At(x, y), expected), test.tolerance) << &test - cases << ": " << x << ',' << y;
    }
  }
}

TEST(Blits, RunLengthDibsShowTheirRunsAlsoInsideASoftwareClip) {
  const std::array palette{ColourFromCOLORREF(kBlack), ColourFromCOLORREF(kRed), ColourFromCOLORREF(kGreen),
                           ColourFromCOLORREF(kBlue)};
  // The bottom line is a run of red; the top one green, blue, green in absolute mode and then a red pixel.
  const std::vector<uint8_t> runs{4, 1, 0, 0, 0, 3, 2, 3, 2, 0, 1, 1, 0, 1};
  const BitmapHolder image = Held(CDib({{4, 2}, 8, BI_RLE8, static_cast<uint32_t>(runs.size())}, runs, palette));
  const COLORREF expected[2][4] = {{kGreen, kBlue, kGreen, kRed}, {kRed, kRed, kRed, kRed}};

  for (const bool in_software : {false, true}) {
    const ScopedValue clipping(Settings().force_rur_clipping, in_software);
    const Canvas canvas(16, 8);
    CDrawingContext context(canvas.dc());
    // The band covers the whole canvas and hides nothing, but it sends the drawing through the
    // software clip when the setting is on.
    const PointBuffer band{{0, 0}, {16, 0}, {16, 8}, {0, 8}};
    const ScopedClip clip(context.state(), [&] { DrawPolygonShape(context.state(), band, true); });
    ASSERT_EQ(context.state().raster_sink() != nullptr, in_software);
    ASSERT_TRUE(DrawBitmapInRect(context.state(), {0, 0, 3, 1}, SRCCOPY, image));
    ASSERT_TRUE(DrawBitmapInRect(context.state(), {8, 0, 15, 3}, SRCCOPY, image));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        const COLORREF one_to_one = y < 2 && x < 4 ? expected[y][x] : kWhite;
        EXPECT_EQ(canvas.At(x, y), one_to_one) << in_software << ": " << x << ',' << y;
        // This copy doubles both sides, so x = 5 shows source column 2. The other is one to one
        // and ends after 4 x 2 pixels.
        EXPECT_EQ(canvas.At(8 + x, y), expected[y / 2][x / 2]) << in_software << ": " << 8 + x << ',' << y;
      }
    }
  }
}

TEST(Blits, MakeBitmapsForTheOtherStatesDevice) {
  const Canvas canvas(8, 8);
  // A new memory DC holds a monochrome bitmap of 1 x 1, so its state stands for a device of 1 bit.
  const UniqueDC mono_dc(CreateCompatibleDC(canvas.dc()));
  CDrawingContext colour(canvas.dc()), mono(mono_dc.get());
  // Gives 0 for a missing bitmap or a wrong size, so one comparison checks both size and depth.
  const auto bits_of = [](const UniqueBitmap& bitmap) {
    BITMAP info{};
    return bitmap && GetObjectA(bitmap.get(), sizeof info, &info) && info.bmWidth == 5 && info.bmHeight == 3
               ? info.bmBitsPixel
               : 0;
  };
  // The depth comes from the second state. If either state has no device, there is no bitmap.
  EXPECT_EQ(bits_of(CreateRenderStateBitmap(colour.state(), mono.state(), 5, 3)), 1);
  EXPECT_EQ(bits_of(CreateRenderStateBitmap(mono.state(), colour.state(), 5, 3)), 32);
  EXPECT_FALSE(CreateRenderStateBitmap(CRenderState(), colour.state(), 5, 3));
  EXPECT_FALSE(CreateRenderStateBitmap(colour.state(), CRenderState(), 5, 3));
  EXPECT_EQ(bits_of(DeviceCreateBitmap(5, 3, 1, 4, nullptr)), 4);
}

}  // namespace
}  // namespace vrt::test
