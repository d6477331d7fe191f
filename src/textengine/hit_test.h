// From points of a frame to places in its text: hit tests, placing the caret, and dragging a selection.
//
// Every call answers NotAnObject for a frame that is not the context's. Those that make a selection succeed with null
// when the frame has no story.
#pragma once

#include <cstdint>
#include <optional>

#include "textengine/highlight.h"
#include "textengine/position.h"
#include "textengine/status.h"

namespace vrt {

// The distance of a hit that was not measured.
inline constexpr double kTlFarAway = 1e38;

struct TlHit {
  TlTextPosition position;       // its goal is the point's coordinate along the line
  double distance = kTlFarAway;  // squared
};
// The caret nearest to the point, however far; none only for a frame without lines.
std::optional<TlHit> TlPointToPosition(TlContext& context, const TlTextFrame& frame, TlPoint point);
// The caret of one line that is nearest to a coordinate along it, which stays its goal.
TlTextPosition TlPositionAtGoal(TlContext& context, TlLine& line, int32_t goal);
// The squared distance to the text; kTlFarAway without a story, NotFound without lines.
TlResult<double> TlHitTestPoint(TlContext& context, const TlTextFrame* frame, TlPoint point);

// Each of these three brings the highlight up to date, and gives NotFound when the point hits nothing.
TlResult<TlSelection*> TlBeginSelection(TlContext& context, const TlTextFrame* frame, TlPoint point,
                                        const TlHighlightCallback& invert);
// BadLink for a frame that does not show the story in which the drag began.
TlResult<TlSelection*> TlExtendSelection(TlContext& context, const TlTextFrame* frame, TlPoint point,
                                         const TlHighlightCallback& invert);
// Begins a drag whose anchor is given.
TlResult<TlSelection*> TlExtendSelectionFrom(TlContext& context, const TlTextFrame* frame, const TlPositionInfo& anchor,
                                             TlPoint point, const TlHighlightCallback& invert);
// Makes the dragged selection current.
TlResult<TlSelection*> TlGetSelection(TlContext& context, const TlTextFrame* frame);

enum class TlSelectionUnit : uint16_t { Caret = 0, Word = 1, Paragraph = 3, Line = 4, Story = 6 };
// NoTextAtPoint when the frame has no lines, unless the whole story is asked for.
TlResult<TlSelection*> TlSelectAtPoint(TlContext& context, const TlTextFrame* frame, TlPoint point,
                                       TlSelectionUnit unit);

// A frame without story first gets an empty paragraph in `style`. BadLink unless the frame heads its chain; NotFound
// when it has no room for a line.
TlResult<TlSelection*> TlPlaceCaretAtPoint(TlContext& context, TlTextFrame* frame, TlStyle style, TlPoint point);
inline TlResult<TlSelection*> TlPlaceCaretAtStart(TlContext& context, TlTextFrame* frame, TlStyle style) {
  return TlPlaceCaretAtPoint(context, frame, style, {0, 0});
}

}  // namespace vrt
