/*
 * Turns a spot colour, stored as palette id, index and tint, into RGB, CMYK or a name by asking
 * the plug-in palettes. Each question first translates the id into a palette number, then looks up
 * the entry, and the tint is applied here, after the lookup.
 */
#include "styles/colour/spot_colour.h"

#include <array>

#include "styles/colour/colour.h"
#include "styles/colour/spot_palettes.h"

namespace vrt {
namespace {

// The colour names of these palettes already say which palette they belong to.
constexpr uint8_t kFirstSelfNamingPalette = 9;
constexpr uint8_t kLastSelfNamingPalette = 22;

constexpr size_t kFullNameSize = 128;

// The number is looked up afresh each time, since plug-ins can be unloaded and searched for again.
// An unknown id gives kNoSpotPalette, which the palette functions answer with black, empty names
// and a count of 0.
int PaletteOf(const SpotColour& spot) { return FindSpotPalByGREId(spot.palette_id); }

int TintPercent(const SpotColour& spot, SpotTint tint) { return tint == SpotTint::Apply ? spot.tint : 100; }

std::string OwnName(const SpotColour& spot) {
  return SpotPalColorName(PaletteOf(spot), kSpotColourNameForm, spot.index);
}

}  // namespace

bool SetSpotColourIndex(SpotColour& spot, int32_t index) {
  spot.index = index;
  return index >= 0 && index < SpotPalColorCount(PaletteOf(spot));
}

Rgb SpotColourToRGB(const SpotColour& spot, SpotTint tint) {
  const Rgb full = RgbFromCOLORREF(SpotPalColor(PaletteOf(spot), SpotColourForm::Rgb, spot.index));
  const int paper = 100 - TintPercent(spot, tint);
  // Moves each channel towards white by the missing tint: at tint 40, channel 55 becomes 55 + 60 *
  // 200 / 100 = 175.
  const auto lighten = [paper](int channel) { return static_cast<uint8_t>(channel + paper * (255 - channel) / 100); };
  return {lighten(full.red), lighten(full.green), lighten(full.blue)};
}

Cmyk SpotColourToCMYK(const SpotColour& spot, SpotTint tint) {
  const uint32_t inks = SpotPalColor(PaletteOf(spot), SpotColourForm::Cmyk, spot.index);
  const int strength = TintPercent(spot, tint);
  // Cyan is in the low byte and black in the high one. A tint scales the inks themselves, so the
  // black of a missing entry, 100, becomes 50 at tint 50.
  const auto ink = [&](int byte) { return static_cast<uint8_t>(strength * (inks >> 8 * byte & 0xFF) / 100); };
  return {ink(0), ink(1), ink(2), ink(3)};
}

void GetSpotColourFullName(const SpotColour& spot, std::span<char> buffer) {
  // Without this, size() - 1 below would wrap round to a huge length.
  if (buffer.empty()) return;
  const std::string name = SpotPalName(PaletteOf(spot)) + ' ' + OwnName(spot);
  buffer[name.copy(buffer.data(), buffer.size() - 1)] = '\0';
}

std::string GetSpotColourName(const SpotColour& spot) {
  if (spot.palette_id >= kFirstSelfNamingPalette && spot.palette_id <= kLastSelfNamingPalette) return OwnName(spot);
  std::array<char, kFullNameSize> name;
  GetSpotColourFullName(spot, name);
  return name.data();
}

}  // namespace vrt
