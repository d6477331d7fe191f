/*
 * Checks fills that repeat a bitmap: the size and starting point of the tiles, the bounds on the
 * work, metafile output, both stored forms and the ownership of the bitmap. Most tests use the
 * picture from Quartered, whose single red corner shows where each tile begins. Pixels are probed
 * on a canvas, while the tiling limits are tested by calling TileBitmap with a recording device
 * and counting its calls.
 */
#include "styles/fills/bitmap_fill.h"

#include <gtest/gtest.h>

#include "base/engine_settings.h"
#include "raster/bitmaps/dib.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/attribute_readers.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/fills/bitmap_tiling.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "support/recording_device.h"
#include "support/test_streams.h"

namespace vrt {
namespace {

using namespace test;

// Blue, with a red top-left quarter.
BitmapHolder Quartered(int32_t side) {
  auto dib = std::make_unique<CDib>(DibFormat{{side, side}, 24});
  dib->AllocateDibBits();
  dib->FillRect(dib->PixelBounds(), ColourFromCOLORREF(kBlue));
  // The rectangle includes its last row and column. For side 5 the red part covers pixels 0 and 1,
  // two out of five, which the phase check below relies on.
  dib->FillRect({0, 0, side / 2 - 1, side / 2 - 1}, ColourFromCOLORREF(kRed));
  return BitmapHolder(std::move(dib));
}

// With the identity as units transform, a pixel of a DIB is a pixel of the canvas.
TEST(BitmapFill, TilesStartAtTheShapeAndStayInsideIt) {
  BitmapHolder frame(Quartered(80)->ToFrameBitmap());  // 79 pixels at 75 to the inch measure 101 at 96.
  // The second number is the expected tile side in pixels. Under the doubling transform a plain
  // fill keeps its size, 20 at 100 percent and 30 at 150, while one that follows transforms grows
  // to 40. The frame bitmap measures 101 and half of that comes to 51.
  const std::pair<CBitmapFill, int> cases[] = {
      {{{}, 100, Quartered(20)}, 20},
      {{{}, 150, Quartered(20)}, 30},
      {{BitmapFillFlag::FollowsTransforms, 100, Quartered(20)}, 40},
      {{{}, 50, frame}, 51},
  };
  for (const auto& [fill, side] : cases) {
    // The second canvas gets the same ellipse in solid black, so its white pixels tell how much
    // must stay unpainted around the tiles.
    Canvas canvas, solid;
    for (Canvas* target : {&canvas, &solid}) {
      CDrawingContext context(target->dc());
      CRenderState& state = context.state();
      state.SetDrawingTransform({2, 0, 0, 2, 0, 0});
      const ScopedAttributes attributes(state, StockNullPen(), target == &canvas ? fill : StockBlackFill());
      EXPECT_TRUE(DrawEllipseShape(state, {7, 3, 120, 120}));
      EXPECT_TRUE(IsOutsideFillPenStroke(state) && state.clip_depth() == 0);
    }
    // The shape starts at pixel 14, 6, so this is the top-left corner of the third tile in each
    // direction. A pixel to the left or above belongs to the blue part of a neighbouring tile.
    const int x = 14 + 2 * side, y = 6 + 2 * side;
    EXPECT_EQ(canvas.At(x, y), kRed) << side;
    EXPECT_EQ(canvas.At(x - 1, y), kBlue) << side;
    EXPECT_EQ(canvas.At(x, y - 1), kBlue) << side;
    EXPECT_EQ(canvas.At(x + side / 2 + 2, y), kBlue) << side;
    EXPECT_NEAR(canvas.Count(kWhite), solid.Count(kWhite), 700) << side;
  }
}

TEST(BitmapFill, TinyTilesAreGatheredWithoutLosingTheirPhase) {
  Canvas canvas(700, 700);
  CDrawingContext context(canvas.dc());
  int blits = 0;
  // The callback serves only to count and lets the drawing go on.
  context.state().continue_callback = [&](CRenderState&) { return ++blits != 0; };
  const CBitmapFill fill({}, 100, Quartered(5));
  ASSERT_TRUE(DrawRectWithFill(context.state(), {-1003, -2, 9000, 9000}, &fill));
  // One blit per tile would take at least 140 * 140 = 19,600 on this canvas.
  EXPECT_LT(blits, 2000);
  // Steps of 7 rows still meet all five phases of a tile, since 7 and 5 share no factor.
  for (int y = 0; y < 700; y += 7) {
    for (int x = 0; x < 700; ++x) {
      // The pattern is counted from the box's own corner, off the canvas at -1003, -2. Column 2 is
      // 1005 pixels in, a multiple of 5, and so begins a tile.
      ASSERT_EQ(canvas.At(x, y), (x + 1003) % 5 < 2 && (y + 2) % 5 < 2 ? kRed : kBlue) << x << ", " << y;
    }
  }
}

TEST(BitmapFill, TilingSkipsToTheClipAndAlwaysEnds) {
  CRenderState state;
  const auto device = MakeRef<RecordingDevice>(DeviceClass::Display, DeviceCaps::BitBlt);
  state.AttachDevice(device);
  const ScopedOutputFlags device_coordinates(state, RenderOutput::DeviceCoordinates);
  const BitmapHolder bitmap = Quartered(8);
  const IntRect all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  const auto tile = [&](IntSize size, const IntRect& bounds) {
    device->calls.clear();
    return TileBitmap(state, bitmap, {{0, 0, 8, 8}, size}, bounds);
  };

  state.SetDeviceClipRect({0, 1000, 70, 1030});
  EXPECT_EQ(tile({64, 64}, {0, 0, 5000, 5000}), TilingResult::Done);
  // Columns 0 and 64 and the rows at 960 and 1024 touch the clip, which makes four tiles. The
  // first is cut at the top from 960 to 1000.
  ASSERT_EQ(device->calls.size(), 4u);
  EXPECT_EQ(device->calls[0].rect, (IntRect{0, 1000, 64, 1024}));
  // Nor beyond the device's own clip box.
  device->clip_bounds = {0, 1000, 30, 1010};
  EXPECT_EQ(tile({64, 64}, {0, 0, 5000, 5000}), TilingResult::Done);
  EXPECT_EQ(device->calls.size(), 1u);
  device->clip_bounds = all;
  // A tile without width draws nothing and counts as done, so a zero size can't loop forever.
  EXPECT_EQ(tile({0, 64}, all), TilingResult::Done);
  EXPECT_TRUE(device->calls.empty());

  state.SetDeviceClipRect(all);
  // The bounds span nearly 2^32 units, more than a signed 32-bit number holds, so positions must
  // not overflow as tiles are stepped. With tiles of one unit the same bounds are refused.
  EXPECT_EQ(tile({INT32_MAX, INT32_MAX}, all), TilingResult::Done);
  EXPECT_EQ(tile({1, 1}, all), TilingResult::TooManyTiles);
  state.continue_callback = [&](CRenderState&) { return device->calls.size() < 3; };
  // The callback turns false once three blits are recorded, so the other tiles of the ten by ten
  // are left out.
  EXPECT_EQ(tile({10, 10}, {0, 0, 99, 99}), TilingResult::Stopped);
  EXPECT_EQ(device->calls.size(), 3u);
}

TEST(BitmapFill, MetafilesGetGreyWhenImageFillsAreOff) {
  for (const bool images : {true, false}) {
    const ScopedValue setting(Settings().wmf_image_fill, images);
    const HDC recorder = CreateMetaFileA(nullptr);
    const CBitmapFill fill({}, 100, Quartered(20));
    // The drawing context is a temporary, so it is gone before CloseMetaFile ends the recording
    // and makes the handle invalid.
    DrawRectWithFill(CDrawingContext(recorder).state(), {0, 0, 50, 50}, &fill);
    const UniqueMetafile metafile(CloseMetaFile(recorder));
    Canvas canvas;
    PlayMetaFile(canvas.dc(), metafile.get());
    EXPECT_EQ(canvas.At(2, 2), images ? kRed : RGB(128, 128, 128));
  }
}

TEST(BitmapFill, TheTwoFormsStoreTheScalingBitInOppositeSenses) {
  // The flag word 1 reads as bits 3 here, while the flag byte 1 in the positional form reads as
  // DeviceMayTile alone. The bitmap is a single 24-bit pixel, padded to four bytes.
  const Bytes record = Bytes().U16(4, 2, 1, 250, 2).I32(1, 1).U16(24, 0).Fill(16).U32(0xFF);
  TaggedStream tagged(record);
  PositionalStream positional(Bytes().U8(4, 2, 1).U16(250).U8(0));
  std::unique_ptr<CFill> a, b;
  ASSERT_TRUE(ReadTaggedFill(tagged, a) && ReadPositionalFill(positional, b) && a && b);
  EXPECT_TRUE(tagged.AtEnd() && positional.AtEnd());
  EXPECT_EQ(a->GetStreamSize(), record.size());
  EXPECT_EQ(static_cast<CBitmapFill&>(*a).bitmap_flags().bits(), 3);
  CBitmapFill expected(BitmapFillFlag::DeviceMayTile, 250);
  expected.set_rule(FillRule::Winding);
  EXPECT_TRUE(b->IsEqual(expected));
}

TEST(BitmapFill, OnlyAMonochromeDibTakesColoursAndClonesKeepTheirs) {
  CDib pattern;
  pattern.MakePatternDib(3, ColourFromCOLORREF(kRed), ColourFromCOLORREF(kGreen));
  // The fill gets a copy, because the pattern itself is needed again at the end.
  CBitmapFill fill({}, 100, BitmapHolder(pattern.Clone()));
  const std::unique_ptr<CFill> clone = fill.Clone();
  EXPECT_TRUE(clone->IsEqual(fill));
  EXPECT_TRUE(fill.SetSecondColour(fill.GetColour()));
  EXPECT_EQ(ColourToCOLORREF(fill.GetSecondColour()), kRed);
  // The clone has a bitmap of its own, so recolouring the first fill leaves it green.
  EXPECT_EQ(ColourToCOLORREF(clone->GetSecondColour()), kGreen);
  EXPECT_FALSE(clone->IsEqual(fill));

  fill.SetBitmapFillImage(BitmapHolder(pattern.ToFrameBitmap()));
  // A frame bitmap has no two colours to replace: setting one is refused, and asking for one gives
  // black.
  EXPECT_FALSE(fill.SetColour(StockWhiteColour));
  EXPECT_EQ(ColourToCOLORREF(fill.GetColour()), kBlack);
}

}  // namespace
}  // namespace vrt
