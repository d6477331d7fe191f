/*
 * Makes and owns the process-wide objects derived from the screen, among them its record, the
 * engine palette and a memory DC with its state. The accessors hand out plain handles and
 * references, which are of use only between CreateStockGdiObjects and DeleteStockGdiObjects.
 */
#include "render/dc/screen.h"

#include "base/engine_settings.h"
#include "platform/handles.h"
#include "raster/dither/halftone.h"
#include "render/dc/dc_state.h"
#include "render/dc/device_query.h"
#include "render/dc/dither_brush.h"

namespace vrt {
namespace {

struct ScreenObjects {
  DeviceRecord record;
  UniqueBitmap compatible_bitmap;
  UniqueBitmap mono_bitmap;
  UniqueRegion full_region;
  UniquePalette palette;
  UniqueDC compatible_dc;
  // Owned by the DC state registry, where this pointer accounts for one user.
  CDCState* compatible_dc_state = nullptr;
};

constinit ScreenObjects objects;

}  // namespace

void CreateStockGdiObjects() {
  const ScopedWindowDC screen;
  objects.compatible_bitmap.reset(CreateCompatibleBitmap(screen.get(), 1, 1));
  objects.mono_bitmap.reset(CreateBitmap(1, 1, 1, 1, nullptr));
  objects.full_region.reset(CreateRectRgn(0, 0, INT16_MAX, INT16_MAX));
  objects.record = GetDeviceRecord(screen.get(), DeviceClass::Display);
  if (Settings().enable_sweeping_palette && objects.record.caps.Has(DeviceCaps::Palette)) {
    // The reserved system colours are left out: 256 entries with 20 reserved give 236.
    objects.palette.reset(CreateHalftonePalette(objects.record.size_palette - objects.record.num_reserved));
  }
  objects.compatible_dc.reset(CreateCompatibleDC(screen.get()));
  // This comes last because the constructor of the state reads the record and the palette set
  // above.
  objects.compatible_dc_state = &AcquireDCState(objects.compatible_dc.get());
}

void DeleteStockGdiObjects() {
  // The state must go before the rest: its destructor takes the palette out of the DC and may
  // select the full region, and both are freed below.
  if (objects.compatible_dc_state) ReleaseDCState(objects.compatible_dc.get());
  FreeDitherBrushCache();
  objects = {};
}

const DeviceRecord& ScreenDeviceRecord() { return objects.record; }

bool SixteenColourScreen() { return objects.record.num_colors == 16; }

HPALETTE EnginePalette() { return objects.palette.get(); }

HDC ScreenCompatibleDC() { return objects.compatible_dc.get(); }

CDCState& ScreenCompatibleDCState() { return *objects.compatible_dc_state; }

HBITMAP StockCompatibleBitmap() { return objects.compatible_bitmap.get(); }

HBITMAP StockMonoBitmap() { return objects.mono_bitmap.get(); }

HRGN StockFullRegion() { return objects.full_region.get(); }

}  // namespace vrt
