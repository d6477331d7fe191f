// One keystroke's worth of editing at a caret, and the command that undoes it.
#pragma once

#include <cstdint>

#include "textengine/story.h"
#include "textengine/text_element.h"

namespace vrt {

// Carrying a command out rewrites it, so that with `result_kind` as its code it undoes itself.
struct TlEditCommand {
  TlCode code = kTlEndOfText;  // a character to insert, or one of the edit commands
  TlCode result_kind = kTlEndOfText;
  int32_t value = 0;        // of a value character
  TlStyle style = nullptr;  // of the inserted character; null for that of the one before it
  bool done = false;        // it found nothing to do, and is skipped from then on
  // The caret stays in front of what is inserted. In a caret move: the record holds the caret from before the move.
  bool forward = false;
};

struct TlEditOutcome {
  TlCaret caret;
  TlParagraph* changed = nullptr;  // the first paragraph that has changed
};

// Changes the text without laying it out. A caret move only gets its result kind: it takes lines to carry one out.
TlEditOutcome TlApplyEditCommand(TlContext& context, TlCaret caret, TlEditCommand& command);

}  // namespace vrt
