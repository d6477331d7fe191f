/*
 * Supplies the built-in placement of field glyphs: a fixed table gives each of the nine codes a
 * rise and a single scale, whatever the font.
 */
#include "textengine/host.h"

#include <array>

namespace vrt {

std::optional<TlFieldPlacement> TlHost::HostFieldPlacement(TlFontData, TlCode code) {
  struct Entry {
    TlCode code;
    int32_t rise;
    uint16_t scale;
  };
  static constexpr std::array<Entry, 9> kPlacements{{{0xF700, -160, 5000},
                                                     {0xF800, 160, 5000},
                                                     {0xF900, -160, 7000},
                                                     {0xFA00, 160, 7000},
                                                     {0xFB00, 0, 7000},
                                                     {0xFC00, -230, 5000},
                                                     {0xFD00, 350, 5000},
                                                     {0xFE00, 350, 5000},
                                                     {0xFF00, 270, 6500}}};
  for (const Entry& entry : kPlacements) {
    // The one scale serves for width and height, so 0xF900 gives a rise of -160 and 7000 both
    // ways, which keeps the glyph's proportions.
    if (entry.code == code) return TlFieldPlacement{entry.rise, entry.scale, entry.scale};
  }
  return std::nullopt;
}

}  // namespace vrt
