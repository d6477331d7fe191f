#include "raster/dither/halftone.h"

#include <algorithm>
#include <vector>

#include "raster/dither/halftone_tables.h"
#include "styles/colour/colour.h"

namespace vrt {
namespace {

constexpr RGBQUAD Quad(uint8_t red, uint8_t green, uint8_t blue) { return {blue, green, red, 0}; }

constexpr std::array<RGBQUAD, 2> kDefaultPalette2 = {Quad(0, 0, 0), Quad(255, 255, 255)};

constexpr std::array<RGBQUAD, 16> kDefaultPalette16 = {
    Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),    //
    Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(128, 128, 128),  //
    Quad(192, 192, 192), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),    //
    Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255),
};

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
constexpr int kVgaGreyTolerance = 5;

// Single pixels and brush tiles read the matrix by column and row; the band converters read it the other way round.
int ThresholdAt(int32_t x, int32_t y) { return kBayerMatrix[x & 7][y & 7]; }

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

  std::vector<PALETTEENTRY> entries;
  for (const RGBQUAD& entry : kHalftonePalette) entries.push_back({entry.rgbRed, entry.rgbGreen, entry.rgbBlue, 0});
  entries.resize(count);
  return CreatePaletteOf(entries);
}

HPALETTE CreatePaletteOf(std::span<const PALETTEENTRY> entries) {
  // A LOGPALETTE is two words followed by its entries.
  constexpr WORD kPaletteVersion = 0x300;
  std::vector<WORD> words = {kPaletteVersion, static_cast<WORD>(entries.size())};
  for (const PALETTEENTRY& entry : entries) {
    words.push_back(MAKEWORD(entry.peRed, entry.peGreen));
    words.push_back(MAKEWORD(entry.peBlue, entry.peFlags));
  }
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(words.data()));
}

uint8_t DitherColourIndex(COLORREF colour, int32_t x, int32_t y) {
  return HalftoneIndex(RgbFromCOLORREF(colour), kChannelSteps, ThresholdAt(x, y));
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
  for (int i = 0; i < 64; ++i)
    tile[i] = HalftoneIndex(RgbFromCOLORREF(colour), kChannelSteps, 63 - ThresholdAt(i % 8, i / 8));
  return tile;
}

}  // namespace vrt
