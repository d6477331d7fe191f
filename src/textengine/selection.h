// Selections as data: ordering their ends, finding the lines that show them, and keeping them valid.
//
// A call that makes a selection stores it in the context and returns the address of that copy. A copy that the host
// makes is good only until the text is next edited or laid out; TlSelectionInfo outlasts that.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

#include "textengine/paragraph.h"
#include "textengine/position.h"
#include "textengine/status.h"

namespace vrt {

// In story order; at one offset, the end of a line comes before the start of the next.
std::strong_ordering TlComparePositions(const TlTextPosition& a, const TlTextPosition& b);
bool TlIsCaret(const TlSelection& selection);
bool TlSameSelection(const TlSelection& a, const TlSelection& b);
// The selection with its anchor first.
TlSelection TlNormalizeSelection(TlSelection selection);
// Made by the engine, with both ends in one story that the context still has.
bool TlIsValidSelection(const TlContext& context, const TlSelection& selection);

// Finds the line that shows the position, and makes its x the goal. From a position that has a line, an offset outside
// the paragraph leads into its neighbour. False when there is no such place or no line shows it.
bool TlRecomputePosition(TlContext& context, TlTextPosition& position);
// A caret in `line`, whose x is also its goal.
TlTextPosition TlPositionInLine(TlContext& context, TlLine& line, int32_t offset, bool at_line_end = false);
// Recomputes the ends that have no line; false when one has no paragraph.
bool TlCompleteSelection(TlContext& context, TlSelection& selection);
// Recomputes both ends after a layout, or clears them when their paragraphs are gone.
void TlRevalidateSelection(TlContext& context, TlSelection& selection);
void TlRevalidateSelection(TlContext& context);  // the current one

TlSelection* TlSetCurrentSelection(TlContext& context, const TlSelection& selection);
// Selects from one caret to another, and finds their lines.
TlSelection* TlSetCurrentSelectionEnds(TlContext& context, const TlTextPosition& anchor, const TlTextPosition& active);
// A position that is not laid out yet.
TlTextPosition TlPositionAt(TlParagraph& paragraph, int32_t offset, bool at_line_end = false);

TlPositionInfo TlPositionToInfo(TlContext& context, TlTextPosition position);
// A paragraph number or an offset beyond the story stands for its end.
TlTextPosition TlPositionFromInfo(TlContext& context, const TlPositionInfo& info);
TlResult<TlSelectionInfo> TlGetSelectionPositions(TlContext& context, const TlSelection& selection);
TlSelection* TlMakeSelection(TlContext& context, const TlPositionInfo& anchor, const TlPositionInfo& active);
// NothingDone when the list has no such paragraph.
TlResult<TlSelection*> TlSelectParagraph(TlContext& context, TlParagraph* list, int32_t number);
// The first paragraph of the selection's story.
TlParagraph* TlGetSelectionFrameChain(const TlContext& context, const TlSelection& selection);

// Calls `visit` with each paragraph of a valid selection and the part of it that is selected.
void TlForEachSelectedRange(const TlSelection& selection, const std::function<void(TlParagraph&, TlTextRange)>& visit);

// To be called before an object is freed, so that the context's selections do not point at it.
void TlDropSelectionParagraph(TlContext& context, const TlParagraph& paragraph);
void TlDropSelectionList(TlContext& context, const TlParagraph* list);
void TlForgetLine(TlContext& context, const TlLine& line);
void TlForgetFrame(TlContext& context, const TlTextFrame& frame);

}  // namespace vrt
