#include "textengine/highlight.h"

#include "textengine/context.h"
#include "textengine/line_measure.h"
#include "textengine/selection.h"

namespace vrt {
namespace {

void TlHighlightLineRange(TlContext& context, const TlLine& line, int32_t from, int32_t to,
                          const TlHighlightCallback& invert) {
  const TlTextFrame& frame = *line.frame;
  const TlHostData host_data = context.host.GetRecordBodyAddress(frame.host_id, frame);
  if (context.mode != 0) {
    TlWalkLineChars(context, line, from, to, host_data);
  } else if (invert) {
    invert(TlLineRangeRect(line, from, to), host_data, frame);
  }
}

bool SpansLines(const TlSelection& selection) { return selection.anchor.line != selection.active.line; }

}  // namespace

void TlWalkHighlight(TlContext& context, TlSelection selection, const TlHighlightCallback& invert) {
  if (!TlCompleteSelection(context, selection)) return;
  selection = TlNormalizeSelection(selection);
  const TlTextPosition& first = selection.anchor;
  const TlTextPosition& last = selection.active;
  if (!first.line || !last.line) return;
  for (const TlLine* line = first.line; line; line = TlNextLineAcross(*line)) {
    TlHighlightLineRange(context, *line, line == first.line ? first.x : kTlLineStartX,
                         line == last.line ? last.x : kTlLineEndX, invert);
    if (line == last.line) break;
  }
}

void TlUpdateHighlight(TlContext& context, const TlSelection& selection, const TlSelection& previous,
                       const TlHighlightCallback& invert) {
  if (TlSameSelection(selection, previous)) return;
  if (SpansLines(selection) && SpansLines(previous) && TlComparePositions(selection.anchor, previous.anchor) == 0) {
    TlWalkHighlight(context, {previous.active, selection.active, true}, invert);
    return;
  }
  TlWalkHighlight(context, previous, invert);
  TlWalkHighlight(context, selection, invert);
}

TlStatus TlShowSelection(TlContext& context, const TlSelection& selection, const TlHighlightCallback& invert) {
  if (!selection.valid) return TlStatus::NotAnObject;
  TlWalkHighlight(context, selection, invert);
  return TlStatus::Ok;
}

TlStatus TlShowCaret(TlContext& context, const TlSelection& selection, const TlHighlightCallback& invert) {
  if (selection.valid && !TlIsCaret(selection)) return TlStatus::NothingDone;
  return TlShowSelection(context, selection, invert);
}

}  // namespace vrt
