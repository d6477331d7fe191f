// The GDI device's pixels, blits, bitmap objects and pattern brushes.
#include <gtest/gtest.h>

#include "base/scope.h"
#include "raster/bitmaps/gdi_bitmap.h"
#include "render/gdi/gdi_device.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/fills/bitmap_fill.h"
#include "support/canvas.h"
#include "support/gdi_objects.h"
#include "support/numbered_images.h"

namespace vrt::test {
namespace {

// Draws through a GDI device onto a small canvas and checks the outcome by counting colours and
// reading single pixels. The fixture gives each test a fresh green canvas, so whatever is no
// longer green was drawn. Tests go from single pixels and device blits to bitmap objects shown
// directly, through a metafile or with transparency, then to bitmaps that must be refused and to
// bitmap fills. Numbered images have colours computable from x and y, which reveals a shifted or
// wrongly scaled source.
constexpr ColourValue kRedValue = ColourFromCOLORREF(kRed), kBlueValue = ColourFromCOLORREF(kBlue);

// Columns alternate, beginning with `set`.
CDib Stripes(const ColourValue& clear, const ColourValue& set) {
  CDib dib;
  dib.MakePatternDib(10, clear, set);
  return dib;
}

class GdiBitmaps : public testing::Test {
 protected:
  GdiBitmaps() { canvas_.Clear(kGreen); }
  // Counts by exclusion, so anything drawn in exactly kGreen would go unnoticed.
  int Painted() const { return 32 * 32 - canvas_.Count(kGreen); }

