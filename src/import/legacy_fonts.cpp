/*
 * Turns a legacy element's font request into a font record, and measures the line that GDI makes
 * of such a record. The request fills the record first and the importer's font table then refines
 * it, so that an early return still hands back the requested height and style. Sizes are converted
 * apart from this, with the units of the file, which have to be known by then.
 */
#include "import/legacy_fonts.h"

#include <algorithm>
#include <cstdlib>

#include "base/checked.h"
#include "import/legacy_importer.h"
#include "render/state/drawing.h"
#include "text/fonts/font_settings.h"
#include "text/fonts/log_font.h"

namespace vrt {
namespace {

// Starts the names of the older product's own outline faces, whose sizes need correcting.
constexpr char kOwnFaceMark = '\xB7';

}  // namespace

MappedFont MapImportFont(const CLegacyImporter& importer, const FontRequest& request) {
  const bool bold = request.style.Has(ElementFlag::Bold);
  const bool italic = request.style.Has(ElementFlag::Italic);
  MappedFont font;
  font.record.height = request.height;
  font.record.weight = bold ? FW_BOLD : FW_NORMAL;
  font.record.escapement = static_cast<int16_t>(request.escapement);
  font.record.style.Set(FontStyle::Italic, italic);
  font.record.style.Set(FontStyle::Underline, request.style.Has(ElementFlag::Underline));
  font.record.style.Set(FontStyle::StrikeOut, request.style.Has(ElementFlag::StrikeOut));

  const ImportFont* entry = importer.FontAt(request.number);
  if (!entry) return font;
  if (entry->log_font) font.record.charset = entry->log_font->lfCharSet;
  // Weight and italic now come from the realised font, while underline and strike-out stay as
  // requested.
  if (entry->log_font && entry->chosen_by_gdi) {
    font.record.width = request.width;
    font.record.weight = static_cast<int16_t>(std::clamp<LONG>(entry->log_font->lfWeight, 0, INT16_MAX));
    font.record.style.Set(FontStyle::Italic, entry->log_font->lfItalic);
    font.record.style.Set(FontStyle::Unsmoothed, entry->log_font->lfQuality == NONANTIALIASED_QUALITY);
    font.record.pitch_and_family = entry->log_font->lfPitchAndFamily;
  }
  if (entry->face.empty()) return font;
  // The request's own bold and italic select the adjustment, even where the log font has replaced
  // them in the record.
  if (const auto adjust =
          entry->face[0] == kOwnFaceMark ? FindFontAdjustEntry(entry->face, bold, italic) : std::nullopt) {
    font.record.height = TruncateToInt32(request.height * adjust->size_factor);
    font.leading = adjust->leading_factor;
  }
  font.record.SetFace(LookupFontAlias(entry->face).value_or(entry->face));
  return font;
}

int32_t LegacyFontHeight(const CLegacyImporter& importer, int16_t size) {
  // 7200 and 254 carry a factor of 100 that keeps 2.54 an integer. At 480 units per inch, sizes
  // 100 and 101 both give 15 points, as MulDiv rounds to the nearest whole number.
  const int32_t points = MulDiv(std::abs(size), 7200, importer.units.count * (importer.units.metric ? 254 : 100));
  constexpr int32_t kPointsPerInch = 72;
  return SaturateToInt32(int64_t{points} * kDrawingUnitsPerInch / kPointsPerInch);
}

FontLine MeasureFontLine(const FontRecord& font) {
  const LOGFONTA description = LogFontFromFontRecord(font);
  // Declared ahead of the selection, so that the font outlives it: locals are destroyed in reverse
  // order.
  const UniqueFont handle(CreateFontIndirectA(&description));
  const ScopedWindowDC screen;
  const ScopedSelection selected(screen.get(), handle.get());
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen.get(), &metrics);
  return {metrics.tmHeight, metrics.tmHeight + metrics.tmInternalLeading + metrics.tmExternalLeading};
}

}  // namespace vrt
