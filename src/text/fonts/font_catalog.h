// The screen's font families, filed by group once at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "render/device/device.h"
#include "render/device/font_record.h"

namespace vrt {

struct FontCatalogEntry {
  FontDescription description;  // Its font holds the group.
  FontMetrics metrics;
  uint32_t font_type = 0;  // GDI's ..._FONTTYPE bits.
};

// The group of a font that an enumeration reports.
FontGroup ChooseFontGroup(const LOGFONTA& font, uint32_t font_type);

class FontCatalog {
 public:
  // Files the entry at the end of its group. Forms for vertical writing are left out.
  void AddFontCatalogEntry(FontCatalogEntry entry);

  // TrueType, Type Manager, vector, then raster or device faces.
  std::span<const FontCatalogEntry> entries() const { return entries_; }
  // The last entry for an index past the end; null when there is none.
  const FontCatalogEntry* GetFontCatalogEntry(size_t index) const;
  // The first group that lists exactly this face, or None.
  FontGroup FindGroup(std::string_view face) const;

 private:
  std::vector<FontCatalogEntry> entries_;
};

// The process's catalogue. Only start-up and tests change it.
FontCatalog& InstalledFonts();
// Adds the families of `dc` to it; false when memory ran out on the way.
bool EnumDeviceFonts(HDC dc);
void FreeFontCatalog();

// Offers the faces that the state's device can draw or, given a face, the device's fonts of that name. False when the
// visitor stopped the enumeration.
bool EnumerateFonts(const CRenderState& state, std::string_view face, const FontFaceVisitor& visit);

}  // namespace vrt
