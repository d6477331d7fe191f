/*
 * Fits a run of small glyphs to the width of the base characters that follow it. TlIsGroupedRun
 * has to hold first, because the other functions read the next run without checking that it
 * exists. TlPlaceGroupGlyphs compares the scaled width of the group with that of its base, and
 * from the difference narrows, shifts or spreads the glyphs.
 */
#include "textengine/run_groups.h"

#include <algorithm>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/line_cursor.h"
#include "textengine/measuring.h"

namespace vrt {
namespace {

constexpr double kWholeScale = 10000;

// Any other value spreads the glyphs.
enum class GroupAlignment : int32_t { Centre = 0, Start = 1, End = 2 };

double RangeWidth(const TlParagraph& paragraph, TlTextRange range, int32_t letter_spacing) {
  double width = 0;
  for (int32_t i = range.start; i < range.end; ++i) {
    width += paragraph.text[i].value;
    // Spacing goes between two neighbours that are not spaces, and not after the last character.
    // With widths of 10 and a spacing of 2, "ab c" measures 42.
    const bool between_letters =
        i + 1 < range.end && paragraph.text[i].code != kTlSpace && paragraph.text[i + 1].code != kTlSpace;
    if (between_letters) width += letter_spacing;
  }
  return width;
}

}  // namespace

bool TlIsGroupedRun(TlContext& context, const TlParagraph& paragraph, size_t run) {
  // The last run has no following run to serve as its base.
  if (run + 1 >= paragraph.runs.size()) return false;
  TlHost& host = context.host;
  const TlStyle style = paragraph.runs[run].value, base = paragraph.runs[run + 1].value;
  return style && base && host.HostStyleKind(style) == kTlIdeographicStyleKind &&
         host.HostStyleKind(base) == kTlIdeographicStyleKind && host.TlGroupSwitch(style) &&
         host.TlGroupSize(style) >= 1;
}

TlTextRange TlGroupBase(TlContext& context, const TlParagraph& paragraph, size_t run) {
  const int32_t start = TlRunEnd(paragraph, run);
  const int32_t count = context.host.TlGroupSize(paragraph.runs[run].value);
  // The count is cut at the paragraph's end, not at the end of the next run: from 7, a count of 5
  // in a text of 9 gives [7, 9).
  return {start, start + std::min(count, paragraph.length() - start)};
}

int32_t TlGroupFontSize(TlContext& context, const TlParagraph& paragraph, size_t run) {
  const double base_size = context.host.HostStyleFontSize(paragraph.runs[run + 1].value);
  // Scales count in ten-thousandths of the base's font size: 5000 on a size of 240 gives 120.
  return TlRoundHalfUp(base_size * context.host.TlGroupScale(paragraph.runs[run].value) / kWholeScale);
}

int32_t TlGroupPlacement::Advance(int32_t natural) const { return TlRoundHalfUp(natural * advance_scale + gap); }

TlGroupPlacement TlPlaceGroupGlyphs(TlContext& context, const TlParagraph& paragraph, size_t run,
                                    int32_t letter_spacing) {
  TlHost& host = context.host;
  const TlStyle style = paragraph.runs[run].value;
  const TlTextRange glyphs{paragraph.runs[run].position, TlRunEnd(paragraph, run)};
  const int64_t base_size = host.HostStyleFontSize(paragraph.runs[run + 1].value);
  const double own_size = host.HostStyleFontSize(style);

  TlGroupPlacement group;
  group.size = TlGroupFontSize(context, paragraph, run);
  group.rise = SaturateToInt32(base_size + host.TlGroupOffset(style) + host.TlGroupGap(style));
  const double size_scale = own_size > 0 ? group.size / own_size : 0;
  const double width = RangeWidth(paragraph, glyphs, 0) * size_scale;
  // Letter spacing counts for the base but not for the group. Negative spacing could push the sum
  // below zero, hence the lower limit.
  const double base_width = std::max(RangeWidth(paragraph, TlGroupBase(context, paragraph, run), letter_spacing), 0.0);
  // A group of width 120 over a base of 90 is narrowed by 0.75, and its advances then add up to
  // about 90.
  const double narrowing = width > base_width ? base_width / width : 1;
  group.advance_scale = size_scale * narrowing;
  group.width_factor = TlRoundHalfUp(host.TlGroupScale(style) / kWholeScale * host.TlGroupSizeBase(style) * narrowing);

  const double slack = base_width - width;
  double lead = slack / 2;
  switch (static_cast<GroupAlignment>(host.TlGroupAlignment(style))) {
    case GroupAlignment::Centre: break;
    case GroupAlignment::Start: lead = 0; break;
    case GroupAlignment::End: lead = slack; break;
    default:
      if (slack <= 0) break;
      // Half a gap goes before the first glyph: a slack of 60 over 3 glyphs gives gaps of 20 and a
      // lead of 10. Without slack the centred lead stays.
      group.gap = TruncateToInt32(slack / (glyphs.end - glyphs.start));
      lead = group.gap / 2;
  }
  group.box_start = TruncateToInt32(lead);
  group.box_width = TlRoundHalfUp(width);
  // The box keeps the width before narrowing and can begin left of the base, at -15 for 120
  // centred over 90. The narrowed glyphs fill the base, so they start at 0.
  group.start = slack > 0 ? group.box_start : 0;
  return group;
}

}  // namespace vrt
