// What the text host tells the engine about a style: its format and its measures.
#include <algorithm>

#include "base/checked.h"
#include "geometry/rounding.h"
#include "text/block/measuring.h"
#include "text/block/text_host.h"
#include "text/fonts/charsets.h"
#include "textengine/char_classes.h"

namespace vrt {
namespace {

const ParagraphRecord& ParagraphOf(TlStyle style) { return AsCharStyle(style)->paragraph; }

// A stored width of 0 stands for the width of the font's own space.
int32_t HostSpaceWidth(const CCharStyle& style) {
  return style.position.space_width != 0 ? style.position.space_width : GetCharAdvance(kTlSpace, style.font).width;
}

TlTabStop ToEngineTab(const TabStop& stop) {
  return {.position = stop.position, .kind = TlTabKind{stop.kind}, .leader = static_cast<TlCode>(stop.leader)};
}

// How far an initial sinks, so that it stands on the baseline of the last line that its capitals reach.
int32_t InitialDrop(const FontRecord& font, int64_t line_height) {
  // Also keeps the division below from dividing by zero.
  if (line_height <= 0) return 0;
  const FontMetrics metrics = GetFontRecordMetrics(font);
  const int64_t cell = int64_t{metrics.ascent} - metrics.internal_leading;
  // Rounds the capital height up to whole lines and takes one line off. With a cell of 700 and
  // lines of 300 that is 900 - 300 = 600; a cell of exactly 300 fits the first line and gives 0.
  return SaturateToInt32((cell + line_height - 1) / line_height * line_height - line_height);
}

}  // namespace

// The minimum, normal and maximum space widths are the same number, so the format gives the engine
// no range to stretch or shrink spaces in. The font pointer leads into the style itself and is
// good only as long as the style is.
TlStyleFormat TextHost::HostApplyStyle(TlStyle value) {
  const CCharStyle& style = *AsCharStyle(value);
  const int32_t space_width = HostSpaceWidth(style);
  return {.font_data = &style.font,
          .font_size = style.font.height,
          .line_height = HostStyleLineHeight(value),
          .alignment = MapAlignmentToEngine(style.paragraph.alignment),
          .left_indent = style.paragraph.left_indent,
          .right_indent = style.paragraph.right_indent,
          .first_line_indent = style.paragraph.first_line_indent,
          .first_line_count = static_cast<int16_t>(style.paragraph.first_line_count),
          .min_space_width = space_width,
          .space_width = space_width,
          .max_space_width = space_width,
          .rise = style.position.baseline_shift,
          .rise_kind = ClampRiseKind(style.position.rise_kind)};
}

TlFontData TextHost::HostStyleFontData(TlStyle style) { return &AsCharStyle(style)->font; }

int32_t TextHost::HostStyleFontSize(TlStyle style) { return AsCharStyle(style)->font.height; }

// Any spacing other than 0 wins, even a negative one; otherwise the font's ascent and descent are
// added in 64 bits and saturated.
int32_t TextHost::HostStyleLineHeight(TlStyle style) {
  if (const int32_t spacing = ParagraphOf(style).line_spacing) return spacing;
  const FontMetrics metrics = GetFontRecordMetrics(AsCharStyle(style)->font);
  return SaturateToInt32(int64_t{metrics.ascent} + metrics.descent);
}

int32_t TextHost::HostStyleSpaceBefore(TlStyle style) {
  const int32_t space = ParagraphOf(style).space_before;
  return space != 0 ? space : HostStyleLineHeight(style);
}

int32_t TextHost::HostStyleSpaceAfter(TlStyle style) { return ParagraphOf(style).space_after; }

// The answer is never 0: a space after of 20 and a space before of -20 give 1. A negative sum is
// passed on as it is.
int32_t TextHost::HostStyleParagraphGap(TlStyle style) {
  const int32_t gap = SaturateToInt32(int64_t{ParagraphOf(style).space_after} + ParagraphOf(style).space_before);
  return gap != 0 ? gap : 1;
}

TlTabStop TextHost::HostStyleFirstTab(TlStyle style) {
  const std::vector<TabStop>& stops = ParagraphOf(style).tab_stops;
  return stops.empty() ? TlTabStop{} : ToEngineTab(stops.front());
}

TlTabStop TextHost::HostStyleNextTab(TlStyle style, int32_t position) {
  const std::vector<TabStop>& stops = ParagraphOf(style).tab_stops;
  if (stops.empty()) return {};
  const auto is_beyond = [position](const TabStop& stop) { return stop.position > position; };
  // The search stops one short of the end, so the last stop is the answer when no earlier one lies
  // beyond. With stops at 100, 200 and 300, position 150 gives 200, and position 350 still gives
  // 300. The result may therefore lie at or before `position`.
  return ToEngineTab(*std::find_if(stops.begin(), stops.end() - 1, is_beyond));
}

bool TextHost::IsStyleDbcs(TlStyle style) {
  return style && IsDbcsCharset(GetFontRecordMetrics(AsCharStyle(style)->font).charset);
}

// Windows answers this for the system's ANSI code page; the style's charset plays no part.
bool TextHost::IsDbcsLeadByte(uint8_t byte) { return IsDBCSLeadByte(byte) != FALSE; }

int32_t TextHost::GetStyleCharWidth(TlStyle value, TlCode code) {
  CCharStyle& style = *AsCharStyle(value);
  // Neither of these takes room in the line: the hidden mark, and the character that stands for a
  // floating symbol.
  if (code == kTlHiddenMark || (code == kTlFloatingObject && style.embedded.Has(EmbeddedObject::Floating))) return 0;
  if (code == kTlInlineObject && style.embedded.Has(EmbeddedObject::Inline)) return style.InlineObjectWidth();

  const CharPositionFlags script = style.position.flags;
  const bool small_capitals = script.Has(CharPositionFlag::SmallCapitals);
  // Full size applies without a script flag, and under small capitals to double-byte characters
  // and to letters that are capitals already.
  if (script.empty() || (small_capitals && (code >= kTlFirstDoubleByte || TlIsUpperChar(code)))) {
    return GetCharAdvance(code, style.font).width;
  }
  FontRecord font = style.font;
  font.height = GetScriptScale(font.height, script).size;
  // Under small capitals a lower-case letter is measured as its capital in the reduced font, so
  // 'a' gets the width of a small 'A'. Double-byte codes have returned above in that case, so the
  // cast meets single-byte codes only.
  return GetCharAdvance(small_capitals ? UpperCaseSmallCapsChar(static_cast<uint8_t>(code)) : code, font).width;
}

int32_t TextHost::GetRiseKindOffset(TlStyle style, int16_t rise_kind) {
  return vrt::GetRiseKindOffset(AsCharStyle(style)->font.height, rise_kind);
}

TlEmMetrics TextHost::GetFontEmMetrics(TlStyle style) {
  // The em box is the same for every font.
  constexpr int32_t kAbove = 963, kBelow = -378, kLength = 3000;
  const FontMetrics metrics = GetFontRecordMetrics(AsCharStyle(style)->font);
  if (metrics.height == 0) return {};
  const int32_t ascent = ToEmUnits(metrics.ascent, metrics);
  // Multiplied before the division, in 64 bits, so that little precision is lost: 700 becomes 500.
  const auto reduced_ascent = static_cast<int32_t>(int64_t{ascent} * 5 / 7);
  // Negated because distances below the baseline are negative here, like `kBelow`.
  const int32_t descent = ToEmUnits(-int64_t{metrics.descent}, metrics);
  // Vertical text has the same three box values in other places of the result, so the order of the
  // initialisers matters.
  if (IsVertical()) return {ascent, reduced_ascent, descent, kBelow, 0, kAbove, kLength};
  return {ascent, reduced_ascent, descent, 0, kAbove, kLength, kBelow};
}

// Measures an initial letter in the font of the character-position record. Without such a font, or
// with no character left after a hidden mark, there is no box.
std::optional<TlInlineGlyph> TextHost::HostInlineGlyphBox(TlStyle style, int32_t x, int32_t y,
                                                          std::span<const TlTextElement> text) {
  const std::optional<FontRecord>& font = AsCharStyle(style)->position.font;
  if (!text.empty() && text.front().code == kTlHiddenMark) text = text.subspan(1);
  if (!font || text.empty()) return std::nullopt;

  const int32_t advance = GetCharAdvance(text.front().code, *font).width;
  // The drop is counted in lines of the surrounding text, while the height of the capitals comes
  // from the initial's own font.
  const int32_t drop = InitialDrop(*font, HostStyleLineHeight(style));
  const GlyphBoxEm em = GetGlyphBoxEm(*font, text.front().code, IsVertical());
  const double scale = RoundToInt32(font->height / 1000.0);
  const int64_t baseline = int64_t{y} + drop;
  // Em coordinates grow upwards and drawing coordinates downwards, hence the subtraction. Taking
  // the larger and the smaller of the two works whichever of y0 and y1 is on top.
  const int64_t top = baseline - RoundToInt32(scale * std::max(em.y0, em.y1));
  const int64_t bottom = baseline - RoundToInt32(scale * std::min(em.y0, em.y1));
  return TlInlineGlyph{.box = TlRectFromEdges(x, top, int64_t{x} + advance, bottom),
                       .font_data = &*font,
                       .size = font->height,
                       .x_advance = advance,
                       .y_offset = drop};
}

}  // namespace vrt
