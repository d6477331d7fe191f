/*
 * Reads and writes single pixels of each frame type, with FrameRgb as the common form between
 * them. A caller converts by passing the result of ReadFramePixel to WriteFramePixel, each with
 * its own type and map. Mapped pixels go through EntriesOf in both directions, so reading and
 * writing agree on which colours an index can mean.
 */
#include "platform/frames/frame_pixels.h"

#include <algorithm>

#include "platform/frames/dib_rows.h"
#include "platform/frames/halftone_palette.h"

namespace vrt {
namespace {

// As many entries as a one-byte index can reach.
constexpr size_t kMaxIndexes = 256;

constexpr auto kFixedEntries = [] {
  std::array<FrameRgb, kHalftoneColourCount> entries;
  std::ranges::transform(kHalftonePalette, entries.begin(), [](RGBQUAD quad) {
    // Drops the reserved fourth byte of RGBQUAD; the first three have the same order.
    return FrameRgb{quad.rgbBlue, quad.rgbGreen, quad.rgbRed};
  });
  return entries;
}();

// No map means the fixed colours, but a map without entries stays empty: its pixels read as black.
std::span<const FrameRgb> EntriesOf(const FrameColourMap* map) {
  if (!map) return kFixedEntries;
  return std::span(map->entries).first(std::min(map->entries.size(), kMaxIndexes));
}

constexpr FrameRgb Grey(uint8_t level) { return {level, level, level}; }

// Under the formula of InksToRgb, inks without black give back every colour exactly.
void WriteInks(std::span<uint8_t> inks, FrameRgb rgb) {
  inks[0] = static_cast<uint8_t>(255 - rgb.red);
  inks[1] = static_cast<uint8_t>(255 - rgb.green);
  inks[2] = static_cast<uint8_t>(255 - rgb.blue);
  inks[3] = 0;
}

// Compares squared distances and scans the whole map for each pixel. Among equally near entries
// the first wins, so an index with a duplicate colour may come back as a lower one. An empty map
// gives 0.
uint8_t NearestIndex(std::span<const FrameRgb> entries, FrameRgb rgb) {
  const auto nearest = std::ranges::min_element(entries, {}, [rgb](FrameRgb entry) {
    const int blue = entry.blue - rgb.blue;
    const int green = entry.green - rgb.green;
    const int red = entry.red - rgb.red;
    return blue * blue + green * green + red * red;
  });
  return static_cast<uint8_t>(nearest - entries.begin());
}

}  // namespace

FrameColourMap FrameCreateFixedColorMap() { return {.entries = {kFixedEntries.begin(), kFixedEntries.end()}}; }

FrameRgb ReadFramePixel(const FrameTypeInfo& info, std::span<const uint8_t> row, size_t index) {
  switch (info.type) {
    case FrameDataType::Mono: return Grey(GetPixelIndex(row.data(), index, 1) ? 255 : 0);
    case FrameDataType::Grey: return Grey(row[index]);
    case FrameDataType::Mapped: {
      const std::span<const FrameRgb> entries = EntriesOf(info.map);
      return row[index] < entries.size() ? entries[row[index]] : FrameRgb{};
    }
    case FrameDataType::Rgb: return {row[3 * index], row[3 * index + 1], row[3 * index + 2]};
    case FrameDataType::Cmyk:
      return InksToRgb(row[4 * index], row[4 * index + 1], row[4 * index + 2], row[4 * index + 3]);
  }
  // Reached only by a value that names no type.
  return {};
}

void WriteFramePixel(const FrameTypeInfo& info, std::span<uint8_t> row, size_t index, FrameRgb rgb) {
  switch (info.type) {
    // Pure green has a luminance of 150 and turns white; pure red has 76 and turns black.
    case FrameDataType::Mono: SetPixelIndex(row.data(), index, 1, RGBtoL(rgb) >= 128); break;
    case FrameDataType::Grey: row[index] = RGBtoL(rgb); break;
    case FrameDataType::Mapped: row[index] = NearestIndex(EntriesOf(info.map), rgb); break;
    case FrameDataType::Rgb:
      row[3 * index] = rgb.blue;
      row[3 * index + 1] = rgb.green;
      row[3 * index + 2] = rgb.red;
      break;
    case FrameDataType::Cmyk: WriteInks(row.subspan(4 * index), rgb); break;
  }
}

}  // namespace vrt
