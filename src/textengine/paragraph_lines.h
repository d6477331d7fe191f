// The lines of a paragraph, which follow one another from its first line across the frames of a chain.
#pragma once

#include <cstdint>

#include "textengine/types.h"

namespace vrt {

// The line whose range encloses the position, both ends included.
TlLine* TlFindLineOfChar(const TlParagraph& paragraph, int32_t position);

struct TlLinePlace {
  TlLine* line = nullptr;
  int32_t x = kTlNoCoordinate;
  bool at_line_end = false;
};
// The line that shows a caret. With `at_line_end`, a line that ends there after a hyphen comes before the next one.
TlLinePlace TlFindLineAtPosition(TlContext& context, const TlParagraph& paragraph, int32_t position, bool at_line_end);

// Flags for redraw the lines that show any of [start, end].
void TlFlagLinesInRange(const TlParagraph& paragraph, int32_t start, int32_t end);

// Frees the lines after `after` (all for null), sparing those of frames before `limit`. After the last paragraph of a
// story, whatever lines follow go too.
void TlFreeParagraphLines(TlContext& context, TlParagraph& paragraph, TlLine* after = nullptr,
                          const TlTextFrame* limit = nullptr);

bool TlParagraphHasLineInFrame(const TlParagraph& paragraph, const TlTextFrame& frame);
// The first line of the next frame that has lines, when it is this paragraph's.
TlLine* TlFirstLineInLaterFrame(const TlParagraph& paragraph, const TlTextFrame& frame);
// The line that ends the paragraph; null when its end is not laid out.
TlLine* TlFindLastLine(const TlParagraph& paragraph);
// The last line that the paragraph has.
TlLine* TlLastLineOfParagraph(const TlParagraph& paragraph);
// The last paragraph with lines from `list` on, and the nearest one at or before `paragraph`.
TlParagraph* TlLastLaidOutParagraph(TlParagraph* list);
TlParagraph* TlPrevLaidOutParagraph(TlParagraph* paragraph);

struct TlParagraphStart {
  TlTextFrame* frame = nullptr;  // of the previous paragraph's last line
  int32_t position = kTlNoCoordinate;
};
// Where the first baseline of a paragraph that opens in `style` goes: kTlUnsetBaseline for a story's first paragraph,
// kTlNoCoordinate when the one before is not laid out to its end. That one's last line and style are looked up if null.
TlParagraphStart TlParagraphStartPosition(TlContext& context, const TlParagraph& paragraph, TlStyle style,
                                          const TlLine* previous_line = nullptr, TlStyle previous_style = nullptr);

}  // namespace vrt
