/*
 * Places a frame's lines by giving each one a vertical shift. TlApplyVerticalAlignment either
 * applies one shift to the whole frame or hands over to the spreading code. That code collects the
 * gap above each line, lets ShareFreeSpace turn the free space into one stretch factor per kind of
 * gap, and then adds up the growth from the first line down. The text bounds are updated once the
 * shifts are set.
 */
#include "textengine/vertical_alignment.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/measuring.h"

namespace vrt {
namespace {

// Between the lowest baseline and the frame's far edge.
int64_t FreeSpace(const TlTextFrame& frame) {
  int32_t lowest = INT32_MIN;
  for (const TlLine& line : frame.lines) lowest = std::max(lowest, TlLinePosition(line));
  // The subtraction is done in 64 bits because the lowest position may be as small as INT32_MIN.
  // Text that overruns the frame gives a negative result.
  return int64_t{frame.direction.vertical() ? frame.width : frame.height} - lowest;
}

// Centres what lies between the top of the first line's capitals and the last baseline.
int64_t CentringShift(TlHost& host, const TlTextFrame& frame) {
  const TlStyle style = TlLineStartStyle(frame.lines.front());
  if (!style) return 0;
  const int64_t size = host.HostStyleFontSize(style);
  const auto points = static_cast<double>((size + 500) / 1000);
  // The division by two also applies to negative space, so text that is too tall moves up by half
  // its excess.
  return (FreeSpace(frame) - size + TlRoundHalfUp(points * host.GetFontEmMetrics(style).reduced_ascent)) / 2;
}

void TlShiftLinesVertically(TlTextFrame& frame, int64_t shift) {
  for (TlLine& line : frame.lines) TlSetVerticalShift(line, SaturateToInt32(shift));
}

// The gaps of one kind, which all stretch by the same factor.
struct GapTable {
  void Add(int32_t size, int32_t limit) {
    total += size;
    if (size == 0) return;
    // A limit of 24 on a gap of 10 gives 2.4, rounded to 2. Empty gaps must return before this
    // division.
    const double ratio = std::round(static_cast<double>(limit) / size);
    least_ratio = std::min(least_ratio.value_or(ratio), ratio);
  }
  bool usable() const { return total >= 0 && least_ratio.value_or(0) >= 0; }
  // What the gaps can take up before the first of them reaches its limit.
  double capacity() const { return (least_ratio.value_or(1) - 1) * total; }
  void StretchBy(double amount) { factor = total == 0 ? 1 : amount / total + 1; }

  double total = 0;
  std::optional<double> least_ratio;
  double factor = 1;
};

// Gaps between paragraphs stretch first, then those between lines; past their limits both stretch alike.
void ShareFreeSpace(double space, GapTable& lines, GapTable& paragraphs) {
  if (paragraphs.capacity() >= space && paragraphs.total >= 1) return paragraphs.StretchBy(space);
  paragraphs.StretchBy(paragraphs.capacity());
  space -= paragraphs.capacity();
  if (lines.capacity() >= space) return lines.StretchBy(space);
  space -= lines.capacity();
  // Take paragraph gaps of 20 and line gaps of 60, both with ratio 2, and a space of 200. The
  // capacities use up 20 and 60, which leaves 120; `whole` is 160, so the shares are 30 and 90 and
  // both factors become 3.5.
  const double whole = paragraphs.capacity() + paragraphs.total + lines.capacity() + lines.total;
  for (GapTable* table : {&paragraphs, &lines}) {
    const double share = whole == 0 ? 0 : std::round(space * (table->capacity() + table->total) / whole);
    table->StretchBy(share + table->capacity());
  }
}

void TlSpreadLinesVertically(TlHost& host, TlTextFrame& frame) {
  struct Gap {
    // A reference, because the factor is only known after all gaps have been collected.
    const GapTable& table;
    int32_t size;
  };
  GapTable lines, paragraphs;
  std::vector<Gap> gaps;  // above each line
  for (const TlLine& line : frame.lines) {
    const TlStyle style = TlLineStartStyle(line);
    if (!line.previous || !style) {
      gaps.push_back({lines, 0});
    } else if (line.paragraph == line.previous->paragraph) {
      gaps.push_back({lines, host.HostStyleLineHeight(host.TlGapStyleHook(style))});
      lines.Add(gaps.back().size, host.TlLineGapLimit(style));
    } else {
      gaps.push_back({paragraphs, host.HostStyleParagraphGap(style)});
      paragraphs.Add(gaps.back().size, host.TlParagraphGapLimit(style));
    }
  }

  const int64_t space = FreeSpace(frame) - host.TlBottomHook(frame);
  if (space >= 1 && lines.usable() && paragraphs.usable())
    ShareFreeSpace(static_cast<double>(space), lines, paragraphs);
  int64_t shift = 0;
  TlLine* line = frame.first_line();
  for (const Gap& gap : gaps) {
    // The shift accumulates, as each line also moves by the growth of the gaps above it. With a
    // factor of 1.5, gaps of 0, 11 and 20 give shifts of 0, 5 and 15. If nothing was shared, the
    // factor is still 1 and the shifts become 0.
    shift += TruncateToInt32((gap.table.factor - 1) * gap.size);
    TlSetVerticalShift(*line, SaturateToInt32(shift));
    line = line->next;
  }
}

}  // namespace

void TlApplyVerticalAlignment(TlContext& context, TlTextFrame& frame) {
  using enum TlVerticalAlignment;
  // Counting an empty frame as Top also keeps CentringShift from asking for a first line that does
  // not exist.
  const TlVerticalAlignment alignment =
      TlIsShaped(frame.size_mode) || frame.lines.empty() ? Top : frame.vertical_alignment;
  if (alignment == Centre) {
    TlShiftLinesVertically(frame, CentringShift(context.host, frame));
  } else if (alignment == Bottom) {
    TlShiftLinesVertically(frame, FreeSpace(frame) - context.host.TlBottomHook(frame));
  } else if (alignment == Spread || (alignment == SpreadUnlessLast && frame.next)) {
    TlSpreadLinesVertically(context.host, frame);
  } else {
    TlShiftLinesVertically(frame, 0);
  }
  TlUpdateTextBounds(frame);
  frame.flags.Clear(TlObjectFlag::NeedsAlignment);
}

}  // namespace vrt
