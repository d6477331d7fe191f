// The editor's start and end, and its type-ahead queue.
#include "text/editor/text_editor.h"

#include <map>

#include "base/handler_registry.h"
#include "text/block/frame_binding.h"
#include "text/block/kept_selection.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/text_characters.h"
#include "text/block/text_frame_placement.h"
#include "text/editor/editor_scopes.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

constexpr UINT kCaretTickMs = 175;
constexpr UINT kFlushDelayMs = 75;
// A batch that grows to this many keys is applied at once, without waiting for the timer.
constexpr size_t kFullQueue = 49;

// The editor that last queued a key in each window.
std::map<HWND, CTextEditor*>& EditorTimerMap() {
  // Holds plain pointers, so an editor must take its entries out before it goes; ReleaseHost does.
  static std::map<HWND, CTextEditor*> editors;
  return editors;
}

// From the drawing's coordinates to those of the frame that holds the point; a point outside every frame stays.
IntPoint MapToFrame(CTextBlock& block, IntPoint point) {
  const CTextBlock* member = block.chain ? block.chain->FindLinkedBlockAt(point) : nullptr;
  if (member && member->owner) return TransformPoint(InvertTransform(member->owner->GetTransform().transform), point);
  return point;
}

}  // namespace

CTextEditor::CTextEditor(HWND window, CRenderState& state, RefPtr<CTextBlock> block, std::optional<IntPoint> click,
                         Highlight highlight)
    : state_(state), block_(std::move(block)), attachment_(std::in_place, state, *block_), host_(&attachment_->host()) {
  if (&state == GetSharedRenderState()) silenced_.emplace(state, RenderOutputFlags(), RenderOutput::Device);
  if (block_->chain) block_->chain->FinishLayout();
  // Taking over the text leaves the block empty, so it is kept here and typed back in once editing
  // has begun.
  const std::string plain_text = content().plain ? TakeOverPlainText() : "";
  if (!content().frame_binding) {
    // Without a frame there is nothing to edit. The destructor checks for the binding too, and
    // skips the closing work for such an editor.
    caret_placed_ = false;
    return;
  }

  // When a constructor throws, the destructor does not run. This guard then stops the timers and
  // removes the editor from the map, until it is dismissed at the end.
  ScopeExit failed([this] { ReleaseHost(); });
  content().frame_binding->bounds_tracking |= TracksDrawnBounds();
  host_->window = window;
  BeginTextEditing(click);
  if (!plain_text.empty()) {
    InsertEditorText(plain_text, {.suspend_layout = true});
    if (click) {
      // The click is only acted on now, because there was no text to hit when editing began.
      // Without a click, the caret goes back from behind the inserted text to the start of its
      // line.
      OnButtonDown(*click);
      OnButtonUp(*click);
    } else {
      RunCaretCommand(TlCaretCommand::LineStart);
    }
  }
  if (caret_placed_ && highlight == Highlight::Update) ShowSelectionHighlight(*host_);
  failed.Dismiss();
}

// Leaves the block rich and empty, and answers the text that it had.
std::string CTextEditor::TakeOverPlainText() {
  // Both are read while the block is still plain, and handed to the resized frame once it is rich.
  const TextAlignment alignment = content().GetContentAlignment();
  const TextLayoutKind kind = content().GetContentLayoutKind();
  if (const FontRecord* font = GetLinkedFontRecord(*block_)) state_.font = *font;
  if (!content().paragraph) content().paragraph = std::make_unique<ParagraphRecord>();
  if (!content().char_position) content().char_position = std::make_unique<CharPositionRecord>();
  MakeContentRich(*block_, content().anchor);
  SetTextBlockFrameSize(*block_, content().anchor, alignment, kind);
  return content().text;
}

void CTextEditor::BeginTextEditing(std::optional<IntPoint> click) {
  // An assignment, so flags left over from earlier use of the host are wiped.
  host_->flags = TextHostFlag::SelectionActive;
  host_->path_glyphs_drawn = 0;
  host_->editing_block = block_.get();
  GrowFrameToFitText(*block_);
  SetTimer(host_->window, kCaretTimer, kCaretTickMs, nullptr);
  if (block_->story()) {
    PlaceCaretInText(click);
  } else {
    PlaceCaretInEmptyText();
  }
}

