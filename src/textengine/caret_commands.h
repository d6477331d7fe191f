// Moving the caret and the selection from the keyboard.
#pragma once

#include <cstdint>

#include "textengine/position.h"
#include "textengine/status.h"

namespace vrt {

// The Select commands select a whole unit; the others leave a caret.
enum class TlCaretCommand : uint16_t {
  SelectPreviousWord = 0,
  SelectNextWord = 1,
  SelectPreviousLetters = 2,
  SelectNextLetters = 3,
  WordStart = 4,
  WordEnd = 5,
  LineUp = 6,
  LineDown = 7,
  SelectPreviousLine = 8,
  SelectNextLine = 9,
  LineStart = 10,
  LineEnd = 11,
  SelectPreviousParagraph = 12,
  SelectNextParagraph = 13,
  ParagraphStart = 14,
  ParagraphEnd = 15,
  SelectFirstParagraph = 16,
  SelectLastParagraph = 17,
  SelectPreviousFrame = 18,
  SelectNextFrame = 19,
  FrameStart = 20,
  FrameEnd = 21,
};

// The result becomes both `selection` and the current selection. NothingDone, with both unchanged, when there is
// nowhere to go.
TlStatus TlDispatchCaretCommand(TlContext& context, TlSelection& selection, TlCaretCommand command);

// Moves a caret as the arrow keys do: `code` is one of kTlCaretLeft to kTlCaretDown. The end of a hyphenated line and
// the start of the next are two steps. False when there is no place to go.
bool TlMoveCaret(TlContext& context, TlTextPosition& caret, TlCode code);

}  // namespace vrt
