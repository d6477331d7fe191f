// ColourValue, the colour of everything the engine stores or draws. It keeps the model it was defined in and is
// converted on demand.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/windows.h"
#include "styles/colour/colour_models.h"

namespace vrt {

// Values from FirstSpot to 63 are the ids of spot palettes.
enum class ColourModel : uint8_t { Rgb = 0, Cmyk = 1, Hls = 2, FirstSpot = 3 };

// Set in a COLORREF that GDI is to match against the selected palette.
inline constexpr COLORREF kPaletteRelative = 0x02000000;

using ColourPayload = std::variant<Rgb, Cmyk, Hls, SpotColour>;

// Written as ColourValue{Rgb{255, 0, 0}}; the default is RGB black.
struct ColourValue {
  ColourPayload payload;
  uint16_t header_word = 0;  // These two come from the tagged stream form and are only compared.
  uint8_t header_byte = 0;
  bool reserved_flag : 1 = false;  // Carried along from a stream.
  bool palette_relative : 1 = false;

  ColourModel Model() const;
};

inline constexpr ColourValue StockBlackColour{Rgb{0, 0, 0}};
inline constexpr ColourValue StockWhiteColour{Rgb{255, 255, 255}};

// The channels of a COLORREF; its high byte is ignored.
constexpr Rgb RgbFromCOLORREF(COLORREF colour) {
  return {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour >> 16)};
}

constexpr COLORREF RgbToCOLORREF(Rgb rgb) { return static_cast<COLORREF>(rgb.red | rgb.green << 8 | rgb.blue << 16); }

// A plain RGB colour; the high byte of `colour` is ignored.
constexpr ColourValue ColourFromCOLORREF(COLORREF colour) { return {RgbFromCOLORREF(colour)}; }

// Same model, components and header; the two flags do not count.
bool ColoursEqual(const ColourValue& a, const ColourValue& b);

// Spot colours are converted with their tint applied.
Rgb ColourToRGB(const ColourValue& colour);
Cmyk ColourToCMYK(const ColourValue& colour);
Hls ColourToHLS(const ColourValue& colour);

// Carries kPaletteRelative when the colour is palette-relative.
COLORREF ColourToCOLORREF(const ColourValue& colour);

// Makes `colour` RGB, palette-relative when `value` is. Its header stays.
void SetColourFromCOLORREF(ColourValue& colour, COLORREF value);

// The RGB complement.
ColourValue InvertColour(const ColourValue& colour);

// Converts in place, always by way of RGB. False, with nothing changed, when `model` is another spot palette.
bool ConvertColourModel(ColourValue& colour, ColourModel model);

// The components in `model`, or the colour's own when it cannot be converted.
ColourPayload ColourToModel(const ColourValue& colour, ColourModel model);

}  // namespace vrt
