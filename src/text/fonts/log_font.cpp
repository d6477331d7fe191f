/*
 * Translates between GDI's font structures and the engine's records, and enumerates installed
 * fonts through a visitor. The '@' of a vertical face and the Vertical style state the same fact
 * in two forms: the way to GDI puts the prefix on, and the way back reads it into the style before
 * it takes it off. The conversions keep no state. An enumeration has its state on the caller's
 * stack, and GDI carries the pointer to it into the callback.
 */
#include "text/fonts/log_font.h"

#include <algorithm>
#include <new>

#include "text/fonts/charsets.h"
#include "text/fonts/type_manager.h"

namespace vrt {
namespace {

// Cuts a fixed-size field at its first NUL. Without one, find answers npos and substr keeps the
// whole array, so nothing behind it is read. The view points into the field and must not outlive
// it.
template <class Char, size_t Size>
std::string_view FieldText(const Char (&field)[Size]) {
  const std::string_view whole(reinterpret_cast<const char*>(field), Size);
  return whole.substr(0, whole.find('\0'));
}

// Starts with `goes_on` true, so an enumeration that finds no font answers true.
struct Enumeration {
  const GdiFontVisitor& visit;
  bool goes_on = true;
};

int CALLBACK VisitFontProc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD font_type, LPARAM context) {
  Enumeration& enumeration = *reinterpret_cast<Enumeration*>(context);
  try {
    // For EnumFontFamiliesA the LOGFONTA is the first member of an ENUMLOGFONTA, which is what
    // makes the cast valid.
    enumeration.goes_on = enumeration.visit(*reinterpret_cast<const ENUMLOGFONTA*>(font), *metrics, font_type);
  } catch (const std::bad_alloc&) {
    // The exception has to end here, as it must not unwind through GDI's own frames.
    enumeration.goes_on = false;
  }
  return enumeration.goes_on;
}

}  // namespace

bool IsVerticalFace(std::string_view face, uint8_t charset) {
  return face.starts_with(kVerticalFacePrefix) && IsDbcsCharset(charset);
}

// The charset matters only for adding the prefix. "@Face" becomes "Face" for horizontal text in
// whatever charset, while "Face" becomes "@Face" only if the text is vertical and the charset
// double-byte.
std::string ApplyVerticalFaceRule(std::string_view face, uint8_t charset, bool vertical) {
  const bool prefixed = face.starts_with(kVerticalFacePrefix);
  if (prefixed && !vertical) return std::string(face.substr(1));
  if (!prefixed && vertical && IsDbcsCharset(charset)) return kVerticalFacePrefix + std::string(face);
  return std::string(face);
}

std::string_view LogFontFace(const LOGFONTA& font) { return FieldText(font.lfFaceName); }

void SetLogFontFace(LOGFONTA& font, std::string_view face) {
  char padded[LF_FACESIZE]{};  // `face` may be a view of the font's own.
  face.copy(padded, LF_FACESIZE - 1);
  // Copies the whole buffer, zeros included, so nothing of a longer old name is left behind the
  // new one.
  std::ranges::copy(padded, font.lfFaceName);
}

LOGFONTA LogFontFromFontRecord(const FontRecord& font) {
  LOGFONTA result{};
  result.lfHeight = font.height;
  result.lfWidth = font.width;
  result.lfEscapement = result.lfOrientation = font.escapement;
  result.lfWeight = font.weight;
  result.lfItalic = font.style.Has(FontStyle::Italic);
  result.lfUnderline = font.style.Has(FontStyle::Underline);
  result.lfStrikeOut = font.style.Has(FontStyle::StrikeOut);
  result.lfCharSet = font.charset;
  result.lfPitchAndFamily = font.pitch_and_family;
  // Otherwise the quality stays at the zero of the initialisation, which is DEFAULT_QUALITY.
  if (font.style.Has(FontStyle::Unsmoothed)) result.lfQuality = NONANTIALIASED_QUALITY;
  SetLogFontFace(result, ApplyVerticalFaceRule(font.Face(), font.charset, font.style.Has(FontStyle::Vertical)));
  return result;
}

