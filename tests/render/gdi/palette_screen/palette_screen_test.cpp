// The launch script gives this program a screen of 256 colours.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <vector>

#include "api/start_up.h"
#include "raster/dither/halftone.h"
#include "render/dc/dither_brush.h"
#include "render/dc/screen.h"
#include "render/device/work_allowance.h"
#include "render/gdi/drawing_context.h"
#include "render/gdi/gdi_device.h"
#include "render/gdi/sample_scene.h"
#include "support/canvas.h"
#include "support/formula_metafile.h"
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

// Glyphs too large for GDI to render are filled from their outlines. GDI draws text and its background in the nearest
// colours of the palette, where a brush of a colour outside it would be dithered.
TEST(PaletteScreen, LargeTextOfAPictureIsInTheNearestColours) {
  const ByteVector bits = RecordText({1000, 1000}, 900, "Arial", [](HDC dc) {
    SetTextColor(dc, RGB(30, 100, 225));
    SetBkColor(dc, RGB(200, 100, 30));
    TextOutA(dc, 0, 0, "I", 1);
  });
  const UniqueMetafile picture(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()));
  // A unit is 4 pixels: the view, 100 pixels square, takes in the left edge of the stem and the cell beside it.
  const IntRect destination{-300, -1000, 3700, 3000};
  const auto screen_bitmap = [](const auto& draw) {
    const ScopedWindowDC screen;
    const UniqueDC dc(CreateCompatibleDC(screen.get()));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), 100, 100));
    const ScopedSelection selected(dc.get(), bitmap.get());
    draw(dc.get());
    std::vector<COLORREF> pixels;
    for (int i = 0; i < 100 * 100; ++i) pixels.push_back(GetPixel(dc.get(), i % 100, i / 100));
    return pixels;
  };
  const std::vector<COLORREF> played = screen_bitmap([&](HDC dc) {
    CGdiDevice device(dc);
    const ScopedWorkAllowance allowance(std::chrono::seconds{1}, {0, 0, 99, 99});
    EXPECT_TRUE(device.PlayMetafile(picture.get(), destination, nullptr));
    EXPECT_EQ(device.played_text().outlined, 1u);
  });
  const std::vector<COLORREF> expected = screen_bitmap([&](HDC dc) {
    const ScopedSavedDC saved(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, destination.left, destination.top, nullptr);
    SetViewportExtEx(dc, destination.Width(), destination.Height(), nullptr);
    PlayMetaFile(dc, picture.get());
  });
  EXPECT_EQ(std::set(expected.begin(), expected.end()).size(), 2u);
  int apart = 0;
  for (size_t i = 0; i < played.size(); ++i) apart += played[i] != expected[i];
  EXPECT_LE(apart, 200);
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
