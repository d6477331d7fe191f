// Editing at a selection: typing, style and case, cut, copy and paste.
//
// Every call answers NotAnObject for a selection that is not valid. Those that change text start the context's update
// list afresh, lay the story out, and leave `selection` where the edit ends.
#pragma once

#include <cstdint>
#include <span>

#include "textengine/edit_command.h"
#include "textengine/position.h"
#include "textengine/status.h"

namespace vrt {

struct TlEditRecord {
  TlEditCommand command;
  TlPositionInfo position;  // written by a caret move, which goes back there when the record is applied again
};

inline TlEditRecord TlMakeEditRecord(TlCode code, int32_t value = 0, TlStyle style = nullptr, bool forward = false,
                                     const TlPositionInfo& position = {}) {
  return {{.code = code, .value = value, .style = style, .forward = forward}, position};
}

// Selected text gives way to the first record, unless that moves the caret. If it deletes, it deletes only that text.
TlStatus TlApplyTextEdits(TlContext& context, TlSelection& selection, std::span<TlEditRecord> records);

TlStatus TlSetSelectionStyle(TlContext& context, TlSelection& selection, TlStyle style);
TlStatus TlChangeSelectionCase(TlContext& context, TlSelection& selection, TlCaseMode mode);

// The new list is the context's until TlDeleteObject.
TlResult<TlParagraph*> TlCopySelection(TlContext& context, const TlSelection& selection);
TlResult<TlParagraph*> TlCutSelection(TlContext& context, TlSelection& selection);
TlStatus TlDeleteSelection(TlContext& context, TlSelection& selection);

// Replaces the selection by the text of `list`, which stays the caller's. Those of its paragraphs that have no style
// are given the one at the caret. BadLink for a list that is part of the selection's own story.
TlStatus TlPasteParagraphs(TlContext& context, TlSelection& selection, TlParagraph* list);
// The same, all in one style; the list can belong to any context and is left as it is.
TlStatus TlPasteParagraphCopies(TlContext& context, TlSelection& selection, const TlParagraph* list, TlStyle style);

// Lays out what follows from a change to `paragraph`. `frame` is where the edit began, or null.
TlStatus TlReflowAfterEdit(TlContext& context, TlTextFrame* frame, TlParagraph* paragraph);

}  // namespace vrt
