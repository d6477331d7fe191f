#include "raster/dither/halftone.h"

#include <algorithm>
#include <vector>

#include "styles/colour/colour.h"

namespace vrt {
namespace {

constexpr std::array<uint8_t, 6> kChannelLevels = {0, 64, 128, 160, 192, 255};
constexpr std::array<uint8_t, 26> kGreyLevels = {0,   16,  32,  48,  64,  80,  96,  112, 120, 128, 136, 144, 152,
                                                 160, 168, 176, 184, 192, 200, 208, 216, 224, 232, 240, 248, 255};

// The palette index of each of kGreyLevels; six of them lie on the diagonal of the cube.
constexpr std::array<uint8_t, 26> kGreyRamp = {0,   216, 217, 218, 43,  219, 220, 221, 222, 86,  223, 224, 225,
                                               129, 226, 227, 228, 172, 229, 230, 231, 232, 233, 234, 235, 215};

constexpr uint8_t kBayerMatrix[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},  //
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},  //
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},  //
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

constexpr RGBQUAD Quad(uint8_t red, uint8_t green, uint8_t blue) { return {blue, green, red, 0}; }

constexpr std::array<RGBQUAD, 2> kDefaultPalette2 = {Quad(0, 0, 0), Quad(255, 255, 255)};

constexpr std::array<RGBQUAD, 16> kDefaultPalette16 = {
    Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),    //
    Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(128, 128, 128),  //
    Quad(192, 192, 192), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),    //
    Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255),
};

constexpr auto kHalftonePalette = [] {
  std::array<RGBQUAD, kHalftoneColourCount> palette{};
  for (size_t i = 0; i < 6 * 6 * 6; ++i) {
    palette[i] = Quad(kChannelLevels[i / 36], kChannelLevels[i / 6 % 6], kChannelLevels[i % 6]);
  }
  for (size_t i = 0; i < kGreyLevels.size(); ++i) {
    palette[kGreyRamp[i]] = Quad(kGreyLevels[i], kGreyLevels[i], kGreyLevels[i]);
  }
  return palette;
}();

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

constexpr LevelSteps kGreySteps = MakeLevelSteps(kGreyLevels);

constexpr LevelSteps kChannelSteps = [] {
  LevelSteps steps = MakeLevelSteps(kChannelLevels);
  steps[32].fraction = steps[96].fraction = 31;  // These two midpoints lean to the darker level.
  return steps;
}();

constexpr LevelSteps kVgaGreySteps = [] {
  LevelSteps steps = MakeLevelSteps(std::array<uint8_t, 4>{0, 128, 192, 255});
  for (int value = 0; value <= 128; ++value) steps[value].fraction = static_cast<uint8_t>((value + 1) / 2);
  return steps;
}();
constexpr std::array<uint8_t, 4> kVgaGreyMap = {0, 7, 8, 15};
constexpr std::array<uint8_t, 8> kVgaBrightMap = {0, 9, 10, 11, 12, 13, 14, 15};
constexpr int kVgaGreyTolerance = 5;

int ThresholdAt(int32_t x, int32_t y) { return kBayerMatrix[x & 7][y & 7]; }

bool IsGrey(Rgb rgb) { return rgb.red == rgb.green && rgb.green == rgb.blue; }

uint8_t HalftoneIndex(Rgb rgb, int threshold) {
  if (IsGrey(rgb)) return kGreyRamp[kGreySteps[rgb.red].LevelAt(threshold)];
  const auto level = [threshold](uint8_t value) { return kChannelSteps[value].LevelAt(threshold); };
  return static_cast<uint8_t>(level(rgb.red) * 36 + level(rgb.green) * 6 + level(rgb.blue));
}

std::span<const RGBQUAD> DefaultPalette(int bits_per_pixel) {
  switch (bits_per_pixel) {
    case 1: return kDefaultPalette2;
    case 4: return kDefaultPalette16;
    case 8: return kHalftonePalette;
    default: return {};
  }
}

}  // namespace

std::span<const RGBQUAD> GetHalftoneTable() { return kHalftonePalette; }

COLORREF GetHalftoneColour(uint32_t index) {
  index &= 0xFFFF;
  const RGBQUAD& entry = kHalftonePalette[index < kHalftonePalette.size() ? index : 0];
  return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

void GetDefaultPaletteEntries(std::span<RGBQUAD> out, int bits_per_pixel, size_t start) {
  const std::span<const RGBQUAD> table = DefaultPalette(bits_per_pixel);
  if (table.empty()) return;
  for (size_t i = 0; i < out.size(); ++i) out[i] = table[start + i < table.size() ? start + i : 0];
}

HPALETTE CreateHalftonePalette(int count) {
  if (count < kHalftoneColourCount || count > UINT16_MAX) return nullptr;

  // A LOGPALETTE is two words followed by its entries.
  constexpr WORD kPaletteVersion = 0x300;
  std::vector<WORD> words = {kPaletteVersion, static_cast<WORD>(count)};
  for (const RGBQUAD& entry : kHalftonePalette) {
    words.push_back(MAKEWORD(entry.rgbRed, entry.rgbGreen));
    words.push_back(MAKEWORD(entry.rgbBlue, 0));
  }
  words.resize(2 + 2 * static_cast<size_t>(count));
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(words.data()));
}

uint8_t DitherColourIndex(COLORREF colour, int32_t x, int32_t y) {
  return HalftoneIndex(RgbFromCOLORREF(colour), ThresholdAt(x, y));
}

uint8_t DitherVgaIndex(COLORREF colour, int32_t x, int32_t y) {
  const Rgb rgb = RgbFromCOLORREF(colour);
  const int threshold = ThresholdAt(x, y);
  const auto [low, high] = std::minmax({rgb.red, rgb.green, rgb.blue});
  if (high - low <= kVgaGreyTolerance) return kVgaGreyMap[kVgaGreySteps[rgb.red].LevelAt(threshold)];

  const bool bright = high > 128;
  const auto bit = [&](uint8_t value) { return (value + 1) >> (bright ? 2 : 1) > threshold ? 1 : 0; };
  const auto index = static_cast<uint8_t>(bit(rgb.blue) * 4 + bit(rgb.green) * 2 + bit(rgb.red));
  return bright ? kVgaBrightMap[index] : index;
}

bool DitherMonoBit(COLORREF colour, int32_t x, int32_t y) {
  const Rgb rgb = RgbFromCOLORREF(colour);
  return (rgb.red + rgb.green + rgb.blue + 6) / 12 > ThresholdAt(x, y);
}

bool IsHalftoneColour(COLORREF colour) {
  const Rgb rgb = RgbFromCOLORREF(colour);
  if (IsGrey(rgb)) return std::ranges::binary_search(kGreyLevels, rgb.red);
  const auto is_level = [](uint8_t value) { return std::ranges::binary_search(kChannelLevels, value); };
  return is_level(rgb.red) && is_level(rgb.green) && is_level(rgb.blue);
}

DitherTile MakeDitherTile(COLORREF colour) {
  DitherTile tile;
  for (int i = 0; i < 64; ++i) tile[i] = HalftoneIndex(RgbFromCOLORREF(colour), 63 - ThresholdAt(i % 8, i / 8));
  return tile;
}

}  // namespace vrt