LOGFONTA LogFontForSelection(const FontRecord& font) {
  LOGFONTA result = LogFontFromFontRecord(font);
  result.lfHeight = -result.lfHeight;
  return result;
}

FontDescription FontDescriptionFromEnumLogFont(const ENUMLOGFONTA& font, uint32_t font_type) {
  FontDescription description;
  FontRecord& record = description.font;
  record = FontRecordFromLogFont(font.elfLogFont);
  // Must come before the next line, which removes the '@' that this test looks for. The prefix
  // goes in other charsets too, but the style is not set there.
  record.style.Set(FontStyle::Vertical, IsVerticalFace(record.Face(), record.charset));
  record.SetFace(ApplyVerticalFaceRule(record.Face(), record.charset, false));
  if (font_type & TRUETYPE_FONTTYPE) {
    description.full_name = FieldText(font.elfFullName);
    description.style_name = FieldText(font.elfStyle);
  }
  return description;
}

FontMetrics FontMetricsFromTextMetric(const TEXTMETRICA& metrics, const LOGFONTA& font) {
  Flags<FontMetricsFlag> flags;
  flags.Set(FontMetricsFlag::Italic, metrics.tmItalic & 1);
  flags.Set(FontMetricsFlag::Underline, metrics.tmUnderlined & 1);
  flags.Set(FontMetricsFlag::StrikeOut, metrics.tmStruckOut & 1);
  // The GDI constant is named the wrong way round: the bit is set for a variable pitch.
  flags.Set(FontMetricsFlag::VariablePitch, metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);
  flags.Set(FontMetricsFlag::Vector, metrics.tmPitchAndFamily & TMPF_VECTOR);
  flags.Set(FontMetricsFlag::TrueType, metrics.tmPitchAndFamily & TMPF_TRUETYPE);
  flags.Set(FontMetricsFlag::Device, metrics.tmPitchAndFamily & TMPF_DEVICE);
  // The Type Manager is asked only about faces that are not TrueType.
  flags.Set(FontMetricsFlag::TypeManager, !flags.Has(FontMetricsFlag::TrueType) && IsAtmFont(font));
  // The high four bits of tmPitchAndFamily are the family, the low four the flags read above: 0x27
  // gives family 2 with variable pitch, vector and TrueType.
  return {
      .height = metrics.tmHeight,
      .ascent = metrics.tmAscent,
      .descent = metrics.tmDescent,
      .internal_leading = metrics.tmInternalLeading,
      .external_leading = metrics.tmExternalLeading,
      .average_width = metrics.tmAveCharWidth,
      .maximum_width = metrics.tmMaxCharWidth,
      .weight = metrics.tmWeight,
      .flags = flags,
      .family = static_cast<uint8_t>(metrics.tmPitchAndFamily >> 4),
      .first_char = metrics.tmFirstChar,
      .last_char = metrics.tmLastChar,
      .default_char = metrics.tmDefaultChar,
      .break_char = metrics.tmBreakChar,
      .charset = metrics.tmCharSet,
      .overhang = metrics.tmOverhang,
      .digitized_aspect_x = metrics.tmDigitizedAspectX,
      .digitized_aspect_y = metrics.tmDigitizedAspectY,
  };
}

std::string GetSelectedFace(HDC dc) {
  char face[LF_FACESIZE]{};
  GetTextFaceA(dc, LF_FACESIZE, face);
  return std::string(FieldText(face));
}

bool VisitFontFamilies(HDC dc, std::string_view family, const GdiFontVisitor& visit) {
  // Copied because a view need not be terminated, and cut to the 31 bytes that a face name can
  // hold.
  const std::string name(family.substr(0, LF_FACESIZE - 1));
  Enumeration enumeration{visit};
  EnumFontFamiliesA(dc, name.empty() ? nullptr : name.c_str(), VisitFontProc, reinterpret_cast<LPARAM>(&enumeration));
  return enumeration.goes_on;
}

}  // namespace vrt
