// Face aliases and size corrections for imported drawings, read from the settings on first use. Names are
// case-sensitive.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vrt {

std::optional<std::string> LookupFontAlias(std::string_view face);

struct FontAdjustEntry {
  double size_factor = 1;     // Multiplies the font's height.
  double leading_factor = 0;  // The fraction of the height that is added to the line spacing.
};

// The entry for exactly this face and style. Its numbers are unchecked.
std::optional<FontAdjustEntry> FindFontAdjustEntry(std::string_view face, bool bold, bool italic);

// The next look-ups read the settings again.
void ForgetFontSettings();

}  // namespace vrt
