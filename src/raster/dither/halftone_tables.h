// The levels and thresholds behind the halftone palette, for the ditherers of this folder.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/frames/halftone_palette.h"
#include "styles/colour/colour_models.h"

namespace vrt {

inline constexpr uint8_t kBayerMatrix[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},  //
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},  //
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},  //
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// The bright one of the 16 colours for blue * 4 + green * 2 + red.
inline constexpr std::array<uint8_t, 8> kVgaBrightMap = {0, 9, 10, 11, 12, 13, 14, 15};

// Where a channel value lies among a set of levels.
struct LevelStep {
  uint8_t lower = 0;     // The last level below the value.
  uint8_t fraction = 0;  // 64ths of the way to the next level.

  constexpr int LevelAt(int threshold) const { return lower + (fraction > threshold ? 1 : 0); }
};
using LevelSteps = std::array<LevelStep, 256>;

constexpr LevelSteps MakeLevelSteps(std::span<const uint8_t> levels) {
  LevelSteps steps{};
  uint8_t lower = 0;
  for (int value = 1; value < 256; ++value) {
    if (value > levels[lower + 1]) ++lower;
    steps[value] = {lower, static_cast<uint8_t>((value - levels[lower]) * 64 / (levels[lower + 1] - levels[lower]))};
  }
  return steps;
}

inline constexpr LevelSteps kGreySteps = MakeLevelSteps(kGreyLevels);

constexpr bool IsGrey(Rgb rgb) { return rgb.red == rgb.green && rgb.green == rgb.blue; }

// The halftone palette's index for a colour at a threshold of kBayerMatrix. Greys keep to the grey ramp.
constexpr uint8_t HalftoneIndex(Rgb rgb, const LevelSteps& channel_steps, int threshold) {
  if (IsGrey(rgb)) return kGreyRamp[kGreySteps[rgb.red].LevelAt(threshold)];
  const auto level = [&](uint8_t value) { return channel_steps[value].LevelAt(threshold); };
  return static_cast<uint8_t>(level(rgb.red) * 36 + level(rgb.green) * 6 + level(rgb.blue));
}

}  // namespace vrt
