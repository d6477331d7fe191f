// The editor's keys. With the drag modifier, the keys that move the caret drag a selection along instead.
#include <algorithm>

#include "geometry/point_math.h"
#include "text/block/kept_selection.h"
#include "text/editor/editor_scopes.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

using enum TlCaretCommand;

bool IsArrow(WPARAM key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

bool IsMovementKey(WPARAM key) { return IsArrow(key) || key == VK_HOME || key == VK_END; }

// Vertical lines run downwards and follow one another to the left.
TlCode CaretCodeOf(WPARAM arrow, bool vertical) {
  // The engine's codes are named for horizontal text. In vertical text the left arrow points to
  // the next line and so becomes caret down, while the down arrow runs along the line and becomes
  // caret right. The default case is VK_DOWN, because the caller passes arrows only.
  switch (arrow) {
    case VK_LEFT: return vertical ? kTlCaretDown : kTlCaretLeft;
    case VK_UP: return vertical ? kTlCaretLeft : kTlCaretUp;
    case VK_RIGHT: return vertical ? kTlCaretUp : kTlCaretRight;
    default: return vertical ? kTlCaretRight : kTlCaretDown;
  }
}

bool IsSpace(TlCode code) {
  constexpr TlCode kWideSpace = 0x4081;
  return code == kTlSpace || code == kWideSpace;
}

}  // namespace

bool CTextEditor::HandleKeyMessage(UINT message, WPARAM key, LPARAM key_data, Flags<KeyModifier> modifiers) {
  BindHost();
  // The low word of the key data is the repeat count, so a key held down may arrive as one message
  // that stands for several strokes.
  return OnKeyInput(message, key, LOWORD(key_data), modifiers);
}

bool CTextEditor::OnKeyInput(UINT message, WPARAM key, uint16_t repeat, Flags<KeyModifier> modifiers) {
  if (message == WM_KEYDOWN || message == WM_CHAR) EnsureEditorSelection();
  if (!host_->selection) return false;
  // Decided anew for each message. The first movement key with the modifier begins a drag and
  // later ones carry it on; any other message ends it before the key itself is handled. Text on a
  // path never drags by keyboard.
  const bool drags =
      modifiers.Has(KeyModifier::Drag) && message == WM_KEYDOWN && IsMovementKey(key) && !content().IsTextOnPath();
  if (drags != InKeyboardDrag()) drags ? BeginKeyboardDrag() : EndKeyboardDrag();

  const bool shift = modifiers.Has(KeyModifier::Shift);
  if (message == WM_KEYDOWN) return OnKeyDown(key, repeat, shift);
  return message == WM_CHAR && OnCharacter(static_cast<TlCode>(key), repeat, shift);
}

void CTextEditor::EnsureEditorSelection() {
  // A key that arrives without a selection starts from the end of the frame, so typed text is
  // added there.
  if (!host_->selection && SelectWholeStory()) RunCaretCommand(FrameEnd);
}

// True means that a key was queued. Moves made at once by commands, and the switch to overwriting,
// answer false although they have done their work. Those moves also ignore the repeat count.
bool CTextEditor::OnKeyDown(WPARAM key, uint16_t repeat, bool shift) {
  if (IsArrow(key)) {
    const TlCode code = CaretCodeOf(key, host_->IsVertical());
    if (!shift && !InKeyboardDrag()) return QueueRepeated(code, repeat);
    // Shift wins over a drag here, but does not end it: MoveByUnit goes through MoveBy, which
    // extends the drag by a word or paragraph instead of moving the caret.
    shift ? MoveByUnit(key) : MoveDragPoint(code);
  } else if (key == VK_END) {
    shift ? MoveBy({SelectLastParagraph, ParagraphEnd}) : MoveBy({LineEnd});
  } else if (key == VK_HOME) {
    shift ? MoveBy({SelectFirstParagraph, ParagraphStart}) : MoveBy({LineStart});
  } else if (key == VK_INSERT) {
    // Destroyed at the end of this branch, after the flag has flipped. The caret is thus erased in
    // its old shape and drawn in its new one; the other way round, the old shape could stay on the
    // screen.
    std::optional<ScopedHiddenHighlight> caret_changes_shape;
    if (IsSelectionCollapsed(host_->selection)) caret_changes_shape.emplace(*this);
    host_->flags = host_->flags ^ TextHostFlag::Overwrite;
  } else if (key == VK_DELETE) {
    // Selects up to a word boundary first, so that the deletion queued below takes the selected
    // text.
    if (shift) SelectWordToDelete(kTlDeleteAfter);
    ResetDrawnBounds();
    return QueueRepeated(kTlDeleteAfter, repeat);
  }
  return false;
}

