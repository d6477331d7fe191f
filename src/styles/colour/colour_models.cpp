/*
 * Converts colours between RGB, CMYK ink percentages and HLS in rounded integer arithmetic. RGB is
 * the hub: HLS reaches CMYK through it, and grey levels are taken from it too. Only the step from
 * RGB to CMYK looks beyond its arguments, at the engine settings. Going there and back may not
 * restore a colour, since a percentage is coarser than a byte: 127 becomes 50% ink, which becomes
 * 128.
 */
#include "styles/colour/colour_models.h"

#include <algorithm>

#include "base/engine_settings.h"

namespace vrt {
namespace {

uint8_t ClampPercent(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 100)); }

int PercentToByte(int percent) { return (percent * 255 + 50) / 100; }

// A stored hue can be any 32-bit number; sums and products with it wrap as in 32 bits.
int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// One channel of an HLS colour, which moves between `low` and `high` as the hue goes round.
uint8_t HueToChannel(int low, int high, int32_t hue) {
  // The channel rises over the first 60 degrees, stays high until 180, falls until 240 and is low
  // from there on. With low 0 and high 255, hue 30 gives (7650 + 30) / 60 = 128.
  if (hue < 60) return static_cast<uint8_t>(low + Wrap32(int64_t{high - low} * hue + 30) / 60);
  if (hue < 180) return static_cast<uint8_t>(high);
  if (hue < 240) return static_cast<uint8_t>(low + ((high - low) * (240 - hue) + 30) / 60);
  return static_cast<uint8_t>(low);
}

}  // namespace

uint8_t ByteToInkPercent(uint8_t value) { return static_cast<uint8_t>(((255 - value) * 100 + 127) / 255); }

// Takes an int because callers pass sums of two inks: cyan 70 with black 50 makes 120, which is
// capped at 100 and gives 0.
uint8_t InkPercentToByte(int percent) { return static_cast<uint8_t>(PercentToByte(100 - std::min(percent, 100))); }

Cmyk RgbToCmyk(Rgb rgb, BlackAdjustment adjustment) {
  if (rgb.red == rgb.green && rgb.green == rgb.blue) return {0, 0, 0, ByteToInkPercent(rgb.red)};

  const Cmyk ink{ByteToInkPercent(rgb.red), ByteToInkPercent(rgb.green), ByteToInkPercent(rgb.blue), 0};
  const EngineSettings& settings = Settings();
  if (!settings.enable_cmyk_black_opt) return ink;

  const int shared = std::min({ink.cyan, ink.magenta, ink.yellow});
  int removed = shared;
  int black = shared;
  // Scaling can remove more of an ink than there is, hence the clamping below. With inks 80, 60,
  // 40 and both settings at 50, removed and black are 40 + 20 = 60, which leaves 20, 0, 0 and
  // black 60.
  if (adjustment == BlackAdjustment::Adjusted) {
    removed += shared * settings.cmyk_undercolor_removal / 100;
    black += shared * settings.cmyk_black_generation / 100;
  }
  return {ClampPercent(ink.cyan - removed), ClampPercent(ink.magenta - removed), ClampPercent(ink.yellow - removed),
          ClampPercent(black)};
}

Rgb CmykToRgb(Cmyk cmyk) {
  return {InkPercentToByte(cmyk.cyan + cmyk.black), InkPercentToByte(cmyk.magenta + cmyk.black),
          InkPercentToByte(cmyk.yellow + cmyk.black)};
}

Hls RgbToHls(Rgb rgb) {
  const int high = std::max({rgb.red, rgb.green, rgb.blue});
  const int low = std::min({rgb.red, rgb.green, rgb.blue});
  const int range = high - low;
  const auto lightness = static_cast<uint8_t>(((low + high) * 100 + 127) / 510);
  // Greys must leave here, because the hue below is divided by the range.
  if (range == 0) return {0, lightness, 0};

  const int saturation = (range * 100 + range / 2) / (lightness <= 50 ? high + low : 510 - high - low);
  // The hue in sixths of a turn, times the range. Red counts from 6 rather than 0 so that the sum
  // stays positive when blue exceeds green; the final % 360 folds it back. For (255, 128, 0) the
  // hue comes to 390, thus 30.
  const int sixths = rgb.red == high     ? rgb.green + 6 * range - rgb.blue
                     : rgb.green == high ? rgb.blue + 2 * range - rgb.red
                                         : rgb.red + 4 * range - rgb.green;
  const int hue = (range / 2 + sixths * 360) / (6 * range);
  return {hue % 360, lightness, static_cast<uint8_t>(saturation)};
}

Rgb HlsToRgb(Hls hls) {
  const int lightness = hls.lightness;
  const int saturation = hls.saturation;
  if (saturation == 0) {
    const auto grey = static_cast<uint8_t>(PercentToByte(lightness));
    return {grey, grey, grey};
  }
  const int high = PercentToByte(lightness <= 50 ? ((saturation + 100) * lightness + 50) / 100
                                                 : saturation + lightness - (saturation * lightness + 50) / 100);
  // High and low must add up to twice the lightness, so low is what remains. Lightness 75 with
  // saturation 100 gives high 255 and low 383 - 255 = 128.
  const int low = (lightness * 510 + 50) / 100 - high;
  const int64_t hue = hls.hue;
  return {HueToChannel(low, high, Wrap32(hue + 120) % 360), HueToChannel(low, high, hls.hue),
          HueToChannel(low, high, Wrap32(hue + 240) % 360)};
}

Cmyk HlsToCmyk(Hls hls) { return RgbToCmyk(HlsToRgb(hls)); }

uint8_t ColourToGrey(Rgb rgb) {
  const int grey = (rgb.red * 30 + 50) / 100 + (rgb.green * 59 + 50) / 100 + (rgb.blue * 11 + 50) / 100;
  return static_cast<uint8_t>(std::min(grey, 255));
}

}  // namespace vrt
