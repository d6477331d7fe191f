/*
 * Settles which face stands in for another, partly by trial and partly by search. A trial selects
 * a font into a window's DC and reads back the face and metrics that GDI gave it; a search walks
 * the font families and takes the first that meets a condition. RealizeLogFont joins the two: it
 * searches for a face if none is named, tries the font, and searches again if the trial fails. The
 * default face is one static object that the getter and the setter share.
 */
#include "text/fonts/font_substitution.h"

#include <optional>
#include <vector>

#include "platform/handles.h"
#include "text/fonts/charsets.h"
#include "text/fonts/font_catalog.h"
#include "text/fonts/log_font.h"

namespace vrt {
namespace {

DefaultFontFace& DefaultFace() {
  // GetDefaultFontFace hands out a reference to this object, so a later change shows through
  // references taken earlier.
  static DefaultFontFace face;
  return face;
}

// What GDI makes of a font.
struct Realisation {
  std::string face;
  TEXTMETRICA metrics{};
};

std::optional<Realisation> RealizeOnWindow(HWND window, const LOGFONTA& description) {
  // The order of these objects matters: they are destroyed in reverse, so the selection ends
  // before the DC goes and the font is deleted last. GDI does not delete a font that is still
  // selected.
  const UniqueFont font(CreateFontIndirectA(&description));
  const ScopedWindowDC dc(window);
  if (!font || !dc.get()) return std::nullopt;
  const ScopedSelection selection(dc.get(), font.get());
  Realisation result{GetSelectedFace(dc.get())};
  GetTextMetricsA(dc.get(), &result.metrics);
  return result;
}

// The first face that `accepts` takes, or an empty one.
template <class Accepts>
std::string FindFace(HWND window, Accepts accepts) {
  const ScopedWindowDC dc(window);
  std::string face;
  VisitFontFamilies(dc.get(), {}, [&](const ENUMLOGFONTA& font, const TEXTMETRICA&, uint32_t font_type) {
    if (accepts(font.elfLogFont, font_type)) face = LogFontFace(font.elfLogFont);
    // True asks for the next family; the first accepted face turns it false.
    return face.empty();
  });
  return face;
}

struct SubstituteCriteria {
  bool true_type_only;
  uint8_t charset;
  uint8_t pitch_and_family;

