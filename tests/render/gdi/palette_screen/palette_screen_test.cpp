// The launch script gives this program a screen of 256 colours.
#include <gtest/gtest.h>

#include "api/start_up.h"
#include "raster/dither/halftone.h"
#include "render/dc/dither_brush.h"
#include "render/dc/screen.h"
#include "render/gdi/offscreen_drawing_context.h"
#include "render/gdi/sample_scene.h"
#include "support/canvas.h"
#include "support/gdi_objects.h"
#include "support/scratch_registry.h"

namespace vrt::test {
namespace {

TEST(PaletteScreen, EnginePaletteIsSelectedWhileDrawing) {
  ASSERT_EQ(ScreenDeviceRecord().bits_pixel, 8);
  ASSERT_TRUE(EnginePalette());
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  const HGDIOBJ earlier = GetCurrentObject(dc.get(), OBJ_PAL);
  {
    CDrawingContext context(dc.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PAL), EnginePalette());
    DrawRectShape(context.state(), {0, 0, 5, 5});
    LOGPEN pen{};
    GetObjectA(GetCurrentObject(dc.get(), OBJ_PEN), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnColor, PALETTERGB(0, 0, 0));
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PAL), earlier);
}

TEST(PaletteScreen, SolidFillsAreDitheredToTheirColour) {
  const CDrawingContext display("display", nullptr, nullptr, nullptr);
  COffscreenDrawingContext context(display.state(), 16, 16);
  ASSERT_TRUE(context.bitmap());
  for (const Rgb colour : {Rgb{200, 100, 30}, Rgb{121, 121, 121}, Rgb{64, 128, 255}, Rgb{200, 100, 30}}) {
    const CSolidFill fill({colour});
    const ScopedAttributes attributes(context.state(), StockNullPen(), fill);
    DrawRectShape(context.state(), {0, 0, 16, 16});
    int red = 0, green = 0, blue = 0;
    for (int i = 0; i < 64; ++i) {
      const COLORREF pixel = GetPixel(context.dc(), 4 + i % 8, 4 + i / 8);
      ASSERT_TRUE(IsHalftoneColour(pixel)) << std::hex << pixel;
      red += GetRValue(pixel);
      green += GetGValue(pixel);
      blue += GetBValue(pixel);
    }
    EXPECT_LE(ColourDistance(RGB(red / 64, green / 64, blue / 64), RgbToCOLORREF(colour)), 2);
  }
}

TEST(PaletteScreen, PatternCacheStopsGrowing) {
  FreeDitherBrushCache();
  const int before = CountGdiObjects();
  DeleteDitherBrush(CreateDitherBrush(ScreenCompatibleDC(), RGB(64, 128, 255)));
  EXPECT_EQ(CountGdiObjects(), before);
  for (int i = 0; i < 300; ++i)
    DeleteDitherBrush(CreateDitherBrush(ScreenCompatibleDC(), RGB(1, i % 256, i / 256 + 2)));
  EXPECT_EQ(CountGdiObjects(), before + 256);
}

TEST(PaletteScreen, SettingTurnsThePaletteOff) {
  StopLibrary();
  {
    ScratchRegistry registry(HKEY_CURRENT_USER);
    registry.SetNumber("Software\\Varnitrope\\Quorvell\\6.0\\Vrtgre", "EnableSweepingPalette", 0);
    ASSERT_TRUE(StartLibrary());
    EXPECT_FALSE(EnginePalette());
    StopLibrary();
  }
  ASSERT_TRUE(StartLibrary());
}

}  // namespace
}  // namespace vrt::test
