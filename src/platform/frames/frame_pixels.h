// The pixel types of image frames, their colour maps, and how one pixel is read and written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vrt {

// The values are stored in drawings.
enum class FrameDataType : uint16_t {
  Mono = 0,    // one bit, the leftmost pixel in the highest; set is white
  Grey = 1,    // one byte
  Mapped = 2,  // one byte, an index into the colour map
  Rgb = 3,     // blue, green, red
  Cmyk = 4,    // cyan, magenta, yellow, black; 255 is full ink
};

struct FrameRgb {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;

  bool operator==(const FrameRgb&) const = default;
};

struct FrameColourMap {
  std::vector<FrameRgb> entries;  // An index beyond them is black.
  // These two come from the tagged stream form and are only carried along.
  std::array<uint8_t, 3> stored_bytes{};
  int32_t stored_value = 0;
};

// The halftone palette. It also serves mapped pixels that come without a map.
FrameColourMap FrameCreateFixedColorMap();

// All that is needed to give pixels their colours. The map is borrowed.
struct FrameTypeInfo {
  FrameDataType type = FrameDataType::Rgb;
  const FrameColourMap* map = nullptr;
};

constexpr FrameTypeInfo FrameSetTypeInfo(FrameDataType type, const FrameColourMap* map) { return {type, map}; }

// 0 for a value that names no type.
constexpr uint32_t FrameTypeBits(FrameDataType type) {
  switch (type) {
    case FrameDataType::Mono: return 1;
    case FrameDataType::Grey:
    case FrameDataType::Mapped: return 8;
    case FrameDataType::Rgb: return 24;
    case FrameDataType::Cmyk: return 32;
  }
  return 0;
}

// Luminance, 0 to 255.
constexpr uint8_t RGBtoL(FrameRgb rgb) {
  return static_cast<uint8_t>((30 * rgb.red + 59 * rgb.green + 11 * rgb.blue) / 100);
}

// The colour of a pixel of the type Cmyk.
constexpr FrameRgb InksToRgb(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black) {
  const auto light = [black](uint8_t ink) { return static_cast<uint8_t>(255 - ink - (black * (255 - ink) >> 8)); };
  return {.blue = light(yellow), .green = light(magenta), .red = light(cyan)};
}

// Pixel `index` of `row`, which must hold it. A colour that the type cannot show is written as the nearest it can.
FrameRgb ReadFramePixel(const FrameTypeInfo& info, std::span<const uint8_t> row, size_t index);
void WriteFramePixel(const FrameTypeInfo& info, std::span<uint8_t> row, size_t index, FrameRgb rgb);

}  // namespace vrt
