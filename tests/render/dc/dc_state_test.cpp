/*
 * Checks how device state and GDI objects are kept and given back, mostly by counting the
 * process's GDI objects or by asking the DC what is selected in it. The engine tests compare
 * counts across StopLibrary and StartLibrary, the state tests change the DC behind CDCState to see
 * which calls it saves, and the cache tests follow objects from creation through eviction to the
 * flush.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "api/start_up.h"
#include "base/engine_settings.h"
#include "render/dc/dc_state.h"
#include "render/dc/device_query.h"
#include "render/dc/dither_brush.h"
#include "render/dc/screen.h"
#include "support/canvas.h"
#include "support/gdi_objects.h"

namespace vrt {
namespace {

using test::Canvas;
using test::CountGdiObjects;

TEST(Engine, StopDeletesWhatStartMade) {
  ScreenCompatibleDCState().DCSelectFont(LOGFONTA{});
  DeleteDitherBrush(CreateDitherBrush(ScreenCompatibleDC(), RGB(1, 2, 3)));
  // The font and brush above make the first stop start from a used library, as the second one
  // does. The two counts can therefore be compared, and a difference means that something outlived
  // the stop.
  StopLibrary();
  const int stopped = CountGdiObjects();
  ASSERT_TRUE(StartLibrary());
  EXPECT_GT(CountGdiObjects(), stopped);
  EXPECT_FALSE(EnginePalette());

  ScreenCompatibleDCState().DCSelectFont(LOGFONTA{});
  DeleteDitherBrush(CreateDitherBrush(ScreenCompatibleDC(), RGB(1, 2, 3)));
  StopLibrary();
  EXPECT_EQ(CountGdiObjects(), stopped);
  // Other tests in the same process need the library running, so it is started again.
  ASSERT_TRUE(StartLibrary());
}

TEST(DeviceRecord, MetafileIsTheScreenAtAnotherResolution) {
  const DeviceRecord& screen = ScreenDeviceRecord();
  EXPECT_EQ(screen.caps.bits() & 0x7FFFFF, 0x7CC0D9u);
  DeviceRecord record = GetDeviceRecord(nullptr, DeviceClass::Metafile);
  // Only the resolution changes, not the physical size: a screen 1920 pixels wide at 96 per inch
  // would become 1920 * 300 / 96 = 6000.
  EXPECT_EQ(record.horz_res, screen.horz_res * 300 / screen.log_pixels_x);
  EXPECT_EQ(record.vert_size, screen.vert_size);
  EXPECT_EQ(record.log_pixels_y, 300);
  EXPECT_EQ(record.caps.bits(), 0x788400u);

  const ScopedValue absurd(Settings().metafile_resolution, INT32_MAX);
  record = GetDeviceRecord(nullptr, DeviceClass::Metafile);
  EXPECT_EQ(record.horz_size, 203);
  EXPECT_GT(record.horz_res, 0);
}

TEST(DCState, IsSharedUntilTheLastRelease) {
  const Canvas canvas;
  EXPECT_FALSE(ReleaseDCState(canvas.dc()));
  CDCState& state = AcquireDCState(canvas.dc());
  EXPECT_EQ(&AcquireDCState(canvas.dc()), &state);
  state.DCSelectPen({PS_DOT, {0, 0}, test::kRed});
  // Two acquisitions need two releases. The first leaves the dotted pen selected, and only the
  // second puts the DC's own pen back.
  EXPECT_TRUE(ReleaseDCState(canvas.dc()));
  EXPECT_NE(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(ReleaseDCState(canvas.dc()));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
}

TEST(DCState, CallsGdiOnlyForChangesUntilReset) {
  const Canvas canvas;
  SetBkMode(canvas.dc(), TRANSPARENT);
  CDCState state(canvas.dc());
  state.DCSetBkMode(OPAQUE);
  EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);

  const LOGBRUSH red{BS_SOLID, test::kRed, 0};
  state.DCSelectBrush(red);
  // These two calls bypass the state, which goes on believing that OPAQUE and the red brush are
  // set. Asking for them again therefore does nothing until ResetDCState makes it forget.
  SetBkMode(canvas.dc(), TRANSPARENT);
  const HGDIOBJ brush = SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
  for (const bool reset : {false, true}) {
    if (reset) state.ResetDCState();
    state.DCSetBkMode(OPAQUE);
    state.DCSelectBrush(red);
    EXPECT_EQ(GetBkMode(canvas.dc()) == OPAQUE, reset);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH) == brush, reset);
  }
}

TEST(ObjectCache, EvictsTheLeastRecentlyUsed) {
  const int before = CountGdiObjects();
  const auto pen = [](COLORREF colour) { return LOGPEN{PS_SOLID, {0, 0}, colour}; };
  CGdiObjectCache<LOGPEN> cache(nullptr, 3);
  const HGDIOBJ first = cache.GetCachedGdiObject(pen(1));
  // The repeated 1 is a hit that makes 2 the oldest entry, so adding 4 to the full cache of three
  // deletes 2.
  for (const COLORREF colour : {2, 3, 1, 4}) cache.GetCachedGdiObject(pen(colour));
  EXPECT_EQ(cache.FindCachedGdiObject(pen(1)), first);
  EXPECT_FALSE(cache.FindCachedGdiObject(pen(2)));
  EXPECT_EQ(CountGdiObjects(), before + 3);
  EXPECT_TRUE(cache.FlushGdiObjectCache());
  EXPECT_EQ(CountGdiObjects(), before);
}

TEST(ObjectCache, FaceEndsAtItsNulOrItsField) {
  CGdiObjectCache<LOGFONTA> cache(nullptr, 10);
  LOGFONTA font{};
  std::ranges::fill(font.lfFaceName, 'x');
  const HGDIOBJ unterminated = cache.GetCachedGdiObject(font);
  font.lfFaceName[5] = '\0';
  const HGDIOBJ terminated = cache.GetCachedGdiObject(font);
  EXPECT_NE(terminated, unterminated);
  // Bytes behind the NUL are not part of the name, so this change must still find the same font.
  font.lfFaceName[9] = 'y';
  EXPECT_EQ(cache.GetCachedGdiObject(font), terminated);
}

TEST(ObjectCache, FreesAPatternWhetherOrNotItMakesABrush) {
  for (const bool valid : {true, false}) {
    const HGLOBAL block = GlobalAlloc(GHND, 64);
    if (valid) {
      const BITMAPINFOHEADER header{40, 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
      memcpy(ScopedGlobalLock(block).bytes().data(), &header, sizeof header);
    }
    // The cache takes over the memory block with the request. If no brush results, as from the
    // zeroed header, the block is freed at once; otherwise it lives until the entry is flushed.
    CGdiObjectCache<LOGBRUSH> cache(nullptr, 1);
    EXPECT_EQ(cache.GetCachedGdiObject({BS_DIBPATTERN, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(block)}) != nullptr,
              valid);
    EXPECT_EQ(GlobalSize(block) != 0, valid);
    cache.FlushGdiObjectCache();
    EXPECT_EQ(GlobalSize(block), 0u);
  }
}

}  // namespace
}  // namespace vrt
