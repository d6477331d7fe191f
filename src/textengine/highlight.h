// Showing a selection: the engine names the rectangles, and the host inverts them.
#pragma once

#include <functional>

#include "textengine/position.h"
#include "textengine/status.h"

namespace vrt {

// One piece of a line, in the frame's coordinates; a caret has no width.
using TlHighlightCallback = std::function<void(const TlRect& rect, TlHostData host_data, const TlTextFrame& frame)>;

// Passes nothing unless both ends are laid out.
void TlWalkHighlight(TlContext& context, TlSelection selection, const TlHighlightCallback& invert);
// Inverts what it takes to go from showing `previous` to showing `selection`.
void TlUpdateHighlight(TlContext& context, const TlSelection& selection, const TlSelection& previous,
                       const TlHighlightCallback& invert);

TlStatus TlShowSelection(TlContext& context, const TlSelection& selection, const TlHighlightCallback& invert);
// Inverting the same rectangles again takes the highlight away.
inline TlStatus TlHideSelection(TlContext& context, const TlSelection& selection, const TlHighlightCallback& invert) {
  return TlShowSelection(context, selection, invert);
}
// NothingDone for a selection that is no caret.
TlStatus TlShowCaret(TlContext& context, const TlSelection& selection, const TlHighlightCallback& invert);

}  // namespace vrt
