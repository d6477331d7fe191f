// Values and names of spot colours. A colour whose palette or entry is missing is black and has no name.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "styles/colour/colour_models.h"

namespace vrt {

enum class SpotTint { Ignore, Apply };

// Stores the index in any case; true when the palette has such an entry.
bool SetSpotColourIndex(SpotColour& spot, int32_t index);

Rgb SpotColourToRGB(const SpotColour& spot, SpotTint tint);
Cmyk SpotColourToCMYK(const SpotColour& spot, SpotTint tint);

// Writes "palette colour", cut to fit `buffer` with its NUL.
void GetSpotColourFullName(const SpotColour& spot, std::span<char> buffer);

// The name to show: the colour's own where that identifies the palette too, else the full name.
std::string GetSpotColourName(const SpotColour& spot);

}  // namespace vrt
