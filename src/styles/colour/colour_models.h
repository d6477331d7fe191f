// The components of a colour in each colour model, and the exact integer conversions between the models.
#pragma once

#include <cstdint>

namespace vrt {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

// Ink percentages, 0..100.
struct Cmyk {
  uint8_t cyan = 0;
  uint8_t magenta = 0;
  uint8_t yellow = 0;
  uint8_t black = 0;

  bool operator==(const Cmyk&) const = default;
};

struct Hls {
  int32_t hue = 0;         // Degrees, 0..359.
  uint8_t lightness = 0;   // Percent.
  uint8_t saturation = 0;  // Percent.

  bool operator==(const Hls&) const = default;
};

// An entry of a palette that a plug-in supplies.
struct SpotColour {
  uint8_t palette_id = 0;  // 3..63.
  uint8_t tint = 100;      // Percent; 100 is full strength.
  int32_t index = 0;       // May lie outside the palette.

  bool operator==(const SpotColour&) const = default;
};

// Whether black taken out of a colour is scaled by the settings for under-colour removal and black generation.
enum class BlackAdjustment { Plain, Adjusted };

uint8_t ByteToInkPercent(uint8_t value);
uint8_t InkPercentToByte(int percent);

// Greys become black ink alone. Other colours get black ink only under the setting EnableCMYKBlackOpt.
Cmyk RgbToCmyk(Rgb rgb, BlackAdjustment adjustment = BlackAdjustment::Plain);
Rgb CmykToRgb(Cmyk cmyk);
Hls RgbToHls(Rgb rgb);
Rgb HlsToRgb(Hls hls);
Cmyk HlsToCmyk(Hls hls);

// The grey level of the same brightness.
uint8_t ColourToGrey(Rgb rgb);

}  // namespace vrt
