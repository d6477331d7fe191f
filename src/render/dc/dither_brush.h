// Brushes that show a true colour on a palette screen by dithering it with the halftone palette.
#pragma once

#include "platform/windows.h"

namespace vrt {

// `dc` must have the engine palette selected. The caller owns the brush, which may be null; its pattern bitmap stays
// in a process-wide cache. These take the GDI object cache lock, which the caller may hold already.
HBRUSH CreateDitherBrush(HDC dc, COLORREF colour);
void DeleteDitherBrush(HBRUSH brush);
void FreeDitherBrushCache();

}  // namespace vrt
