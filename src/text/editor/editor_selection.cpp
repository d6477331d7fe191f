// Reading, setting, saving and restoring the editor's selection.
#include "text/block/kept_selection.h"
#include "text/editor/editor_scopes.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

TextPlace PlaceOf(const TlPositionInfo& info) { return {info.paragraph_number, info.offset}; }

// Describes a place by number and offset alone, which the engine resolves when it makes the
// selection.
TlPositionInfo InfoAt(TlParagraph* story, TextPlace place) {
  return {.story = story, .paragraph_number = place.paragraph, .offset = place.offset};
}

// The last paragraph's number counts the paragraphs before it.
TextPlace EndOf(TlContext& context, TlParagraph* story) {
  if (!story) return {-1, 0};
  const TlParagraph& last = TlStoryTail(context, *story);
  return {last.number, last.length()};
}

}  // namespace

void CTextEditor::SaveEditorSelection(CRenderState* state, Highlight highlight) {
  if (!host_->selection) return;
  BindHost(state);
  // Ends that are already saved are kept, so a second save cannot overwrite them with a selection
  // that an operation has changed in the meantime.
  if (saved_selection_) return;
  if (highlight == Highlight::Update && host_->flags.Has(TextHostFlag::HighlightShown)) {
    // HighlightShown stays set although the highlight is now gone. That is how
    // RestoreEditorSelection knows to draw it again.
    TlHideSelection(context(), *host_->selection, HighlightCallbackOf(*host_));
  }
  saved_selection_ = GetSelectionEnds(*host_);
  // Clearing this makes a nested ScopedSavedSelection do nothing, so only the outermost one
  // restores. The host keeps its selection, which operations go on using until then.
  host_->flags.Clear(TextHostFlag::SelectionActive);
}

void CTextEditor::RestoreEditorSelection(CRenderState* state, Highlight highlight) {
  BindHost(state);
  if (!saved_selection_) return;
  // Emptied as it is read, so a second restore changes nothing.
  TlSelectionInfo ends = *std::exchange(saved_selection_, std::nullopt);
  // Edits may have given the story another first paragraph. The engine moves an end that lies beyond it back.
  ends.anchor.story = ends.active.story = block_->story();
  PutSelectionBack(*host_, ends);
  host_->flags.Set(TextHostFlag::SelectionActive);
  if (host_->selection && highlight == Highlight::Update && host_->flags.Has(TextHostFlag::HighlightShown)) {
    TlShowSelection(context(), *host_->selection, HighlightCallbackOf(*host_));
  }
}

// The anchor comes first and the active end second, in the order of selecting and not of the text:
// after selecting backwards, the first lies behind the second.
std::optional<SelectionEnds> CTextEditor::GetEditorSelectionEnds() {
  const std::optional<TlSelectionInfo> ends = GetSelectionEnds(*host_);
  if (!ends) return std::nullopt;
  return SelectionEnds{PlaceOf(ends->anchor), PlaceOf(ends->active)};
}

bool CTextEditor::SetEditorSelectionEnds(SelectionEnds ends) {
  FlushEditorKeys();
  if (!host_->selection) return true;
  TlParagraph* const story = block_->story();
  // If the last paragraph has number 2 and length 10, an active end at {2, 10} is accepted and one
  // at {2, 11} refused.
  if (!story || ends.second > EndOf(context(), story)) return false;
  if (content().IsTextOnPath()) {
    // On a path the caller's offsets count visible glyphs, while the engine wants characters.
    const CharPositions offsets = MapVisibleCharPositions(*story, {ends.first.offset, ends.second.offset});
    ends.first.offset = offsets.first;
    ends.second.offset = offsets.second;
  }
  // Made before the selection changes, so that the old highlight is erased with the old ends and
  // the new one is drawn on return.
  const ScopedHiddenHighlight hidden(*this);
  host_->selection = TlMakeSelection(context(), InfoAt(story, ends.first), InfoAt(story, ends.second));
  SetInsertionStyle(StyleAtCaret());
  return true;
}

// Without a story, EndOf answers paragraph -1 and the count is 0. A last paragraph with number 2
// gives 3.
int32_t CTextEditor::GetEditorParagraphCount() const { return EndOf(context(), block_->story()).paragraph + 1; }

int32_t CTextEditor::GetCaretParagraphNumber() {
  const std::optional<SelectionEnds> ends = GetEditorSelectionEnds();
  return ends ? ends->second.paragraph : -1;
}

// Numbers count from zero here, unlike GetParagraphRecordAt, where 1 is the first paragraph. If
// the engine refuses, the old selection stays.
bool CTextEditor::SelectEditorParagraph(int32_t number) {
  FlushEditorKeys();
  if (number < 0 || number >= GetEditorParagraphCount()) return false;
  const ScopedHiddenHighlight hidden(*this);
  const TlResult<TlSelection*> selected = TlSelectParagraph(context(), block_->story(), number);
  if (selected.ok()) host_->selection = selected.value;
  return selected.ok();
}

bool CTextEditor::SelectWholeStory() {
  // A failure leaves the host with no selection at all, not with the one it had.
  host_->selection = TlSelectAtPoint(context(), block_->engine_frame(), {}, TlSelectionUnit::Story).value;
  return host_->selection != nullptr;
}

// Does not flush the queue, so callers with keys waiting must do that first, or the command works
// on text without them.
bool CTextEditor::RunCaretCommand(TlCaretCommand command) {
  return host_->selection && TlDispatchCaretCommand(context(), *host_->selection, command) == TlStatus::Ok;
}

void CTextEditor::ExtendSelectionToParagraphs() {
  const std::optional<SelectionEnds> ends = GetEditorSelectionEnds();
  if (!ends) return;
  // Sorted, because the selection may run backwards: from {3, 5} to {1, 2} it becomes {1, 0} to
  // the end of paragraph 3. The engine moves the oversized offset back to that end. Direction and
  // offsets are lost, so callers keep the old ends if they need them.
  const auto [first, last] = std::minmax(ends->first.paragraph, ends->second.paragraph);
  TlParagraph* const story = block_->story();
  host_->selection = TlMakeSelection(context(), InfoAt(story, {first, 0}), InfoAt(story, {last, INT32_MAX}));
}

CCharStyle* CTextEditor::StyleAtCaret() {
  const std::optional<TlSelectionInfo> ends = GetSelectionEnds(*host_);
  if (!ends) return nullptr;
  // Typing carries on the style of the character before the active end. A paragraph's start has
  // none before it, so the paragraph's own start style stands in.
  const TlStyle before = ends->active.before.style;
  return AsCharStyle(before ? before : TlGetParagraphStartStyle(*host_->selection->active.paragraph));
}

}  // namespace vrt
