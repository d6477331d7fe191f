// The launch script gives this program a screen of 256 colours.
#include <gtest/gtest.h>

#include "api/start_up.h"
#include "raster/dither/halftone.h"
#include "render/dc/dither_brush.h"
#include "render/dc/screen.h"
#include "render/gdi/drawing_context.h"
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

// Wine keeps the pattern in a coarse colour table of its own, so the pixels are only near those of the tile.
TEST(PaletteScreen, SolidFillsOutsideThePaletteAreDithered) {
  const Canvas canvas(8, 8);
  CDrawingContext context(canvas.dc());
  for (const COLORREF colour : {RGB(200, 100, 30), RGB(30, 100, 225), RGB(64, 128, 255), RGB(200, 100, 30)}) {
    const CSolidFill fill(ColourFromCOLORREF(colour));
    DrawRectWithFill(context.state(), {0, 0, 20, 20}, &fill);
    EXPECT_EQ(canvas.Count(canvas.At(0, 0)) == 64, IsHalftoneColour(colour));
    const DitherTile tile = MakeDitherTile(colour);
    for (int i = 0; i < 64; ++i) {
      ASSERT_LT(ColourDistance(canvas.At(i % 8, 7 - i / 8), GetHalftoneColour(tile[i])), 64) << i;
    }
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
