// The colours of the halftone palette, which is also the fixed colour map of frames.
#pragma once

#include <array>
#include <cstdint>

#include "platform/windows.h"

namespace vrt {

// A cube of 6 x 6 x 6 colours, then 20 further greys.
inline constexpr int kHalftoneColourCount = 236;

inline constexpr std::array<uint8_t, 6> kChannelLevels = {0, 64, 128, 160, 192, 255};
inline constexpr std::array<uint8_t, 26> kGreyLevels = {0,   16,  32,  48,  64,  80,  96,  112, 120,
                                                        128, 136, 144, 152, 160, 168, 176, 184, 192,
                                                        200, 208, 216, 224, 232, 240, 248, 255};

// The palette index of each of kGreyLevels; six of them lie on the diagonal of the cube.
inline constexpr std::array<uint8_t, 26> kGreyRamp = {0,   216, 217, 218, 43,  219, 220, 221, 222, 86,  223, 224, 225,
                                                      129, 226, 227, 228, 172, 229, 230, 231, 232, 233, 234, 235, 215};

inline constexpr auto kHalftonePalette = [] {
  std::array<RGBQUAD, kHalftoneColourCount> palette{};
  for (size_t i = 0; i < 6 * 6 * 6; ++i) {
    palette[i] = {kChannelLevels[i % 6], kChannelLevels[i / 6 % 6], kChannelLevels[i / 36], 0};
  }
  for (size_t i = 0; i < kGreyLevels.size(); ++i) {
    palette[kGreyRamp[i]] = {kGreyLevels[i], kGreyLevels[i], kGreyLevels[i], 0};
  }
  return palette;
}();

}  // namespace vrt
