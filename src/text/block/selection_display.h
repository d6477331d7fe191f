// Showing a text host's selection, and keeping it across a new layout. Nothing is drawn unless the host has a window
// and a render state.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry/rect.h"
#include "textengine/highlight.h"
#include "textengine/position.h"
#include "textengine/status.h"

namespace vrt {

class TextHost;

// Is given each piece of the selection, relative to `origin`.
using SelectionAreaCallback = void(TextHost& host, const TlRect& area, IntPoint origin, const TlTextFrame& frame);

// Inverts a highlight or a caret, and notes the caret's place in the host.
void DrawSelectionArea(TextHost& host, const TlRect& area, IntPoint origin, const TlTextFrame& frame);
// Draws nothing, but adds the area to the host's `highlight_bounds`.
void AccumulateHighlightBounds(TextHost& host, const TlRect& area, IntPoint origin, const TlTextFrame& frame);

// The callback in the form that the engine takes.
TlHighlightCallback HighlightCallbackOf(TextHost& host, SelectionAreaCallback& callback = DrawSelectionArea);

// They do nothing without a selection, or when the highlight is in that state already.
TlStatus ShowSelectionHighlight(TextHost& host, SelectionAreaCallback& callback = DrawSelectionArea);
TlStatus HideSelectionHighlight(TextHost& host, SelectionAreaCallback& callback = DrawSelectionArea);

enum class HighlightShape {
  Line,  // from the top left to the bottom right corner; it becomes the host's caret line
  Rectangle,
};
// Inverts, under the transform of the symbol that shows the frame.
void DrawHighlightShape(TextHost& host, HighlightShape shape, const IntRect& rect, const TlTextFrame* frame);

// Hides the highlight and answers the selection's ends; none without a selection or without a story in `frame`.
std::optional<TlSelectionInfo> SaveSelectionForRelayout(TextHost& host, const TlTextFrame* frame);
// Makes and shows the selection again. When that cannot be done the host is left without one, and the answer is false.
bool RestoreSelectionAfterRelayout(TextHost& host, const std::optional<TlSelectionInfo>& saved);

// After a change of the text: the next drawing on a path draws every glyph.
void NotifyTextAreaChanged(TextHost& host);

// False for null.
bool IsSelectionCollapsed(const TlSelection* selection);
// Whether the anchor does not come after the active end.
bool IsSelectionOrdered(const TlSelection& selection);
// Puts the anchor first, and negative paragraph numbers and offsets to 0.
void NormaliseSelection(TlSelection& selection);

struct CharPositions {
  int32_t first = 0;
  int32_t second = 0;

  friend bool operator==(CharPositions, CharPositions) = default;
};
// From positions that leave out the kerning codes to those in the paragraph, both counted from 1. One beyond the
// visible characters stays as it is.
CharPositions MapVisibleCharPositions(const TlParagraph& paragraph, CharPositions positions);
// Lowers each offset by the number of kerning codes before it in the first paragraph of the owning block's story.
CharPositions ExcludeFieldCodesFromPositions(TextHost& host, CharPositions offsets);

}  // namespace vrt