  Canvas canvas_{32, 32};
  // Must follow canvas_: members are built in order of declaration, and this one takes the
  // canvas's DC.
  CGdiDevice device_{canvas_.dc()};
};

TEST_F(GdiBitmaps, PixelsShareOneBrushAndOnlyPatternsIncludeTheirFarEdges) {
  const int brushes = CountGdiObjects(OBJ_BRUSH);
  device_.SetPixelColour({1, 1}, kRedValue);
  device_.SetPixelColour({2, 1}, kBlueValue);
  EXPECT_EQ(CountGdiObjects(OBJ_BRUSH), brushes + 1);
  EXPECT_EQ(ColourToCOLORREF(device_.GetPixelColour({1, 1})), kRed);
  EXPECT_EQ(canvas_.At(2, 1), kBlue);

  device_.drawing.fill = &StockBlackFill();
  EXPECT_TRUE(device_.PatternBlit({10, 10, 10, 10}, PATCOPY));
  device_.BlitFromDevice({20, 20, 20, 20}, SRCCOPY, &device_, IntPoint{1, 1});
  // Two single pixels and one from the pattern, whose far edges count; the device blit between
  // equal corners adds none.
  EXPECT_EQ(Painted(), 3);
  // Far edges are left out here: two source pixels, red and blue, fill 4 x 3, so each becomes 2 x
  // 3 = 6, and 7 with its original.
  EXPECT_TRUE(device_.StretchFromDevice({20, 20, 24, 23}, SRCCOPY, &device_, {1, 1, 3, 2}));
  EXPECT_EQ(canvas_.Count(kRed), 7);
  EXPECT_EQ(canvas_.Count(kBlue), 7);
}

TEST_F(GdiBitmaps, EveryKindShowsTheSamePartOfItsImageDirectlyAndThroughAMetafile) {
  const CDib dib = NumberedDib(20, 20);
  for (const BitmapHolder& bitmap : {Held(dib), Held(CMaskedDib(dib)), Held(CFrameBitmap(dib))}) {
    for (const bool recorded : {false, true}) {
      canvas_.Clear(kGreen);
      const HDC dc = recorded ? CreateMetaFileA(nullptr) : canvas_.dc();
      // Bitmap objects include far edges: 6 x 4 source pixels go to 12 x 8, doubling each way. For
      // i = 27 the canvas pixel (5, 5) shows image pixel (6, 8).
      EXPECT_TRUE(CGdiDevice(dc).StretchBitmapObject({2, 3, 13, 10}, SRCCOPY, bitmap, {5, 7, 10, 10}));
      if (recorded) PlayMetaFile(canvas_.dc(), UniqueMetafile(CloseMetaFile(dc)).get());
      EXPECT_EQ(Painted(), 12 * 8);
      for (int i = 0; i < 12 * 8; ++i) {
        ASSERT_EQ(canvas_.At(2 + i % 12, 3 + i / 12), NumberedColour(5 + i % 12 / 2, 7 + i / 12 / 2)) << recorded;
      }
    }
    // Drawing wholly outside the canvas still counts as success.
    EXPECT_TRUE(device_.BlitBitmapObject({100, 100, 110, 110}, SRCCOPY, bitmap, {}));
  }
}

TEST_F(GdiBitmaps, TransparentPixelsLeaveTheBackground) {
  const BitmapHolder masked = Held(NumberedMaskedDib(8, 8, {2, 1, 4, 2}));
  EXPECT_TRUE(device_.BlitBitmapObject({0, 0, 7, 7}, SRCCOPY, masked, {}));
  // The transparent part spans 3 x 2 pixels, and 64 - 6 = 58.
  EXPECT_EQ(Painted(), 58);
  EXPECT_EQ(canvas_.At(2, 1), kGreen);
  EXPECT_EQ(canvas_.At(2, 3), NumberedColour(2, 3));
  EXPECT_TRUE(device_.BlitBitmapObject({0, 0, 7, 7}, NOTSRCCOPY, masked, {}));
  // With NOTSRCCOPY the six masked pixels are painted too.
  EXPECT_EQ(Painted(), 64);

  CDib stripes = Stripes(kRedValue, kBlueValue);
  stripes.set_transparent_flag(true);
  // The flag outweighs the raster operation: the blue columns stay green and the four others come
  // out red, not black.
  EXPECT_TRUE(device_.BlitBitmapObject({10, 0, 17, 7}, BLACKNESS, Held(stripes), {}));
  EXPECT_EQ(canvas_.At(10, 0), kGreen);
  EXPECT_EQ(canvas_.Count(kRed), 32);
}

TEST_F(GdiBitmaps, AMonochromeGdiBitmapTakesItsTwoColours) {
  CGdiBitmap bitmap;
  bitmap.SelectPatternBitmap(10, kRedValue, kBlueValue);
  // With far edges this would be 81 pixels, yet only 64 take the two colours.
  EXPECT_TRUE(device_.BlitBitmapObject({0, 0, 8, 8}, SRCCOPY, Held(bitmap), {}));
  EXPECT_EQ(canvas_.Count(kRed), 32);
  EXPECT_EQ(canvas_.Count(kBlue), 32);
}

TEST_F(GdiBitmaps, ADibThatLacksWhatItsHeaderPromisesIsRefused) {
  const std::vector<uint8_t> bits(256);
  const ColourValue colours[] = {kRedValue};
  // The 256 bytes suffice for 8 x 8 at 8 or 16 bits, so those entries fail for want of colours or
  // masks; 80 x 80 needs 6,400.
  const BitmapHolder broken[] = {
      {},
      Held(CDib({.size = {8, 8}, .bits_per_pixel = 24})),
      Held(CDib({.size = {8, 8}, .bits_per_pixel = 8}, bits)),
      Held(CDib({.size = {8, 8}, .bits_per_pixel = 7}, bits)),
      Held(CDib({.size = {80, 80}, .bits_per_pixel = 8, .image_size = 256}, bits, colours)),
      Held(CMaskedDib({.size = {8, 8}, .bits_per_pixel = 16, .compression = BI_BITFIELDS}, bits))};
  for (const BitmapHolder& bitmap : broken) {
    EXPECT_FALSE(device_.BlitBitmapObject({0, 0, 7, 7}, SRCCOPY, bitmap, {})) << &bitmap - broken;
  }
  EXPECT_EQ(Painted(), 0);
}

TEST_F(GdiBitmaps, BitmapFillsBecomePatternBrushes) {
  CGdiBitmap gdi_stripes;
  gdi_stripes.SelectPatternBitmap(10, kRedValue, kBlueValue);
  // Indices 0 and 1 are both red, so the row 0, 1, 2, 0 has one blue pixel in four: 1024 / 4 =
  // 256.
  const ColourValue repeated[] = {kRedValue, kRedValue, kBlueValue};
  const struct {
    BitmapHolder bitmap;
    int blue_pixels;
  } cases[] = {{Held(Stripes(kRedValue, kBlueValue)), 512},
               {Held(gdi_stripes), 512},
               {Held(Stripes(kBlueValue, kBlueValue)), 1024},
               {Held(CDib({.size = {4, 1}, .bits_per_pixel = 8}, std::vector<uint8_t>{0, 1, 2, 0}, repeated)), 256}};
  for (const auto& [bitmap, blue_pixels] : cases) {
    const CBitmapFill fill(BitmapFillFlag::DeviceMayTile, 100, bitmap), tiled_by_engine({}, 100, bitmap);
    EXPECT_TRUE(device_.SelectFillAndPen(&fill, nullptr).Has(DeviceDraws::Fill));
    EXPECT_TRUE(device_.SelectFillAndPen(&tiled_by_engine, nullptr).empty());
    // Restores the previous fill before `fill` is destroyed, so the device keeps no dangling
    // pointer.
    const ScopedValue current(device_.drawing.fill, &fill);
    device_.FillRectangle({0, 0, 31, 31});
    EXPECT_EQ(canvas_.Count(kBlue), blue_pixels);
    EXPECT_EQ(canvas_.Count(kRed), 1024 - blue_pixels);
  }
  // Even with the flag, an empty holder, an empty DIB and a masked DIB give no brush.
  for (const BitmapHolder& bitmap : {BitmapHolder(), Held(CDib()), Held(NumberedMaskedDib(8, 8, {}))}) {
    const CBitmapFill fill(BitmapFillFlag::DeviceMayTile, 100, bitmap);
    EXPECT_TRUE(device_.SelectFillAndPen(&fill, nullptr).empty());
  }
}

}  // namespace
}  // namespace vrt::test