  bool operator()(const LOGFONTA& font, uint32_t font_type) const {
    constexpr uint8_t kPitch = 0x0F;
    constexpr uint8_t kFamily = 0xF0;
    const auto matches = [&](uint8_t nibble) {
      // Pitch and family are compared apart, and a wanted nibble of 0 matches anything. A wanted
      // 0x22 takes 0x22 but neither 0x21 nor 0x12, while 0x20 takes both 0x21 and 0x22.
      const int wanted = pitch_and_family & nibble;
      return wanted == 0 || wanted == (font.lfPitchAndFamily & nibble);
    };
    return (!true_type_only || font_type == TRUETYPE_FONTTYPE) && font.lfCharSet == charset && matches(kPitch) &&
           matches(kFamily);
  }
};

// The family name of the selected outline font; empty for another kind of font.
std::string GetSelectedFamily(HDC dc) {
  // Without a buffer the call answers the size needed, which is 0 for a font that has no outline
  // metrics.
  const UINT size = GetOutlineTextMetricsA(dc, 0, nullptr);
  if (size < sizeof(OUTLINETEXTMETRICA)) return {};
  std::vector<char> block(size);
  auto* const metrics = reinterpret_cast<OUTLINETEXTMETRICA*>(block.data());
  if (GetOutlineTextMetricsA(dc, size, metrics) == 0) return {};
  // GDI gives the name as an offset from the start of the block.
  const auto offset = reinterpret_cast<uintptr_t>(metrics->otmpFamilyName);
  // The name has to start behind the fixed structure and inside the block; otherwise the offset is
  // not followed.
  if (offset < sizeof(OUTLINETEXTMETRICA) || offset >= size) return {};
  const std::string_view rest(block.data() + offset, size - offset);
  return std::string(rest.substr(0, rest.find('\0')));
}

}  // namespace

const DefaultFontFace& GetDefaultFontFace() { return DefaultFace(); }

void SetDefaultFontFace(std::string_view face) {
  if (face.empty()) {
    DefaultFace().face = DefaultFontFace().face;
    return;
  }
  LOGFONTA font{};
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  SetLogFontFace(font, face);
  const std::optional<Realisation> realised = RealizeOnWindow(nullptr, font);
  // The name is kept as requested, even if GDI realised another face; the character set is that of
  // the realised font. A failed trial restores both built-in values.
  DefaultFace() = realised ? DefaultFontFace{std::string(face), realised->metrics.tmCharSet} : DefaultFontFace{};
}

bool IsFontFaceAvailable(const LOGFONTA& font) {
  const std::optional<Realisation> realised = RealizeOnWindow(nullptr, font);
  // GDI realises a missing face with some other one, so success alone proves nothing and the names
  // are compared.
  return realised && realised->face == LogFontFace(font);
}

std::string GetSelectedInstalledFace(HDC dc) {
  std::string face = GetSelectedFace(dc);
  // The catalogue leaves out the forms for vertical writing.
  if (face.empty() || face.starts_with(kVerticalFacePrefix) || InstalledFonts().FindGroup(face) != FontGroup::None) {
    return face;
  }
  std::string family = GetSelectedFamily(dc);
  return !family.empty() && InstalledFonts().FindGroup(family) != FontGroup::None ? family : face;
}

std::string FindSubstituteFace(uint8_t pitch_and_family, uint8_t charset) {
  if (charset == ANSI_CHARSET) charset = GetSystemFontCharset();
  // From strict to loose: pitch and family are given up first, then TrueType, but the character
  // set never.
  const SubstituteCriteria passes[] = {{true, charset, pitch_and_family}, {true, charset, 0}, {false, charset, 0}};
  for (const SubstituteCriteria& criteria : passes) {
    if (std::string face = FindFace(nullptr, criteria); !face.empty()) return face;
  }
  return {};
}

bool RealizeLogFont(HWND window, LOGFONTA& font) {
  if (font.lfPitchAndFamily != 0 && LogFontFace(font).empty()) {
    // If no substitute is found the face stays empty, and the choice is left to GDI.
    SetLogFontFace(font, FindSubstituteFace(font.lfPitchAndFamily, font.lfCharSet));
  }
  const std::optional<Realisation> realised = RealizeOnWindow(window, font);
  if (!realised) return FindFaceForLogFont(window, font);

  const TEXTMETRICA& metrics = realised->metrics;
  SetLogFontFace(font, realised->face);
  // A positive lfHeight means the cell height, as tmHeight does, so a request by character height,
  // which is negative, comes back as a positive cell height. Escapement and orientation keep their
  // requested values.
  font.lfHeight = metrics.tmHeight;
  font.lfWidth = metrics.tmAveCharWidth;
  font.lfWeight = metrics.tmWeight;
  font.lfItalic = metrics.tmItalic;
  font.lfUnderline = metrics.tmUnderlined;
  font.lfStrikeOut = metrics.tmStruckOut;
  font.lfPitchAndFamily = metrics.tmPitchAndFamily;
  font.lfCharSet = metrics.tmCharSet;
  return true;
}

bool FindFaceForLogFont(HWND window, LOGFONTA& font) {
  const std::string face = FindFace(window, [&font](const LOGFONTA& candidate, uint32_t font_type) {
    // Here 0 is no wildcard, unlike in SubstituteCriteria: the whole pitch and family byte has to
    // be equal.
    return font_type == TRUETYPE_FONTTYPE && candidate.lfCharSet == font.lfCharSet &&
           candidate.lfPitchAndFamily == font.lfPitchAndFamily;
  });
  if (!face.empty()) SetLogFontFace(font, face);
  return !face.empty();
}

}  // namespace vrt
