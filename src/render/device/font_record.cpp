/*
 * Builds font descriptions from separate values, GDI LOGFONTA structures and stock fonts. The
 * conversions all end in InitFontRecord, which narrows the numbers, filters the style bits and
 * stores the face through SetFace.
 */
#include "render/device/font_record.h"

namespace vrt {
namespace {

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::string_view FontRecord::Face() const { return UpToNul({face.data(), face.size()}); }

void FontRecord::SetFace(std::string_view name) {
  // The NUL tail matters: the defaulted equality compares the whole array, so leftovers of a
  // longer name would make equal faces differ.
  decltype(face) padded{};  // `name` may be a view of `face`.
  UpToNul(name).copy(padded.data(), padded.size());
  face = padded;
}

FontRecord InitFontRecord(IntSize size, int32_t weight, int16_t escapement, Flags<FontStyle> style,
                          std::string_view face, uint8_t charset, FontGroup group) {
  FontRecord font;
  font.width = size.width;
  font.height = size.height;
  font.weight = static_cast<int16_t>(weight);
  font.escapement = escapement;
  font.charset = charset;
  font.style = style & (FontStyle::Italic | FontStyle::Underline | FontStyle::StrikeOut | FontStyle::Unsmoothed);
  font.SetFace(face);
  font.group = group;
  return font;
}

FontRecord FontRecordFromLogFont(const LOGFONTA& font) {
  Flags<FontStyle> style;
  // Only the lowest bit counts: 1 and 255 both set the style, 2 does not.
  style.Set(FontStyle::Italic, font.lfItalic & 1);
  style.Set(FontStyle::Underline, font.lfUnderline & 1);
  style.Set(FontStyle::StrikeOut, font.lfStrikeOut & 1);
  style.Set(FontStyle::Unsmoothed, font.lfQuality == NONANTIALIASED_QUALITY);
  return InitFontRecord({font.lfWidth, font.lfHeight}, font.lfWeight, static_cast<int16_t>(font.lfEscapement), style,
                        {font.lfFaceName, LF_FACESIZE}, font.lfCharSet);
}

FontRecord MakeStockFontRecord(int stock_font) {
  // Zeroed, so that a failed GetObjectA yields an empty face and zero sizes.
  LOGFONTA font{};
  GetObjectA(GetStockObject(stock_font), sizeof font, &font);
  return FontRecordFromLogFont(font);
}

const FontRecord& StockSystemFontRecord() {
  // Built on the first call, then shared by later ones.
  static const FontRecord font = MakeStockFontRecord(SYSTEM_FONT);
  return font;
}

}  // namespace vrt
