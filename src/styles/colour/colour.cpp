/*
 * Tells which model a colour is in, compares colours and converts them between models, with RGB as
 * the common ground. Most conversions go through ColourToRGB, and the COLORREF functions build on
 * it as well. Spot colours can be converted from but not to: a request for a different spot
 * palette gives back the components unchanged.
 */
#include "styles/colour/colour.h"

#include "styles/colour/spot_colour.h"

namespace vrt {

ColourModel ColourValue::Model() const {
  // A spot colour answers with its palette id, so two palettes count as two models. Ids must start
  // at 3, or a spot colour would pass for RGB, CMYK or HLS.
  if (const auto* spot = std::get_if<SpotColour>(&payload)) return static_cast<ColourModel>(spot->palette_id);
  if (std::holds_alternative<Cmyk>(payload)) return ColourModel::Cmyk;
  return std::holds_alternative<Hls>(payload) ? ColourModel::Hls : ColourModel::Rgb;
}

bool ColoursEqual(const ColourValue& a, const ColourValue& b) {
  // The variants must hold the same model before their components are compared: black in RGB and
  // black in CMYK are not equal.
  return a.payload == b.payload && a.header_byte == b.header_byte && a.header_word == b.header_word;
}

Rgb ColourToRGB(const ColourValue& colour) {
  if (const auto* rgb = std::get_if<Rgb>(&colour.payload)) return *rgb;
  if (const auto* cmyk = std::get_if<Cmyk>(&colour.payload)) return CmykToRgb(*cmyk);
  if (const auto* hls = std::get_if<Hls>(&colour.payload)) return HlsToRgb(*hls);
  return SpotColourToRGB(std::get<SpotColour>(colour.payload), SpotTint::Apply);
}

Cmyk ColourToCMYK(const ColourValue& colour) {
  if (const auto* cmyk = std::get_if<Cmyk>(&colour.payload)) return *cmyk;
  // Spot colours go to CMYK directly here, whereas ColourToModel takes them through RGB.
  if (const auto* spot = std::get_if<SpotColour>(&colour.payload)) return SpotColourToCMYK(*spot, SpotTint::Apply);
  return RgbToCmyk(ColourToRGB(colour));
}

Hls ColourToHLS(const ColourValue& colour) { return std::get<Hls>(ColourToModel(colour, ColourModel::Hls)); }

COLORREF ColourToCOLORREF(const ColourValue& colour) {
  return RgbToCOLORREF(ColourToRGB(colour)) | (colour.palette_relative ? kPaletteRelative : 0);
}

void SetColourFromCOLORREF(ColourValue& colour, COLORREF value) {
  colour.payload = RgbFromCOLORREF(value);
  // The high byte must be exactly 2: 0x020000FF gives palette-relative red, 0x030000FF plain red.
  colour.palette_relative = value >> 24 == kPaletteRelative >> 24;
}

// The complement flips the high byte as well, but ColourFromCOLORREF ignores it. Rgb{255, 128, 0}
// becomes Rgb{0, 127, 255}, with header and flags at their defaults.
ColourValue InvertColour(const ColourValue& colour) { return ColourFromCOLORREF(~ColourToCOLORREF(colour)); }

bool ConvertColourModel(ColourValue& colour, ColourModel model) {
  colour.payload = ColourToModel(colour, model);
  return colour.Model() == model;
}

ColourPayload ColourToModel(const ColourValue& colour, ColourModel model) {
  if (colour.Model() == model) return colour.payload;
  switch (model) {
    case ColourModel::Rgb: return ColourToRGB(colour);
    case ColourModel::Cmyk: return RgbToCmyk(ColourToRGB(colour));
    case ColourModel::Hls: return RgbToHls(ColourToRGB(colour));
    default: return colour.payload;
  }
}

}  // namespace vrt
