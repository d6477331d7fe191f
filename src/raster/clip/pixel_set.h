// A sparse set of pixels, for outlines that must not draw any pixel twice.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "geometry/point.h"

namespace vrt {

class PixelSet {
 public:
  // False when the pixel was there already. Its coordinates must be within the clipper's reach.
  bool Insert(IntPoint pixel) {
    const uint32_t key = static_cast<uint32_t>(pixel.y >> kTileShift) << 16 | (pixel.x >> kTileShift & 0xffff);
    if (!last_tile_ || key != last_key_) {
      last_tile_ = &tiles_[key];
      last_key_ = key;
    }
    const uint64_t bit = uint64_t{1} << ((pixel.y & kTileMask) << kTileShift | (pixel.x & kTileMask));
    const bool is_new = (*last_tile_ & bit) == 0;
    *last_tile_ |= bit;
    return is_new;
  }

  void Clear() {
    // Not clear(), whose cost stays that of the largest set ever held.
    if (last_tile_) tiles_ = Tiles();
    last_tile_ = nullptr;
  }

 private:
  static constexpr int kTileShift = 3;
  static constexpr int kTileMask = (1 << kTileShift) - 1;
  using Tiles = std::unordered_map<uint32_t, uint64_t>;

  Tiles tiles_;
  uint64_t* last_tile_ = nullptr;
  uint32_t last_key_ = 0;
};

}  // namespace vrt
