#include "textengine/hit_test.h"

#include <algorithm>
#include <limits>

#include "textengine/context.h"
#include "textengine/line_measure.h"
#include "textengine/selection.h"
#include "textengine/story.h"
#include "textengine/story_flow.h"

namespace vrt {
namespace {

// Line boxes are widened in steps until one holds the point, and faster along the lines than across them.
constexpr int64_t kStepAlong = 2808;
constexpr int64_t kStepAcross = 351;

int64_t StepsToReach(int64_t value, int64_t low, int64_t high, int64_t step) {
  return (std::max({low - value, value - high, int64_t{0}}) + step - 1) / step;
}

int64_t StepsToReach(TlPoint point, const TlRect& box, bool vertical) {
  return std::max(StepsToReach(point.x, box.x, box.right(), vertical ? kStepAcross : kStepAlong),
                  StepsToReach(point.y, box.y, box.bottom(), vertical ? kStepAlong : kStepAcross));
}

// More than a line's depth past it, in the direction in which lines follow one another.
bool LiesBeyond(TlPoint point, const TlRect& box, bool vertical) {
  return vertical ? point.x < int64_t{box.x} - box.width : point.y > box.bottom() + box.height;
}

TlTextPosition PositionOfHit(TlContext& context, TlLine& line, const TlLineHit& hit) {
  TlTextPosition position =
      TlPositionInLine(context, line, hit.index, hit.index == line.end && TlLineEndsWithBreak(line));
  position.x = hit.position;
  return position;
}

TlSelection* StartDrag(TlContext& context, TlPoint point, const TlSelection& selection,
                       const TlHighlightCallback& invert) {
  context.drag = {point, selection, selection};
  TlWalkHighlight(context, selection, invert);
  return TlSetCurrentSelection(context, selection);
}

TlTextRange UnitAround(const TlTextPosition& position, TlSelectionUnit unit) {
  switch (unit) {
    case TlSelectionUnit::Word: return TlFindWordBounds(*position.paragraph, position.offset);
    case TlSelectionUnit::Paragraph: return {0, kTlParagraphEnd};
    case TlSelectionUnit::Line: return {position.line->first, position.line->end};
    default: return {position.offset, position.offset};
  }
}

}  // namespace

std::optional<TlHit> TlPointToPosition(TlContext& context, const TlTextFrame& frame, TlPoint point) {
  TlLine* last = frame.last_line();
  if (!last) return std::nullopt;
  const bool vertical = frame.direction.second == kTlVertical.second;
  int64_t steps = std::numeric_limits<int64_t>::max();
  for (const TlLine& line : frame.lines) steps = std::min(steps, StepsToReach(point, TlLineBox(line), vertical));

  TlHit best;
  if (steps > 0 && LiesBeyond(point, TlLineBox(*last), vertical)) {
    best.position = TlPositionInLine(context, *last, last->end);
  } else {
    for (TlLine* line = frame.first_line(); line; line = line->next) {
      if (StepsToReach(point, TlLineBox(*line), vertical) != steps) continue;
      const TlLineHit hit = TlLinePointDistance(context, *line, point);
      if (hit.distance < best.distance) best = {PositionOfHit(context, *line, hit), hit.distance};
    }
  }
  best.position.goal = frame.direction.vertical() ? point.y : point.x;
  return best;
}

TlTextPosition TlPositionAtGoal(TlContext& context, TlLine& line, int32_t goal) {
  const TlPoint point = line.direction.vertical() ? TlPoint{line.x, goal} : TlPoint{goal, line.baseline};
  TlTextPosition position = PositionOfHit(context, line, TlLinePointDistance(context, line, point));
  position.goal = goal;
  return position;
}

TlResult<double> TlHitTestPoint(TlContext& context, const TlTextFrame* frame, TlPoint point) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (!frame->story) return kTlFarAway;
  const std::optional<TlHit> hit = TlPointToPosition(context, *frame, point);
  if (!hit) return TlStatus::NotFound;
  return hit->distance;
}