bool CTextEditor::OnCharacter(TlCode character, uint16_t repeat, bool shift) {
  // A path holds no line breaks, so Return is refused there. Tab is refused wherever the caret's
  // paragraph has no tab stops to go to.
  if (character == VK_RETURN && content().IsTextOnPath()) return false;
  if (character == VK_TAB) {
    const CCharStyle* style = StyleAtCaret();
    if (!style || style->paragraph.tab_stops.empty()) return false;
  }
  if (character == VK_BACK) {
    ResetDrawnBounds();
    if (shift) SelectWordToDelete(kTlDeleteBefore);
  } else if (host_->flags.Has(TextHostFlag::Overwrite)) {
    // The first flush puts earlier typing into the text, so that the deletion hits the character
    // after it. The second carries the deletion out before the new character is queued.
    FlushEditorKeys();
    QueueEditorKey(kTlDeleteAfter);
    FlushEditorKeys();
  }
  return QueueRepeated(TlGetControlCharGlyph(character), repeat);
}

bool CTextEditor::QueueRepeated(TlCode code, uint16_t repeat) {
  bool queued = false;
  // A count of 0 still queues one key, and 3 queues three. The answer is that of the last one.
  for (int count = std::max<int>(repeat, 1); count > 0; --count) queued = QueueEditorKey(code);
  return queued;
}

void CTextEditor::MoveBy(Commands commands) {
  FlushEditorKeys();
  // During a drag the engine draws the highlight, so this path must not hide and show it as the
  // lines below do.
  if (InKeyboardDrag()) return MoveDragPointByCommands(commands);
  const ScopedHiddenHighlight hidden(*this);
  for (const TlCaretCommand command : commands) RunCaretCommand(command);
}

// MoveBy, and whether that took the caret further into the text.
bool CTextEditor::AdvanceBy(Commands commands) {
  FlushEditorKeys();
  const std::optional<SelectionEnds> before = GetEditorSelectionEnds();
  MoveBy(commands);
  const std::optional<SelectionEnds> after = GetEditorSelectionEnds();
  // The active end decides. Callers use a false answer, as when there is no next word to go to, to
  // fall back to the end of the current word or paragraph.
  return before && after && after->second > before->second;
}

// None at the start of a paragraph.
std::optional<TlCode> CTextEditor::CharacterBeforeCaret() {
  FlushEditorKeys();
  const std::optional<TlSelectionInfo> ends = GetSelectionEnds(*host_);
  if (!ends || ends->anchor.offset == 0) return std::nullopt;
  return ends->anchor.before.code;
}

// 0 without a selection.
int32_t CTextEditor::ActiveOffset() {
  FlushEditorKeys();
  const std::optional<TlSelectionInfo> ends = GetSelectionEnds(*host_);
  return ends ? ends->active.offset : 0;
}

// By words to the left and right, by paragraphs up and down.
void CTextEditor::MoveByUnit(WPARAM arrow) {
  switch (arrow) {
    case VK_LEFT: {
      const std::optional<TlCode> before = CharacterBeforeCaret();
      // From within a word or right behind it, the caret goes to that word's start. After a space,
      // or at the start of a paragraph, it goes to the word before.
      return before && !IsSpace(*before) ? MoveBy({WordStart}) : MoveBy({SelectPreviousWord, WordStart});
    }
    case VK_UP:
      // From the middle of a paragraph the first press goes to its start, and only the next one to
      // the paragraph before.
      return ActiveOffset() != 0 ? MoveBy({ParagraphStart}) : MoveBy({SelectPreviousParagraph, ParagraphStart});
    case VK_RIGHT:
      if (!AdvanceBy({WordEnd, SelectNextWord, WordStart})) MoveBy({WordEnd});
      return;
    default:
      if (!AdvanceBy({SelectNextParagraph, ParagraphStart})) MoveBy({ParagraphEnd});
  }
}

