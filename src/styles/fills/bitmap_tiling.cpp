#include "styles/fills/bitmap_tiling.h"

#include <algorithm>
#include <array>
#include <memory>

#include "base/checked.h"
#include "raster/bitmaps/bitmap_holder.h"
#include "raster/bitmaps/blits.h"
#include "raster/bitmaps/masked_dib.h"
#include "render/device/work_allowance.h"
#include "render/state/render_state.h"

namespace vrt {
namespace {

// A screen full of 8 x 8 tiles stays below this. More tiles are gathered into blocks, each drawn with one blit.
constexpr uint64_t kMaxSingleTiles = 16384;
constexpr int32_t kBlockSide = 256;
// Far more than the largest sheet takes on a printer.
constexpr uint64_t kMaxBlits = 65536;

// The tiles along one axis that meet the clip.
struct TileRun {
  int64_t start = 0;
  uint64_t count = 0;
};

TileRun RunOfTiles(int64_t low, int64_t high, int64_t clip_low, int64_t clip_high, int32_t side) {
  if (clip_low > low) low += (clip_low - low) / side * side;
  high = std::min(high, clip_high);
  return {low, high < low ? 0 : static_cast<uint64_t>((high - low) / side + 1)};
}

class TileGrid {
 public:
  TileGrid(const IntRect& bounds, const IntRect& clip, IntSize tile)
      : tile_(tile),
        columns_(RunOfTiles(bounds.left, bounds.right, clip.left, clip.right, tile.width)),
        rows_(RunOfTiles(bounds.top, bounds.bottom, clip.top, clip.bottom, tile.height)) {}

  bool HasMoreThan(uint64_t count) const { return columns_.count != 0 && rows_.count > count / columns_.count; }

  TilingResult Draw(CRenderState& state, const BitmapHolder& bitmap, const IntRect& source) const {
    if (HasMoreThan(kMaxBlits)) return TilingResult::TooManyTiles;
    if (!HasMoreThan(0)) return TilingResult::Done;
    for (uint64_t row = 0; row < rows_.count; ++row) {
      const int64_t top = rows_.start + static_cast<int64_t>(row) * tile_.height;
      for (uint64_t column = 0; column < columns_.count; ++column) {
        const int64_t left = columns_.start + static_cast<int64_t>(column) * tile_.width;
        const IntRect destination{SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(left + tile_.width),
                                  SaturateToInt32(top + tile_.height)};
        DrawBitmapInRect(state, destination, SRCCOPY, bitmap, source);
        if (!state.AskRenderContinue()) return TilingResult::Stopped;
      }
    }
    return TilingResult::Done;
  }

 private:
  IntSize tile_;
  TileRun columns_;
  TileRun rows_;
};

// The source pixel under the centre of device pixel `at` of a tile.
int32_t SourceAt(int32_t at, int32_t side, int32_t low, int32_t high) {
  return static_cast<int32_t>(low + (2 * int64_t{at} + 1) * (int64_t{high} - low + 1) / (2 * (int64_t{side} + 1)));
}

// Whole tiles at the device's resolution; like a tile, the image is one pixel larger than `block`.
BitmapHolder GatherTiles(const CBitmapObject& bitmap, const BitmapTile& tile, IntSize block) {
  const IntRect source = IntersectIntRect(tile.source, bitmap.PixelBounds());
  auto image = std::make_unique<CMaskedDib>(DibFormat{{block.width + 1, block.height + 1}, 24});
  image->AllocateDibBits();
  image->SetMaskEnabled(bitmap.IsTransparent());
  for (int32_t y = 0; y < image->height(); ++y) {
    const int32_t source_y = SourceAt(y % tile.size.height, tile.size.height, source.top, source.bottom);
    const std::span<uint8_t> line = image->Line(y);
    for (int32_t x = 0; x < image->width(); ++x) {
      const IntPoint from{SourceAt(x % tile.size.width, tile.size.width, source.left, source.right), source_y};
      const Rgb rgb = ColourToRGB(bitmap.GetPixel(from));
      std::ranges::copy(std::array{rgb.blue, rgb.green, rgb.red}, &line[size_t{3} * x]);
      if (bitmap.TestMaskAt(from)) image->mask().SetMaskBit(y, x, false);
    }
  }
  return BitmapHolder(std::move(image));
}

}  // namespace

TilingResult TileBitmap(CRenderState& state, const BitmapHolder& bitmap, const BitmapTile& tile,
                        const IntRect& bounds) {
  if (tile.size.width < 1 || tile.size.height < 1 || bounds.IsEmpty()) return TilingResult::Done;
  // No tile beyond the device's clip box can be seen; a metafile has none.
  const IntRect box = state.device()->GetClipBounds();
  const IntRect clip = IsUnclipped(box) ? state.GetDeviceClipRect() : IntersectIntRect(state.GetDeviceClipRect(), box);
  const TileGrid tiles(bounds, clip, tile.size);
  if (!tiles.HasMoreThan(kMaxSingleTiles) || std::max(tile.size.width, tile.size.height) > kBlockSide) {
    return tiles.Draw(state, bitmap, tile.source);
  }

  const IntSize block{kBlockSide - kBlockSide % tile.size.width, kBlockSide - kBlockSide % tile.size.height};
  const BitmapHolder gathered = GatherTiles(*bitmap, tile, block);
  ScopedWorkAllowance::SpendOnPixels(gathered->PixelBounds(), 0);
  return TileGrid(bounds, clip, block).Draw(state, gathered, gathered->PixelBounds());
}

}  // namespace vrt