TlResult<TlSelection*> TlBeginSelection(TlContext& context, const TlTextFrame* frame, TlPoint point,
                                        const TlHighlightCallback& invert) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (!frame->story) return TlStatus::Ok;
  const std::optional<TlHit> hit = TlPointToPosition(context, *frame, point);
  if (!hit) return TlStatus::NotFound;
  return StartDrag(context, point, {hit->position, hit->position, true}, invert);
}

TlResult<TlSelection*> TlExtendSelection(TlContext& context, const TlTextFrame* frame, TlPoint point,
                                         const TlHighlightCallback& invert) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (!frame->story || !frame->first_line()) return TlStatus::Ok;
  TlDragState& drag = context.drag;
  if (TlGetSelectionFrameChain(context, drag.selection) != frame->story) return TlStatus::BadLink;
  if (point != drag.point || frame != drag.selection.active.frame) {
    drag.selection.active = TlPointToPosition(context, *frame, point)->position;
    TlUpdateHighlight(context, drag.selection, drag.highlighted, invert);
    drag.highlighted = drag.selection;
    drag.point = point;
  }
  return TlGetSelection(context, frame);
}

TlResult<TlSelection*> TlExtendSelectionFrom(TlContext& context, const TlTextFrame* frame, const TlPositionInfo& anchor,
                                             TlPoint point, const TlHighlightCallback& invert) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (!frame->story) return TlStatus::Ok;
  const std::optional<TlHit> hit = TlPointToPosition(context, *frame, point);
  if (!hit) return TlStatus::NotFound;
  const TlSelection selection{TlPositionFromInfo(context, anchor), hit->position, true};
  if (!TlIsValidSelection(context, selection)) return TlStatus::NotAnObject;
  return StartDrag(context, point, selection, invert);
}

TlResult<TlSelection*> TlGetSelection(TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (!frame->story) return TlStatus::Ok;
  TlSelection& dragged = context.drag.selection;
  return TlSetCurrentSelection(context, TlCompleteSelection(context, dragged) ? dragged : context.selection);
}

TlResult<TlSelection*> TlSelectAtPoint(TlContext& context, const TlTextFrame* frame, TlPoint point,
                                       TlSelectionUnit unit) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (!frame->story) return TlStatus::Ok;
  if (unit == TlSelectionUnit::Story) {
    return TlSetCurrentSelectionEnds(context, TlPositionAt(*frame->story, 0),
                                     TlPositionAt(TlStoryTail(*frame->story), kTlParagraphEnd));
  }
  const std::optional<TlHit> hit = TlPointToPosition(context, *frame, point);
  if (!hit) return TlStatus::NoTextAtPoint;
  const TlTextPosition& caret = hit->position;
  const TlTextRange range = UnitAround(caret, unit);
  // The flag counts only at the end of a hyphenated line; recomputing an end clears it anywhere else.
  const bool ends_in_line = unit == TlSelectionUnit::Line || (unit != TlSelectionUnit::Paragraph && caret.at_line_end);
  return TlSetCurrentSelectionEnds(
      context, TlPositionAt(*caret.paragraph, range.start, ends_in_line && range.start == range.end),
      TlPositionAt(*caret.paragraph, range.end, ends_in_line));
}

TlResult<TlSelection*> TlPlaceCaretAtPoint(TlContext& context, TlTextFrame* frame, TlStyle style, TlPoint point) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (frame->previous) return TlStatus::BadLink;
  const bool new_story = !frame->story;
  if (new_story) {
    TlSetChainStory(*frame, &TlNewParagraph(context, style, nullptr, 0));
    TlLayoutFrameNow(context, frame);
  }
  if (const std::optional<TlHit> hit = TlPointToPosition(context, *frame, point)) {
    return TlSetCurrentSelection(context, {hit->position, hit->position});
  }
  if (new_story) TlFreeChainStory(context, *frame);
  return TlStatus::NotFound;
}

}  // namespace vrt
