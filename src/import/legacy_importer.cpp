/*
 * Keeps the state that the steps of an import share: the unit scale, the font table and the
 * records of the layers. Fonts are referred to by their index in the table, so entries are
 * replaced or appended but never moved.
 */
#include "import/legacy_importer.h"

#include <algorithm>
#include <utility>

#include "import/record_reader.h"
#include "render/state/drawing.h"
#include "text/fonts/log_font.h"

namespace vrt {

double LegacyUnits::factor() const {
  constexpr double kCentimetresPerInch = 2.54;
  // 100 units per centimetre count as 254 per inch.
  return kDrawingUnitsPerInch / (metric ? count * kCentimetresPerInch : count);
}

CLegacyImporter::CLegacyImporter() : information_dc(CreateDCA("Display", nullptr, nullptr, nullptr)) {}

// Defined here because the header only declares LegacyRecordReader, which the unique_ptr needs
// complete to delete it.
CLegacyImporter::~CLegacyImporter() = default;

void CLegacyImporter::BindImportTarget(CDrawingDocument& target_document, CDrawingObject& target_drawing) {
  document = &target_document;
  drawing = &target_drawing;
}

const ImportFont* CLegacyImporter::FontAt(int32_t number) const {
  return number >= 0 && std::cmp_less(number, fonts.size()) && fonts[number] ? &*fonts[number] : nullptr;
}

void CLegacyImporter::SetImportFont(size_t number, ImportFont font) {
  // Setting number 5 in a table of two leaves 2 to 4 empty, and FontAt answers null for those.
  if (number >= fonts.size()) fonts.resize(number + 1);
  fonts[number] = std::move(font);
}

int32_t CLegacyImporter::AddChosenFont(const LOGFONTA& font) {
  const auto same = [&](const std::optional<ImportFont>& entry) {
    if (!entry || !entry->chosen_by_gdi) return false;
    // An entry marked as chosen by GDI must hold a log font, as this is not tested. Height and
    // width are not compared, so sizes of one font share an entry.
    const LOGFONTA& known = *entry->log_font;
    return entry->face == LogFontFace(font) && known.lfCharSet == font.lfCharSet && known.lfWeight == font.lfWeight &&
           known.lfItalic == font.lfItalic && known.lfQuality == font.lfQuality &&
           known.lfPitchAndFamily == font.lfPitchAndFamily;
  };
  if (const auto found = std::ranges::find_if(fonts, same); found != fonts.end()) {
    return static_cast<int32_t>(found - fonts.begin());
  }
  SetImportFont(fonts.size(), {std::string(LogFontFace(font)), font, true});
  return static_cast<int32_t>(fonts.size() - 1);
}

LegacyLayerRecord& CLegacyImporter::GetLayerRecord() {
  // The index is not checked here; whoever sets it keeps it within the array.
  std::optional<LegacyLayerRecord>& record = layer_records[layer_index];
  return record ? *record : record.emplace();
}

}  // namespace vrt
