// The objects that the engine derives from the screen. They exist from start-up to shut-down and belong to the engine.
#pragma once

#include "platform/windows.h"
#include "render/device/device_record.h"

namespace vrt {

class CDCState;

void CreateStockGdiObjects();
void DeleteStockGdiObjects();

const DeviceRecord& ScreenDeviceRecord();
bool SixteenColourScreen();

// The halftone palette on a palette screen, unless the setting EnableSweepingPalette is off; otherwise null.
HPALETTE EnginePalette();

// A memory DC compatible with the screen, for measuring and for work on bitmaps. Select fonts through its state.
HDC ScreenCompatibleDC();
CDCState& ScreenCompatibleDCState();

// Bitmaps of one pixel.
HBITMAP StockCompatibleBitmap();
HBITMAP StockMonoBitmap();

// The square from (0, 0) to (32767, 32767).
HRGN StockFullRegion();

}  // namespace vrt
