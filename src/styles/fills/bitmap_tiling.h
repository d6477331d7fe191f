// Covers a rectangle of the device with copies of a bitmap.
#pragma once

#include "geometry/rect.h"

namespace vrt {

class BitmapHolder;
class CRenderState;

struct BitmapTile {
  IntRect source;  // In the bitmap's pixels.
  IntSize size;    // In device pixels. Each tile is drawn one pixel larger, under its neighbours.
};

enum class TilingResult {
  Done,
  Stopped,       // by the continue callback
  TooManyTiles,  // and none was drawn
};

// Lays tiles from the top-left corner of `bounds` on, where they meet the clip rectangle. The state must be working in
// device coordinates, and `bitmap` must hold an object.
TilingResult TileBitmap(CRenderState& state, const BitmapHolder& bitmap, const BitmapTile& tile, const IntRect& bounds);

}  // namespace vrt
