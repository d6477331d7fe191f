// A composed line: a range of one paragraph, shown by one text frame.
#pragma once

#include <cstdint>
#include <limits>
#include <list>
#include <optional>

#include "textengine/object.h"
#include "textengine/rect.h"
#include "textengine/types.h"

namespace vrt {

class TlStyleList;
struct TlLineGeometry;

// Any other value of the four bits that hold it leaves a line at its indent.
enum class TlAlignment : uint8_t { Centre = 0, Left = 1, Right = 2, Justify = 3 };

// Where a line stands, in the frame's coordinates. A vertical line runs down from (x, baseline).
struct TlLineLayout {
  bool operator==(const TlLineLayout&) const = default;

  int32_t x = 0;
  int32_t baseline = 0;
  int32_t vertical_shift = 0;  // from the frame's vertical alignment; no other field includes it
  int32_t used_width = 0;
  TlRect box;
  int32_t top = 0;  // of the ascent; an x for a vertical line, like `bottom`
  int32_t bottom = 0;
  int32_t letter_spacing = 0;  // added by justification
  int32_t number = 0;          // within the paragraph, from 0
  TlTextDirection direction;
  bool ends_paragraph = false;
};

// Its links chain the lines of one frame.
struct TlLine : TlObject<TlLine, TlObjectKind::Line>, TlLineLayout {
  TlTextFrame* frame = nullptr;
  TlParagraph* paragraph = nullptr;
  TlStyle tallest_style = nullptr;
  // Its characters. Between an edit and the next layout they can reach beyond the paragraph's text.
  int32_t first = 0;
  int32_t end = 0;
  int32_t available_width = 0;
  std::optional<TlAlignment> alignment;  // kept only while the frame's size along the line follows the text
  std::list<TlLine>::iterator place;     // in the frame's list
};

// An empty line behind `previous`, or at the top of the frame when that is null.
TlLine& TlNewLine(TlParagraph& paragraph, TlTextFrame& frame, TlLine* previous);
TlLine& TlNewLineBefore(TlParagraph& paragraph, TlTextFrame& frame, TlLine& successor);
// Leaves the line's box in the frame's invalid rectangle. Its paragraph must still exist.
void TlFreeLine(TlContext& context, TlLine& line);

// Makes the line show the characters [first, end) as they were composed; true when that changed its layout.
bool TlSetLineFromGeometry(TlLine& line, int32_t first, int32_t end, int32_t number, bool ends_paragraph,
                           const TlLineGeometry& geometry);
// Applies the kept alignment to a new length of the frame along the line.
void TlRealignLine(TlContext& context, TlLine& line, int32_t width);

// NeedsRedraw also adds the line's box to the frame's redraw rectangle.
void TlFlagLine(TlLine& line, TlObjectFlags flags);
void TlSetVerticalShift(TlLine& line, int32_t shift);
void TlClearVerticalShift(TlLine& line);

// The box as it is shown, with the vertical shift.
TlRect TlLineBox(const TlLineLayout& line);
// Coordinates along a line that stand for its start and its end.
inline constexpr int32_t kTlLineStartX = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kTlLineEndX = std::numeric_limits<int32_t>::max();
// That box between two coordinates along the line, in either order.
TlRect TlLineRangeRect(const TlLine& line, int32_t from, int32_t to);
// Where the line starts and where its baseline lies, in line coordinates and without the vertical shift.
int32_t TlLineStart(const TlLine& line);
int32_t TlLinePosition(const TlLine& line);

// It ends after a hyphen, typed or added.
bool TlLineEndsWithBreak(const TlLine& line);
inline bool TlLineEndsParagraph(const TlLine& line) { return line.ends_paragraph; }
inline TlStyle TlLineTallestStyle(const TlLine& line) { return line.tallest_style; }
inline TlTextDirection TlGetLineDirection(const TlLine& line) { return line.direction; }
// The style in force at the caret before its first character; null only when the paragraph has none.
TlStyle TlLineStartStyle(const TlLine& line);
bool TlLineUsesStyle(const TlLine& line, TlStyle style);
void TlCollectLineStyles(const TlLine& line, TlStyleList& styles);

// The neighbour in the whole chain of frames, or null.
TlLine* TlPrevLineAcross(const TlLine& line);
TlLine* TlNextLineAcross(const TlLine& line);

// From `paragraph` on, the last one before the first that has no lines; null when `paragraph` has none itself.
TlParagraph* TlLastParagraphWithLine(TlParagraph* paragraph);
TlLine* TlLastLineOfStory(TlParagraph* paragraph);

}  // namespace vrt
