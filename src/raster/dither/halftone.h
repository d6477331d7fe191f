// The fixed 236-colour halftone palette, the default colour tables of DIBs, and ordered dithering onto them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/frames/halftone_palette.h"
#include "platform/windows.h"

namespace vrt {

std::span<const RGBQUAD> GetHalftoneTable();

// Only the low 16 bits of `index` count; beyond the table the colour is black.
COLORREF GetHalftoneColour(uint32_t index);

// Fills `out` from entry `start` of the default colour table for 1, 4 or 8 bits, with black beyond the table's end.
// Other depths have no table and write nothing.
void GetDefaultPaletteEntries(std::span<RGBQUAD> out, int bits_per_pixel, size_t start = 0);

// A GDI palette of the halftone colours, padded with black to `count` entries. The caller owns it. Null when `count`
// is below kHalftoneColourCount.
HPALETTE CreateHalftonePalette(int count);
// A GDI palette of at most 65535 entries, which the caller owns.
HPALETTE CreatePaletteOf(std::span<const PALETTEENTRY> entries);

// The pixel that stands for `colour` at a device position.
uint8_t DitherColourIndex(COLORREF colour, int32_t x, int32_t y);  // In the halftone palette.
uint8_t DitherVgaIndex(COLORREF colour, int32_t x, int32_t y);     // In the 16-colour table.
bool DitherMonoBit(COLORREF colour, int32_t x, int32_t y);         // True is white.

// Whether the halftone palette holds exactly this colour.
bool IsHalftoneColour(COLORREF colour);

// The halftone indexes of an 8 x 8 brush pattern, bottom row first.
using DitherTile = std::array<uint8_t, 64>;
DitherTile MakeDitherTile(COLORREF colour);

}  // namespace vrt
