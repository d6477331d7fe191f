/*
 * Gathers the font families that GDI reports for a DC into one process-wide list, sorted by group,
 * and offers them to callers according to what a device can draw. Enumeration turns each family
 * into an entry, picks its group and files it. Later lookups and listings read that same list, so
 * it has to be filled before they are of use. The order of the groups carries meaning: listing for
 * a device cuts the list off after a last group.
 */
#include "text/fonts/font_catalog.h"

#include <algorithm>

#include "render/state/render_state.h"
#include "text/fonts/log_font.h"
#include "text/fonts/type_manager.h"

namespace vrt {
namespace {

FontGroup GroupOf(const FontCatalogEntry& entry) { return entry.description.font.group; }

FontCatalogEntry MakeEntry(const ENUMLOGFONTA& font, const TEXTMETRICA& metrics, uint32_t font_type) {
  FontCatalogEntry entry{FontDescriptionFromEnumLogFont(font, font_type),
                         FontMetricsFromTextMetric(metrics, font.elfLogFont), font_type};
  entry.description.font.group = ChooseFontGroup(font.elfLogFont, font_type);
  if (font_type & TRUETYPE_FONTTYPE) {
    // For a TrueType font GDI passes a NEWTEXTMETRIC, which begins with the TEXTMETRIC fields.
    // Without that bit the extra fields are not there to read.
    const auto& extended = reinterpret_cast<const NEWTEXTMETRICA&>(metrics);
    entry.metrics.true_type_flags = extended.ntmFlags;
    entry.metrics.em_size = static_cast<int32_t>(extended.ntmSizeEM);
    entry.metrics.cell_height = static_cast<int32_t>(extended.ntmCellHeight);
    entry.metrics.em_average_width = static_cast<int32_t>(extended.ntmAvgWidth);
  }
  return entry;
}

}  // namespace

FontGroup ChooseFontGroup(const LOGFONTA& font, uint32_t font_type) {
  if (font_type & TRUETYPE_FONTTYPE) return FontGroup::TrueType;
  // Tested before the raster and device bits, which would otherwise decide the group of a Type
  // Manager font.
  if (IsAtmFont(font)) return FontGroup::TypeManager;
  return font_type & (RASTER_FONTTYPE | DEVICE_FONTTYPE) ? FontGroup::RasterOrDevice : FontGroup::Vector;
}

void FontCatalog::AddFontCatalogEntry(FontCatalogEntry entry) {
  const FontRecord& font = entry.description.font;
  if (font.style.Has(FontStyle::Vertical) || font.Face().starts_with(kVerticalFacePrefix)) return;
  // The binary search relies on entries_ being sorted already. A vector face added to two TrueType
  // faces and a raster one lands at index 2, and equal groups keep their order of arrival.
  const auto end_of_group = std::ranges::upper_bound(entries_, font.group, {}, GroupOf);
  entries_.insert(end_of_group, std::move(entry));
}

const FontCatalogEntry* FontCatalog::GetFontCatalogEntry(size_t index) const {
  // Empty is tested first because size() - 1 would wrap round. With three entries, index 7 gives
  // entry 2.
  return entries_.empty() ? nullptr : &entries_[std::min(index, entries_.size() - 1)];
}

FontGroup FontCatalog::FindGroup(std::string_view face) const {
  const auto found = std::ranges::find_if(
      entries_, [face](const FontCatalogEntry& entry) { return entry.description.font.Face() == face; });
  return found == entries_.end() ? FontGroup::None : GroupOf(*found);
}

FontCatalog& InstalledFonts() {
  static FontCatalog catalog;
  return catalog;
}

bool EnumDeviceFonts(HDC dc) {
  return VisitFontFamilies(dc, {}, [](const ENUMLOGFONTA& font, const TEXTMETRICA& metrics, uint32_t font_type) {
    // Nothing is cleared or compared first, so a second run files the same families again.
    InstalledFonts().AddFontCatalogEntry(MakeEntry(font, metrics, font_type));
    return true;
  });
}

// Pointers and spans obtained from the catalogue are invalid after this.
void FreeFontCatalog() { InstalledFonts() = {}; }

bool EnumerateFonts(const CRenderState& state, std::string_view face, const FontFaceVisitor& visit) {
  CDevice* const device = state.device();
  if (!face.empty()) return !device || device->ListFontFaces(face, visit);

  const DeviceRecord record = device ? device->record() : DeviceRecord{};
  const bool display = record.device_class == DeviceClass::Display;
  // A display gets all four groups, a device with vector fonts the first three, and others just
  // TrueType and Type Manager.
  FontGroup last_group = record.caps.Has(DeviceCaps::VectorFonts) ? FontGroup::Vector : FontGroup::TypeManager;
  if (display) last_group = FontGroup::RasterOrDevice;
  for (const FontCatalogEntry& entry : InstalledFonts().entries()) {
    if (GroupOf(entry) <= last_group && !visit(entry.description, entry.metrics, entry.font_type)) return false;
  }
  // The catalogue already holds the screen's own fonts, so only other devices add theirs, after
  // the shared ones.
  return display || !record.caps.Has(DeviceCaps::DeviceFonts) || device->ListFontFaces({}, visit);
}

}  // namespace vrt