void CTextEditor::PlaceCaretInText(std::optional<IntPoint> click) {
  TlTextFrame* const frame = block_->engine_frame();
  if (content().IsTextOnPath()) {
    host_->selection = TlPlaceCaretAtStart(context(), frame, block_->NewCharStyle(GetLinkedAttributes(*block_))).value;
    SetInsertionStyle(StyleAtCaret());
  }
  content().frame_binding->drawn_bounds = block_->GetTextBlockBounds(state_, BoundsMode::Mode1, {});
  if (!SelectWholeStory()) return;

  const bool has_lines = frame->first_line() != nullptr;
  // A frame can hold text without showing a line of it. A click then still counts if the text
  // overflows; otherwise no caret is placed, and the constructor shows no highlight.
  if (click && (has_lines || TlHasOverflow(*frame))) {
    const IntPoint point = MapToFrame(*block_, *click);
    // The click runs through the ordinary mouse handlers, press and release, and so selects just
    // as a real one would.
    OnButtonDown(point);
    OnButtonUp(point);
  } else if (has_lines) {
    RunCaretCommand(TlCaretCommand::FrameStart);
    SetInsertionStyle(StyleAtCaret());
  } else {
    caret_placed_ = false;
  }
}

void CTextEditor::PlaceCaretInEmptyText() {
  // Must precede placing the caret, which passes this style to the engine.
  SetInsertionStyle(block_->NewCharStyle(GetLinkedAttributes(*block_)));
  const TlPoint point = content().frame_geometry ? TlPoint{} : TlPoint{INT32_MAX, INT32_MAX};
  // Only the frame that heads a chain can start its story.
  TlTextFrame* const frame = GetFirstOfChain(*block_).engine_frame();
  host_->selection = TlPlaceCaretAtPoint(context(), frame, insertion_style_.get(), point).value;
}

CTextEditor::~CTextEditor() {
  // A destructor must not throw, so a lack of memory is swallowed here and only recorded.
  // ReleaseHost runs in any case, and before the attachment goes, because the host lives in it.
  const bool ended = content().frame_binding && IgnoringLackOfMemory([this] { EndTextEditing(); });
  ReleaseHost();
  // Both go first: a plain block has no host, and is measured on the way there.
  attachment_.reset();
  silenced_.reset();
  // Plain text has a single style, so a block with more stays rich. EndTextEditing has already
  // pruned the unused styles, which would otherwise count here.
  if (ended && content().char_styles.size() <= 1) IgnoringLackOfMemory([this] { block_->MakeTextBlockPlain(); });
}

void CTextEditor::EndTextEditing() {
  // Keys still waiting for the timer would be lost if the selection went first.
  FlushEditorKeys();
  HideSelectionHighlight(*host_);
  host_->flags.Clear(TextHostFlag::HighlightShown);
  if (TracksDrawnBounds()) content().frame_binding->bounds_tracking = false;
  if (block_->owner && !silenced_) {
    // Lets a block without a chain go through the same loop as the members of one.
    CTextBlock* const alone[] = {block_.get()};
    for (CTextBlock* member : block_->chain ? block_->chain->members() : alone) Redraw(*member);
  }
  host_->selection = nullptr;
  block_->PruneCharStyles();
}

void CTextEditor::ReleaseHost() {
  std::erase_if(EditorTimerMap(), [this](const auto& entry) { return entry.second == this; });
  if (host_->window) {
    KillTimer(host_->window, kCaretTimer);
    KillTimer(host_->window, kFlushTimer);
  }
  // Only true if the editor ends between a button press and its release.
  if (has_capture_) ReleaseCapture();
  content().path.selection_draws = 0;
  host_->selection = nullptr;
  host_->frame_under_pointer = nullptr;
  host_->path_hit_glyph = 0;
  host_->flags.Clear(TextHostFlag::KeyboardDrag | TextHostFlag::Overwrite);
  host_->window = nullptr;
}

void CTextEditor::Redraw(CTextBlock& block) {
  // The members of a chain may have different owners, so each is drawn under its own owner's
  // transform.
  const ScopedTransform own_transform(state_, block.owner ? block.owner->GetTransform() : TransformEntry());
  block.DrawTextBlock(state_, {});
}

void CTextEditor::ResetDrawnBounds() {
  if (!TracksDrawnBounds()) return;
  host_->path_glyphs_drawn = 0;
  content().frame_binding->drawn_bounds = block_->GetTextBlockBounds(state_, BoundsMode::Mode1, {});
}

void CTextEditor::InsertEditorText(std::string_view text, InsertOptions options) {
  BindHost();
  std::optional<ScopedHiddenHighlight> hidden;
  if (options.hide_highlight) hidden.emplace(*this);
  if (options.suspend_layout) TlSuspendLayout(context());
  if (host_->selection && !text.empty()) {
    // Keys typed earlier go in first, ahead of the inserted text.
    FlushEditorKeys();
    const CCharStyle* style = insertion_style_ ? insertion_style_.get() : pending_style_.get();
    // The charset decides how the bytes split into characters, so it must come from the style that
    // the text will get, with the content's font as the last resort.
    const uint8_t charset = GetFontRecordMetrics(style ? style->font : content().FontOrStock()).charset;
    // Untimed, but a full queue still flushes itself: 100 ordinary characters with no style
    // pending go in as 49, 49 and 2, the rest by the flush below.
    ForEachCharacter(text, charset, [&](TlCode code, size_t) { Enqueue(TlGetControlCharGlyph(code), false); });
    FlushEditorKeys();
  }
  // Outside the condition above, so that layout is resumed even when nothing was inserted.
  if (options.suspend_layout && TlResumeLayout(context()) == TlStatus::Ok) ProcessFrameUpdates(*host_, block_.get());
}

