// Pixels, images and DirectDraw on the screen of 256 colours.
#include <gtest/gtest.h>

#include "raster/dither/halftone.h"
#include "raster/gradients/direct_draw_writer.h"
#include "render/gdi/gdi_device.h"
#include "support/canvas.h"
#include "support/numbered_images.h"

// After <windows.h>.
#include <objbase.h>

namespace vrt::test {
namespace {

// Four blocks of 8 x 8 pixels hold one colour: single pixels, the DIB without its mask, the DIB
// with it, and a frame. Each pixel is compared with what DitherColourIndex picks for a column and
// row, so swapped or flipped axes show up.
TEST(PaletteScreen, PixelsAndImagesAreDitheredToTheHalftonePalette) {
  constexpr COLORREF kColour = RGB(200, 100, 30);
  CMaskedDib dib = NumberedMaskedDib(4, 4, {0, 0, 3, 0});
  dib.FillRect(dib.PixelBounds(), ColourFromCOLORREF(kColour));
  const Canvas canvas(32, 8);
  CGdiDevice device(canvas.dc());
  for (int i = 0; i < 64; ++i) device.SetPixelColour({i % 8, i / 8}, ColourFromCOLORREF(kColour));
  // Held as a plain CDib, the image loses its mask, so this block is expected dithered in its top
  // rows too.
  ASSERT_TRUE(device.StretchBitmapObject({8, 0, 15, 7}, SRCCOPY, Held<CDib>(dib), dib.PixelBounds()));
  ASSERT_TRUE(device.StretchBitmapObject({16, 0, 23, 7}, SRCCOPY, Held(dib), dib.PixelBounds()));
  ASSERT_TRUE(device.StretchBitmapObject({24, 0, 31, 7}, SRCCOPY, Held(CFrameBitmap(dib)), dib.PixelBounds()));

  for (int i = 0; i < 64; ++i) {
    const int x = i % 8, y = i / 8;
    const auto dithered = [&](int column, int row) {
      return GetHalftoneColour(DitherColourIndex(kColour, column, row));
    };
    EXPECT_EQ(canvas.At(x, y), dithered(x, y));
    // A DIB is dithered in the order of its rows, and a frame has the matrix transposed.
    EXPECT_EQ(canvas.At(8 + x, y), dithered(x, 7 - y));
    // The mask leaves out the image's top row, which becomes two rows as 4 are stretched to 8.
    EXPECT_EQ(canvas.At(16 + x, y), y < 2 ? kWhite : dithered(x, 7 - y));
    EXPECT_EQ(canvas.At(24 + x, y), dithered(y, x));
  }
}

TEST(PaletteScreen, DirectDrawShowsWhatWasWrittenAndNotItsKey) {
  // There is no writer before COM is initialised, and this failure must not stick: the same call
  // has to succeed below.
  EXPECT_FALSE(InitDirectDrawOutput());
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  CDirectDrawWriter* const writer = InitDirectDrawOutput();
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->UsesPalette());

  const IntPoint origin{40, 30};
  const UniqueHandle<HWND, DestroyWindow> window(CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE,
                                                                 origin.x, origin.y, 64, 64, nullptr, nullptr, nullptr,
                                                                 nullptr));
  UpdateWindow(window.get());
  const ScopedWindowDC dc(window.get());
  PatBlt(dc.get(), 0, 0, 64, 64, WHITENESS);

  // The width of these bounds overflows 32 bits, so output is refused. The pixel and the end that
  // follow must then do nothing, and leave the writer fit for the next output.
  EXPECT_FALSE(writer->BeginOutput({INT32_MIN, 0, INT32_MAX, 9}, window.get()));
  writer->WritePixel({});
  EXPECT_FALSE(writer->EndOutput(origin));

  EXPECT_TRUE(writer->BeginOutput({10, 10, 20, 15}, window.get()));
  EXPECT_TRUE(writer->FillWithKey(DirectDrawKeyColour));
  writer->SetPosition({12, 11});
  writer->WriteRun(3, {255, 0, 0});
  // The column carries over: red covers 12 to 14, so blue starts at 15, and its run of 1000 is cut
  // after 19.
  writer->NextRow();
  writer->WriteRun(1000, {0, 0, 255});
  EXPECT_TRUE(writer->EndOutput(origin));

  // Wine presents its whole primary surface, which starts out black, so what the key leaves alone may be either.
  for (int y = 9; y < 17; ++y) {
    // The loops reach past the bounds on each side, to catch stray pixels.
    for (int x = 9; x < 22; ++x) {
      const COLORREF expected = y == 11 && x >= 12 && x < 15 ? kRed : y == 12 && x >= 15 && x < 20 ? kBlue : kWhite;
      const COLORREF shown = GetPixel(dc.get(), x, y);
      ASSERT_EQ(shown == kBlack ? kWhite : shown, expected) << x << ',' << y;
    }
  }
}

}  // namespace
}  // namespace vrt::test
