#include "text/fonts/glyph_outlines.h"

#include <algorithm>
#include <deque>
#include <string>

#include "base/checked.h"
#include "render/dc/dc_state.h"
#include "render/dc/screen.h"
#include "text/fonts/charsets.h"
#include "text/fonts/log_font.h"
#include "text/fonts/type_manager.h"

namespace vrt {
namespace {

constexpr int32_t kFetchedEm = 1000;
constexpr size_t kCachedGlyphs = 52;

// All that a fetched glyph depends on.
struct GlyphKey {
  uint32_t character;
  OutlineFormat format;
  int32_t weight;
  uint8_t charset;
  bool italic;
  std::string face;
  GlyphRotation rotation;  // Does not change the contours, yet they are kept apart.

  bool operator==(const GlyphKey&) const = default;
};

// Upright, in a font of kFetchedEm units.
struct FetchedGlyph {
  GlyphOutlines outlines;
  int32_t average_width = 0;
};

struct GlyphOutlineEntry {
  GlyphKey key;
  FetchedGlyph glyph;
};

// The oldest entry comes first, and leaves first however often it is used.
std::deque<GlyphOutlineEntry>& GlyphOutlineCache() {
  static std::deque<GlyphOutlineEntry> cache;
  return cache;
}

// Always upright, vertical or not: GDI would turn the contours by the font's orientation, which is no part of the key,
// and the escapement is applied after the cache.
LOGFONTA FontToFetchFrom(const CRenderState& state) {
  LOGFONTA font = LogFontFromFontRecord(state.realised_font.font);
  if (GetSystemMetrics(SM_DBCSENABLED)) {
    const bool vertical = state.font.style.Has(FontStyle::Vertical);
    SetLogFontFace(font, ApplyVerticalFaceRule(LogFontFace(font), state.font.charset, vertical));
  }
  font.lfEscapement = font.lfOrientation = font.lfWidth = 0;
  font.lfHeight = -kFetchedEm;
  return font;
}

IntSize MeasureCharacter(HDC dc, uint32_t character, uint8_t charset) {
  const char bytes[] = {static_cast<char>(character >> 8), static_cast<char>(character)};
  const bool both = IsDbcsCharset(charset) && IsDBCSLeadByte(static_cast<BYTE>(bytes[0]));
  SIZE size{};
  GetTextExtentPointA(dc, both ? bytes : bytes + 1, both ? 2 : 1, &size);
  return {size.cx, size.cy};
}

// False when there was no outline data; the sizes are good even then. Raster and device faces have no contours.
bool FetchGlyph(const LOGFONTA& font, uint32_t character, OutlineFormat format, FetchedGlyph& glyph) {
  const HDC dc = ScreenCompatibleDC();
  ScreenCompatibleDCState().DCSelectFont(font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  glyph.outlines.advance = MeasureCharacter(dc, character, font.lfCharSet);
  glyph.average_width = metrics.tmAveCharWidth;

  PolylineList& contours = glyph.outlines.contours;
  if (metrics.tmPitchAndFamily & TMPF_TRUETYPE)
    return GetTrueTypeGlyphOutlines(dc, contours, character, metrics, format);
  return !IsAtmLoaded() || GetAtmGlyphOutlines(dc, contours, character, metrics, format);
}

FetchedGlyph FindOrFetchGlyph(const LOGFONTA& font, uint32_t character, OutlineFormat format, GlyphRotation rotation) {
  GlyphKey key{character, format, font.lfWeight, font.lfCharSet, font.lfItalic != 0, std::string(LogFontFace(font)),
               rotation};
  std::deque<GlyphOutlineEntry>& cache = GlyphOutlineCache();
  if (const auto hit = std::ranges::find(cache, key, &GlyphOutlineEntry::key); hit != cache.end()) return hit->glyph;

  FetchedGlyph glyph;
  if (FetchGlyph(font, character, format, glyph)) {
    if (cache.size() == kCachedGlyphs) cache.pop_front();
    cache.push_back({std::move(key), glyph});
  }
  return glyph;
}

struct Ratio {
  int32_t numerator;
  int32_t denominator;  // Above 0.

  int32_t Of(int32_t value) const { return SaturateToInt32(int64_t{value} * numerator / denominator); }
};

}  // namespace

Transform EscapementRotation(AngleTenths escapement) {
  Transform rotation;
  if (escapement != 0) RotateLinearTransform(rotation, AngleTenthsToRadians(escapement));
  return rotation;
}

GlyphOutlines GetGlyphOutlines(const CRenderState& state, uint32_t character, OutlineFormat format,
                               GlyphRotation rotation) {
  if (state.realised_font.font.height == 0) return {};
  auto [glyph, average_width] = FindOrFetchGlyph(FontToFetchFrom(state), character, format, rotation);

  const FontRecord& font = state.font;
  const Ratio down{font.height, kFetchedEm};
  const Ratio across = font.width != 0 && average_width > 0 ? Ratio{font.width, average_width} : down;
  const Transform turn = EscapementRotation(rotation == GlyphRotation::ByEscapement ? font.escapement : 0);
  for (Polyline& contour : glyph.contours) {
    for (IntPoint& point : contour) point = {across.Of(point.x), down.Of(point.y)};
    TransformPoints(turn, contour);
  }
  return {std::move(glyph.contours), {across.Of(glyph.advance.width), down.Of(glyph.advance.height)}};
}

void ClearGlyphOutlineCache() { GlyphOutlineCache().clear(); }

}  // namespace vrt