// Without `timed` the caller flushes what is left.
bool CTextEditor::Enqueue(TlCode code, bool timed) {
  if (!host_->selection) return false;
  const bool starts_batch = queue_.empty();
  // A pending style travels with the first key of a batch and is used once. If keys are already
  // queued, it stays pending for the next batch.
  const RefPtr<CCharStyle> style = starts_batch ? std::exchange(pending_style_, nullptr) : nullptr;
  queue_.push_back(TlMakeEditRecord(code, 0, style ? host_->KeepStyle(style) : nullptr));
  bool due = style || code == kTlNewParagraph || queue_.size() >= kFullQueue;
  if (starts_batch && timed) {
    // The timer callback is given only a window, and finds the editor through this entry.
    EditorTimerMap()[host_->window] = this;
    // Only the first key of a batch starts the timer, so steady typing cannot put the flush off.
    // With no window, or if the timer cannot be set, the key is applied at once.
    due |= !host_->window || !SetTimer(host_->window, kFlushTimer, kFlushDelayMs, EditorTimerProc);
  }
  if (due) FlushEditorKeys();
  return true;
}

void CALLBACK CTextEditor::EditorTimerProc(HWND window, UINT, UINT_PTR timer, DWORD) {
  // A window timer repeats until it is killed, and one flush is enough for a batch. Taking the
  // entry out of the map as well means that a late tick finds no editor.
  KillTimer(window, timer);
  if (const auto entry = EditorTimerMap().extract(window)) {
    IgnoringLackOfMemory([&] { entry.mapped()->FlushEditorKeys(); });
  }
}

void CTextEditor::FlushEditorKeys() {
  // Comes before the early return, since callers use this method also to have the host bound,
  // whether or not keys are waiting.
  BindHost();
  if (queue_.empty() || !host_->selection) return;
  // While a keyboard drag is on, the highlight is the engine's.
  std::optional<ScopedHiddenHighlight> hidden;
  if (host_->flags.Has(TextHostFlag::HighlightShown)) hidden.emplace(*this);

  TextFrameBinding& binding = *content().frame_binding;
  // Empty bounds mean that no drawing of the path text is on record, so ShowEdits has to redraw
  // all of it.
  const bool path_is_stale = content().IsTextOnPath() && binding.drawn_bounds.IsEmpty();
  binding.bounds_tracking |= path_is_stale;
  if (ApplyQueue() == TlStatus::Ok) ShowEdits(path_is_stale);
  GrowFrameToFitText(*block_);
}

TlStatus CTextEditor::ApplyQueue() {
  // The queue is emptied before the edits run, so a flush that they set off finds nothing to apply
  // twice.
  std::vector<TlEditRecord> records = std::exchange(queue_, {});
  // A first deletion takes only the selected text with it, so a run of them goes one at a time.
  const bool singly =
      records.size() >= 2 && records[0].command.code == kTlDeleteBefore && records[1].command.code == kTlDeleteBefore;
  if (!singly) return TlApplyTextEdits(context(), *host_->selection, records);
  TlStatus status = TlStatus::Ok;
  // Three backspaces over a selection thus remove it and then two characters. The status is that
  // of the last edit.
  for (TlEditRecord& record : records) status = TlApplyTextEdits(context(), *host_->selection, {&record, 1});
  return status;
}

void CTextEditor::ShowEdits(bool path_is_stale) {
  const bool on_path = content().IsTextOnPath();
  if (on_path) {
    const std::optional<SelectionEnds> ends = GetEditorSelectionEnds();
    const ParagraphRecord* paragraph = GetLinkedParagraphRecord(*block_);
    // Both ends lie beyond the glyphs last drawn: with five drawn and a sixth typed at the end,
    // the offset 6 exceeds 5. Such text on a path with default alignment is redrawn whole, without
    // the frame update below.
    const bool appended =
        ends && std::min(ends->first.offset, ends->second.offset) > std::ssize(content().path.glyph_matrices) &&
        paragraph && paragraph->alignment == TextAlignment::Default;
    if (path_is_stale || appended) {
      ++content().path.selection_draws;
      return Redraw(*block_);
    }
  }
  // Puts the selection aside while the frames are updated; its destructor brings it back against
  // the story as it stands after the edits.
  const ScopedSavedSelection saved(*this);
  if (on_path || !InKeyboardDrag()) ProcessFrameUpdates(*host_, block_.get(), on_path);
}

}  // namespace vrt
