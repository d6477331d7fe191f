/*
 * Measures the metrics of fonts and the extents of single characters, and remembers both in a
 * short list of recently used fonts. A lookup finds or makes the entry for a render state and
 * font; what the entry still lacks is then measured with that font set for the moment. Callers
 * without a state get the shared one, or one on the desktop window that lasts for a single
 * measurement. The conversions to thousandths of the cell height build on these results.
 */
#include "text/block/measuring.h"

#include <algorithm>
#include <list>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "base/checked.h"
#include "base/handler_registry.h"
#include "render/gdi/window_drawing_context.h"
#include "render/state/render_scopes.h"
#include "text/block/text_host.h"
#include "text/fonts/font_realisation.h"

namespace vrt {
namespace {

constexpr size_t kMaxCachedFonts = 10;
constexpr TlCode kUncachedCode = 0xFFFF;

struct FontMetricsEntry {
  const CRenderState* state;  // null for the desktop window, whose every context measures alike
  FontRecord font;
  std::optional<FontMetrics> metrics{};
  std::unordered_map<TlCode, IntSize> extents{};
};

// The font used last comes first.
std::list<FontMetricsEntry>& FontMetricsCache() {
  static std::list<FontMetricsEntry> cache;
  return cache;
}

// Fonts that differ only in other style bits share an entry, since the lookup compares just these
// fields, the face name and the state.
auto MeasuredFields(const FontRecord& font) {
  const auto style =
      font.style & (FontStyle::Italic | FontStyle::Underline | FontStyle::StrikeOut | FontStyle::Vertical);
  return std::tuple(font.height, font.width, font.weight, font.escapement, font.charset, font.group, style);
}

FontMetricsEntry& FindFontMetricsEntry(const CRenderState* state, const FontRecord& font) {
  std::list<FontMetricsEntry>& cache = FontMetricsCache();
  const auto match = std::ranges::find_if(cache, [&](const FontMetricsEntry& entry) {
    return entry.state == state && MeasuredFields(entry.font) == MeasuredFields(font) &&
           entry.font.Face() == font.Face();
  });
  if (match != cache.end()) {
    // Splicing moves the node without copying it. The reference returned below holds until the
    // entry drops off the end of the list or the cache is freed.
    cache.splice(cache.begin(), cache, match);
  } else {
    if (cache.size() == kMaxCachedFonts) cache.pop_back();
    cache.push_front({state, font});
  }
  return cache.front();
}

// Calls `measure` with a render state that has `font` and maps nothing.
template <class Measure>
auto MeasureIn(CRenderState* given, const FontRecord& font, Measure measure) {
  // Declared before the scopes and so destroyed after them: they put back the flags and the font
  // of a state that still exists.
  std::optional<MeasuringContext> context;
  CRenderState& state = given ? *given : context.emplace().state();
  const ScopedOutputFlags unmapped(state, RenderOutput::DeviceCoordinates);
  const ScopedValue current_font(state.font, font);
  return measure(state);
}

}  // namespace

MeasuringContext::MeasuringContext() : state_(GetSharedRenderState()) {
  if (state_) return;
  temporary_ = std::make_unique<CWindowDrawingContext>(GetDesktopWindow());
  state_ = &temporary_->state();
}

MeasuringContext::~MeasuringContext() = default;

MeasuringContextScope::MeasuringContextScope(TextHost& host) : host_(host) {
  if (!host.render_state) host.render_state = &context_.emplace().state();
}

MeasuringContextScope::~MeasuringContextScope() {
  // context_ is set only if the constructor lent a state, so one that the host already had stays
  // in place.
  if (context_) host_.render_state = nullptr;
}

FontMetrics GetFontRecordMetrics(const FontRecord& font, CRenderState* state) {
  if (!state) state = GetSharedRenderState();
  FontMetricsEntry& entry = FindFontMetricsEntry(state, font);
  if (!entry.metrics) {
    entry.metrics = MeasureIn(state, entry.font, [](CRenderState& measuring) {
      FontMetrics metrics;
      GetFontMetrics(measuring, metrics);
      return metrics;
    });
  }
  return *entry.metrics;
}

IntSize GetCharAdvance(TlCode code, const FontRecord& font, CRenderState* state) {
  if (!state) state = GetSharedRenderState();
  FontMetricsEntry& entry = FindFontMetricsEntry(state, font);
  if (const auto known = entry.extents.find(code); known != entry.extents.end()) return known->second;

  // The lead byte goes first: the double-byte code 0xA082 becomes the bytes 82 A0.
  const char bytes[] = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
  const std::string_view text(bytes, code < kTlFirstDoubleByte ? 1 : 2);
  const IntSize extent =
      MeasureIn(state, entry.font, [text](CRenderState& measuring) { return GetTextExtent(measuring, text); });
  if (code != kUncachedCode) entry.extents.emplace(code, extent);
  return extent;
}

void FreeFontMetricsCache() { FontMetricsCache().clear(); }

int32_t ToEmUnits(int64_t length, const FontMetrics& metrics) {
  // A length of 12 in a cell 16 high gives 12 * 1000 / 16 = 750.
  return metrics.height == 0 ? 0 : SaturateToInt32(length * 1000 / metrics.height);
}

GlyphBoxEm GetGlyphBoxEm(const FontRecord& font, TlCode code, bool vertical) {
  const FontMetrics metrics = GetFontRecordMetrics(font);
  if (metrics.height == 0) return {};
  const int64_t width = GetCharAdvance(code, font).width;
  const auto em = [&metrics](int64_t length) { return ToEmUnits(length, metrics); };
  // A vertical glyph is centred on x = 0. Otherwise the box starts at the origin on the baseline:
  // height 20, ascent 16, descent 4 and width 10 give 0, 800, 500, -200.
  if (vertical) return {em(-(width / 2)), em(metrics.internal_leading), em(width / 2), 1000};
  return {0, em(metrics.ascent), em(width), em(-int64_t{metrics.descent})};
}

}  // namespace vrt
