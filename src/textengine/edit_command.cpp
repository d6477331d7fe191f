/*
 * Applies one edit command to the text at a caret and rewrites the command so that it can be
 * undone. Caret moves only get their opposite as result kind. A new paragraph splits, a deletion
 * at a paragraph's edge joins two paragraphs, and everything else stays inside one paragraph,
 * where elements and style runs change together. The outcome names the new caret and the first
 * changed paragraph, from which the caller has to lay out.
 */
#include "textengine/edit_command.h"

#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/paragraph_lines.h"

namespace vrt {
namespace {

// With `forward` the caret stays in front of the new text, so undoing has to delete after it;
// otherwise the new text lies before the caret.
TlCode UndoOfInsertion(const TlEditCommand& command) { return command.forward ? kTlDeleteAfter : kTlDeleteBefore; }

void RemoveElement(TlParagraph& paragraph, int32_t index) {
  paragraph.text.erase(paragraph.text.begin() + index);
  // The length is read after the erase, so the runs are given the length that remains.
  TlDeleteRunRange(paragraph.runs, paragraph.length(), index, index + 1);
}

// Each of these returns how far the caret moves.

int32_t InsertElement(TlParagraph& paragraph, int32_t position, const TlEditCommand& command, int32_t value) {
  const TlRunEntry run{0, command.style ? command.style : TlGetParagraphStyleAt(paragraph, position)};
  paragraph.text.insert(paragraph.text.begin() + position, {.code = command.code, .value = value});
  // The element is already in, so one is taken off to give the length from before the insertion.
  TlInsertRuns(paragraph.runs, paragraph.length() - 1, {&run, 1}, 1, position);
  return command.forward ? 0 : 1;
}

// The offset must have a character on the side to be deleted; TlApplyEditCommand sends the
// paragraph's two edges to Join instead. Deleting before offset 5 removes element 4 and returns
// -1.
int32_t DeleteCharacter(TlParagraph& paragraph, int32_t position, TlEditCommand& command) {
  const bool before = command.code == kTlDeleteBefore;
  const int32_t index = before ? position - 1 : position;
  // The undo then inserts the character and leaves the caret in front of it, where it was.
  if (!before) command.forward = true;
  TlTextElement& element = paragraph.text[index];
  // A soft hyphen that shows at the end of a line goes before the character that carries it.
  if (element.flags.Has(TlElementFlag::SoftHyphen | TlElementFlag::EndsLine)) {
    // Only the flag goes. The character stays, so the caret does not move.
    element.flags.Clear(TlElementFlag::SoftHyphen);
    command.result_kind = kTlSoftHyphen;
    return 0;
  }
  // Value, code and style are saved before the element is removed, as the undo inserts from them.
  // The style at an offset is that of the character before it, hence index + 1.
  if (TlIsValueChar(element.code)) command.value = element.value;
  command.result_kind = element.code;
  command.style = TlGetParagraphStyleAt(paragraph, index + 1);
  RemoveElement(paragraph, index);
  return before ? -1 : 0;
}

// A value character next to one of its kind adds to it, and two that cancel out leave nothing.
int32_t AddValueCharacter(TlParagraph& paragraph, int32_t position, const TlEditCommand& command) {
  // The element after the caret is tried first, then the one before it. Adding -300 to a 300
  // before the caret removes that element and returns -1; if it lies after the caret, the result
  // is 0.
  for (const int32_t index : {position, position - 1}) {
    if (index < 0 || paragraph.text[index].code != command.code) continue;
    if ((paragraph.text[index].value += command.value) != 0) return 0;
    RemoveElement(paragraph, index);
    return index - position;
  }
  return InsertElement(paragraph, position, command, command.value);
}

int32_t TlEditCharacters(TlParagraph& paragraph, int32_t position, TlEditCommand& command) {
  if (command.code == kTlDeleteBefore || command.code == kTlDeleteAfter) {
    return DeleteCharacter(paragraph, position, command);
  }
  command.result_kind = UndoOfInsertion(command);
  if (command.code == kTlSoftHyphen) {
    // At a paragraph's start there is no character to carry it, and so nothing to undo.
    if (position > 0) {
      paragraph.text[position - 1].flags.Set(TlElementFlag::SoftHyphen);
    } else {
      command.done = true;
    }
    return 0;
  }
  if (!TlIsValueChar(command.code)) return InsertElement(paragraph, position, command, 0);

  const int32_t delta = AddValueCharacter(paragraph, position, command);
  if (command.code == kTlField) {
    command.result_kind = kTlField;
    // A field is undone by adding the opposite value, since it may have merged with a neighbour: 3
    // added to 5 gives 8, and -3 brings back 5. The sign changes only after the value has been
    // used.
    command.value = -command.value;
  }
  return delta;
}

TlEditOutcome EditInParagraph(TlContext& context, TlCaret caret, TlEditCommand& command) {
  TlParagraph& paragraph = *caret.paragraph;
  // The offset from before the edit is still used below for measuring and for finding the line;
  // only the returned caret has moved by `delta`.
  const int32_t delta = TlEditCharacters(paragraph, caret.offset, command);
  TlRemeasureAround(context, paragraph, caret.offset);
  paragraph.flags.Set(TlObjectFlag::Changed);
  if (command.code == kTlDeleteBefore || command.code == kTlDeleteAfter || TlIsValueChar(command.code)) {
    if (TlLine* line = TlFindLineOfChar(paragraph, caret.offset)) TlFlagLine(*line, TlObjectFlag::NeedsRedraw);
  }
  return {{&paragraph, caret.offset + delta}, &paragraph};
}

// The caret's paragraph keeps the text before the caret and is the first one changed. A forward
// split leaves the caret at its end, any other puts it at the start of the rest.
TlEditOutcome Split(TlContext& context, TlCaret caret, TlEditCommand& command) {
  TlParagraph& rest = TlSplitParagraph(context, *caret.paragraph, caret.offset);
  command.result_kind = UndoOfInsertion(command);
  return {command.forward ? caret : TlCaret{&rest, 0}, caret.paragraph};
}

// `second` is the paragraph merged into the one before it: the caret's own when deleting before,
// the next one when deleting after. At either end of the story there is nothing to join, and the
// command is marked done.
TlEditOutcome Join(TlContext& context, TlCaret caret, TlParagraph* second, TlEditCommand& command) {
  if (!second || !second->previous) {
    command.done = true;
    return {caret};
  }
  command.result_kind = kTlNewParagraph;
  if (command.code == kTlDeleteAfter) command.forward = true;
  const TlCaret seam = TlJoinWithPrevious(context, *second);
  return {seam, seam.paragraph};
}

}  // namespace

TlEditOutcome TlApplyEditCommand(TlContext& context, TlCaret caret, TlEditCommand& command) {
  TlParagraph& paragraph = *caret.paragraph;
  // Clamped first, because the tests for the paragraph's edges below rely on an offset within it.
  caret.offset = TlClampRange(paragraph, caret.offset, caret.offset).start;
  switch (command.code) {
    case kTlCaretLeft: command.result_kind = kTlCaretRight; return {caret};
    case kTlCaretRight: command.result_kind = kTlCaretLeft; return {caret};
    case kTlCaretUp: command.result_kind = kTlCaretDown; return {caret};
    case kTlCaretDown: command.result_kind = kTlCaretUp; return {caret};
    case kTlNewParagraph: return Split(context, caret, command);
    case kTlDeleteBefore:
      if (caret.offset == 0) return Join(context, caret, &paragraph, command);
      break;
    case kTlDeleteAfter:
      if (caret.offset == paragraph.length()) return Join(context, caret, paragraph.next, command);
      break;
  }
  return EditInParagraph(context, caret, command);
}

}  // namespace vrt
