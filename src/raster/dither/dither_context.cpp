#include "raster/dither/dither_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/checked.h"
#include "geometry/rounding.h"
#include "raster/dither/halftone.h"

namespace vrt {
namespace {

// The default 16 colours of a DIB, but with the light grey first, as in GDI's palette.
std::vector<RGBQUAD> Vga16Colours() {
  std::vector<RGBQUAD> colours(16);
  GetDefaultPaletteEntries(colours, 4);
  std::swap(colours[7], colours[8]);
  return colours;
}

std::vector<RGBQUAD> GreyRichColours() {
  constexpr size_t kBlackMargin = 5;
  constexpr BYTE kLevels[] = {0, 64, 128, 192, 255};
  std::vector<RGBQUAD> colours(kBlackMargin);
  const auto add_greys = [&](int first_percent, int last_percent) {
    for (int percent = first_percent; percent <= last_percent; ++percent) {
      const auto grey = static_cast<BYTE>((percent * 255 + 50) / 100);
      colours.push_back({grey, grey, grey, 0});
    }
  };
  add_greys(0, 49);
  for (int i = 0; i < 5 * 5 * 5; ++i) colours.push_back({kLevels[i % 5], kLevels[i / 5 % 5], kLevels[i / 25], 0});
  add_greys(50, 100);
  colours.resize(colours.size() + kBlackMargin);
  return colours;
}

}  // namespace

DitherSetup ChooseDitherSetup(DitherMethod method, int32_t num_colours, int32_t depth) {
  const bool monochrome = num_colours < 3 && depth <= 1;
  if (method == DitherMethod::ErrorDiffusion) return monochrome ? DitherSetup::DiffuseMono : DitherSetup::Diffuse16;
  if (method != DitherMethod::ByDepth && monochrome) return DitherSetup::OrderedMono;
  if (method == DitherMethod::TrueColourOrScreen || depth > 8) return DitherSetup::TrueColour;
  return depth < 5 ? DitherSetup::Vga16 : DitherSetup::Palette256;
}

GammaTable MakeGammaTable(double gamma) {
  const double exponent = gamma == 0 ? 1 : kNeutralGamma / gamma;
  const auto curve_point = [exponent](int index) {
    const int32_t x = RoundToInt32(index * 25.5);
    return IntPoint{x, TruncateToInt32(255 * std::pow(x / 255.0, exponent) + 0.5) & 0xFF};
  };
  constexpr int kPieces = 10;
  GammaTable table;
  for (int piece = 0; piece < kPieces; ++piece) {
    const IntPoint from = curve_point(piece);
    const IntPoint to = curve_point(piece + 1);
    const int32_t slope = (to.y - from.y) * 256 / (to.x - from.x);
    for (int32_t x = from.x; x < to.x; ++x) {
      table[x] = static_cast<uint8_t>(std::clamp(from.y + ((x - from.x) * slope + 128) / 256, 0, 255));
    }
  }
  table.back() = static_cast<uint8_t>(curve_point(kPieces).y);
  return table;
}

DitherContext::DitherContext(DitherSetup setup, const DitherOptions& options)
    : setup_(setup),
      options_(options),
      red_(MakeGammaTable(options.gammas[0])),
      green_(MakeGammaTable(options.gammas[1])),
      blue_(MakeGammaTable(options.gammas[2])) {
  if (setup == DitherSetup::Palette256) {
    grey_rich_palette_ = CreateTonedPalette(GreyRichColours());
    palette_ = CreateTonedPalette(GetHalftoneTable());
    return;
  }
  options_.gamma_into_palette = false;
  if (setup != DitherSetup::TrueColour) palette_ = CreateTonedPalette(Vga16Colours());
}

uint16_t DitherContext::bits_per_pixel() const {
  return setup_ == DitherSetup::TrueColour ? 24 : setup_ == DitherSetup::Palette256 ? 8 : 4;
}

bool DitherContext::NeedsToneStep() const {
  return !options_.gamma_into_palette &&
         std::ranges::any_of(options_.gammas, [](double gamma) { return gamma != kNeutralGamma; });
}

void DitherContext::ApplyToneStep(DitherSource source, std::span<uint8_t> pixels) const {
  const GammaTable* const for_light[] = {&blue_, &green_, &red_};
  const GammaTable* const for_ink[] = {&red_, &green_, &blue_, &green_};
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint8_t& byte = pixels[i];
    switch (source) {
      case DitherSource::Grey: byte = green_[byte]; break;
      case DitherSource::Rgb: byte = (*for_light[i % 3])[byte]; break;
      case DitherSource::Cmyk: byte = 255 - (*for_ink[i % 4])[255 - byte]; break;
    }
  }
}

UniquePalette DitherContext::CreateTonedPalette(std::span<const RGBQUAD> colours) const {
  const auto tone = [this](const GammaTable& table, BYTE value) {
    return options_.gamma_into_palette ? table[value] : value;
  };
  std::vector<PALETTEENTRY> entries;
  for (const RGBQUAD& colour : colours) {
    entries.push_back(
        {tone(red_, colour.rgbRed), tone(green_, colour.rgbGreen), tone(blue_, colour.rgbBlue), PC_RESERVED});
  }
  return UniquePalette(CreatePaletteOf(entries));
}

DitherContext NewDitherContext(HDC dc, DitherMethod method, const DitherOptions& options) {
  const int32_t depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  return DitherContext(ChooseDitherSetup(method, GetDeviceCaps(dc, NUMCOLORS), depth), options);
}

}  // namespace vrt
