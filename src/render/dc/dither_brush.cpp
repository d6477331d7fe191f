/*
 * Turns a colour that the halftone palette lacks into a pattern brush made from a dithered tile of
 * 8 by 8 pixels. CreateDitherBrush looks the colour up in a list of bitmaps, paints a tile if
 * needed, and makes a new brush from it on each call. The list is kept in order of use, under the
 * GDI object cache lock.
 */
#include "render/dc/dither_brush.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/handles.h"
#include "raster/dither/halftone.h"
#include "render/dc/gdi_object_cache.h"
#include "render/dc/screen.h"
#include "styles/colour/colour.h"

namespace vrt {
namespace {

constexpr int kTileSize = 8;
constexpr size_t kPaletteScreenCapacity = 256;

// Describes a tile whose pixels index the palette selected in the DC.
struct DitherPatternHeader {
  BITMAPINFOHEADER header;
  std::array<WORD, 256> palette_indexes;

  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// Entry n of the table holds n, so with DIB_PAL_COLORS a pixel value is directly an index into the
// DC's palette.
constexpr DitherPatternHeader kPatternHeader = [] {
  DitherPatternHeader pattern{{sizeof(BITMAPINFOHEADER), kTileSize, kTileSize, 1, 8, BI_RGB, 0, 0, 0, 0, 0}, {}};
  std::iota(pattern.palette_indexes.begin(), pattern.palette_indexes.end(), WORD{0});
  return pattern;
}();

struct DitherCacheEntry {
  COLORREF colour = 0;
  UniqueBitmap bitmap;
};

// The most recently used comes first.
constinit std::vector<DitherCacheEntry> cache;

void PaintTile(HDC dc, DitherCacheEntry& entry) {
  const DitherTile tile = MakeDitherTile(entry.colour);
  if (entry.bitmap) {
    SetDIBits(dc, entry.bitmap.get(), 0, kTileSize, tile.data(), kPatternHeader.info(), DIB_PAL_COLORS);
  } else {
    entry.bitmap.reset(
        CreateDIBitmap(dc, &kPatternHeader.header, CBM_INIT, tile.data(), kPatternHeader.info(), DIB_PAL_COLORS));
  }
}

// A full cache repaints its oldest bitmap, which is cheaper than making one.
HBITMAP PatternFor(HDC dc, COLORREF colour) {
  auto entry = std::ranges::find(cache, colour, &DitherCacheEntry::colour);
  const bool known = entry != cache.end();
  if (!known) {
    // When the screen has no palette, the list holds one bitmap, which is repainted for each new
    // colour.
    const size_t capacity = ScreenDeviceRecord().caps.Has(DeviceCaps::Palette) ? kPaletteScreenCapacity : 1;
    if (cache.size() < capacity) cache.emplace_back();
    entry = cache.end() - 1;
    entry->colour = colour;
  }
  // A known colour lacks its bitmap when an earlier attempt to make it failed; it is tried again
  // here.
  if (!known || !entry->bitmap) PaintTile(dc, *entry);
  // Moves the entry to the front and shifts those before it back by one: A B C becomes C A B when
  // C is used.
  std::rotate(cache.begin(), entry, entry + 1);
  return cache.front().bitmap.get();
}

}  // namespace

HBRUSH CreateDitherBrush(HDC dc, COLORREF colour) {
  colour = RgbToCOLORREF(RgbFromCOLORREF(colour));
  // A halftone colour needs no tile, so the lock and the list are left alone.
  if (IsHalftoneColour(colour)) return CreateSolidBrush(colour | kPaletteRelative);
  const ScopedLock lock(GdiObjectCacheLock());
  const HBITMAP pattern = PatternFor(dc, colour);
  return pattern ? CreatePatternBrush(pattern) : nullptr;
}

void DeleteDitherBrush(HBRUSH brush) {
  if (brush) DeleteObject(brush);
}

void FreeDitherBrushCache() {
  const ScopedLock lock(GdiObjectCacheLock());
  cache.clear();
}

}  // namespace vrt