void CTextEditor::SelectWordToDelete(TlCode deletion) {
  // Read before the drag begins, since the drag moves the selection that this looks at.
  const std::optional<TlCode> before = CharacterBeforeCaret();
  BeginKeyboardDrag();
  if (deletion == kTlDeleteBefore) {
    MoveByUnit(VK_LEFT);
  } else if (!before) {
    MoveBy({SelectNextWord, WordStart});
  } else if (IsSpace(*before)) {
    MoveBy({SelectNextWord, SelectNextWord, WordStart});
  } else if (!AdvanceBy({WordEnd})) {
    MoveBy({SelectNextWord, WordEnd});
  }
  // Turns the drag into the host's selection, which is what the caller's deletion then works on.
  EndKeyboardDrag();
}

void CTextEditor::BeginKeyboardDrag() {
  FlushEditorKeys();
  const CCharStyle* style = StyleAtCaret();
  if (!style) return;
  // Showing the caret is what tells the host where it stands.
  ShowSelectionHighlight(*host_);
  // Aims at the middle of the line rather than its edge: for a font height of 24, that is 12 below
  // the caret point.
  const IntPoint point = AddSaturated(host_->caret_point, {0, style->font.height / 2});
  // The moving end of the drag is tracked here as a caret, apart from the selection that grows in
  // the engine.
  host_->drag_ends = GetSelectionEnds(*host_).value_or(TlSelectionInfo());
  // The flags are set only once the engine has begun the selection. If it has not, InKeyboardDrag
  // stays false and the keys move the caret as usual.
  if (FindFrameUnder(point) && BeginSelectionAt(point)) {
    host_->flags.Set(TextHostFlag::KeyboardDrag | TextHostFlag::PointerEditing);
  }
}

void CTextEditor::EndKeyboardDrag() {
  if (!InKeyboardDrag()) return;
  // Has to come first: until now the dragged selection exists only in the engine, and the host's
  // own may be just the caret used for the last move.
  TakeDraggedSelection();
  if (host_->selection) NormaliseSelection(*host_->selection);
  host_->flags.Clear(TextHostFlag::KeyboardDrag);
}

void CTextEditor::MoveDragPoint(TlCode code) {
  FlushEditorKeys();
  // The arrow must move the caret at the drag's end and not act on the dragged selection, so that
  // caret becomes the host's selection for the length of the move.
  PutSelectionBack(*host_, host_->drag_ends);
  Enqueue(code, false);
  FlushEditorKeys();
  DragToCaret();
}

void CTextEditor::MoveDragPointByCommands(Commands commands) {
  PutSelectionBack(*host_, host_->drag_ends);
  // All or nothing: the first command that fails stops the run, and the caret returns to where the
  // drag last stood.
  if (std::ranges::all_of(commands, [this](TlCaretCommand command) { return RunCaretCommand(command); })) {
    DragToCaret();
  } else {
    PutSelectionBack(*host_, host_->drag_ends);
  }
}

// Every move ends in a caret, and the drag goes to the middle of where that would be drawn.
void CTextEditor::DragToCaret() {
  const std::optional<TlSelectionInfo> ends = GetSelectionEnds(*host_);
  if (!ends) return;
  host_->drag_ends = *ends;
  // This call is for measuring: the callback gathers the caret's area in `highlight_bounds`. The
  // exchange below empties it again, so that the next measurement does not include this one.
  TlShowSelection(context(), *host_->selection, HighlightCallbackOf(*host_, AccumulateHighlightBounds));
  const IntRect area = std::exchange(host_->highlight_bounds, kEmptyIntRect);
  if (!area.IsEmpty() && FindFrameUnder(area.Centre())) ExtendSelectionTo(area.Centre());
}

}  // namespace vrt
