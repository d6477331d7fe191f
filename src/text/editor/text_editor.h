// Edits the text of one block: it keeps the caret and the highlight, types in batches, formats the selection, and takes
// the keyboard and mouse input of a window. The legacy importer builds formatted text with it.
#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "render/state/render_scopes.h"
#include "text/block/rich_text_drawing.h"
#include "text/block/text_attributes.h"
#include "text/block/text_block.h"
#include "text/block/text_host.h"
#include "textengine/caret_commands.h"
#include "textengine/editing.h"

namespace vrt {

// Paragraphs and offsets count from 0.
struct TextPlace {
  int32_t paragraph = 0;
  int32_t offset = 0;

  friend auto operator<=>(TextPlace, TextPlace) = default;
};

struct SelectionEnds {
  TextPlace first;
  TextPlace second;

  friend bool operator==(const SelectionEnds&, const SelectionEnds&) = default;
};

enum class KeyModifier : uint32_t { Drag = 0x1, Shift = 0x2 };
void EnableFlags(KeyModifier);

// Whether an operation erases and draws the highlight as it goes.
enum class Highlight { Update, Leave };

struct InsertOptions {
  bool hide_highlight = false;
  bool suspend_layout = false;
};

class CTextEditor : Pinned {
 public:
  static constexpr UINT_PTR kCaretTimer = 50;  // its ticks go to the window
  static constexpr UINT_PTR kFlushTimer = 51;

  // Makes a plain block rich, and puts the caret at `click` or else at the start. On the shared render state nothing is
  // ever painted. The state must outlive the editor.
  CTextEditor(HWND window, CRenderState& state, RefPtr<CTextBlock> block, std::optional<IntPoint> click = std::nullopt,
              Highlight highlight = Highlight::Update);
  // Applies what is queued, draws the text again, and makes the block plain if it is simple enough.
  ~CTextEditor();

  // False when the frame has no line to put the caret in.
  bool caret_placed() const { return caret_placed_; }

  // --- Typing ---

  void InsertEditorText(std::string_view text, InsertOptions options = {});
  // The code reaches the text within 75 ms. False without a selection.
  bool QueueEditorKey(TlCode code) { return Enqueue(code, /*timed=*/true); }
  void FlushEditorKeys();

  // --- The selection. A null state is the editor's own. ---

  // Only the first of several saves counts.
  void SaveEditorSelection(CRenderState* state = nullptr, Highlight highlight = Highlight::Update);
  void RestoreEditorSelection(CRenderState* state = nullptr, Highlight highlight = Highlight::Update);

  std::optional<SelectionEnds> GetEditorSelectionEnds();
  // False, with nothing changed, when the second end lies beyond the story.
  bool SetEditorSelectionEnds(SelectionEnds ends);
  int32_t GetEditorParagraphCount() const;
  // That of the selection's second end; -1 without a selection.
  int32_t GetCaretParagraphNumber();
  bool SelectEditorParagraph(int32_t number);

  // --- Formatting: of the selected text, or for a caret of what is typed next ---

  // `number` counts from 1; 0 and -1 stand for the caret's paragraph.
  std::optional<ParagraphRecord> GetParagraphRecordAt(int32_t number);
  bool ApplyEditorParagraphRecord(ParagraphRecord values, ParagraphMask mask = {});
  bool ApplyEditorCharPositionRecord(const CharPositionRecord& values, PositionMask mask = {});
  bool ApplyEditorFontRecord(const FontRecord& values, FontMask mask = {});

  // --- Window input. Points are in the coordinates of the block's frames. ---

  // WM_KEYDOWN and WM_CHAR. True when something was queued.
  bool HandleKeyMessage(UINT message, WPARAM key, LPARAM key_data, Flags<KeyModifier> modifiers = {});
  bool OnKeyInput(UINT message, WPARAM key, uint16_t repeat, Flags<KeyModifier> modifiers);

  bool OnButtonDown(IntPoint point);
  bool OnMouseMove(IntPoint point);
  bool OnButtonUp(IntPoint point);

  // Shows a second caret where something would be dropped.
  bool BeginDragOver(IntPoint point);
  bool DragOver(IntPoint point);
  void EndDragOver();

 private:
  using Commands = std::initializer_list<TlCaretCommand>;
  class ScopedHiddenHighlight;
  class ScopedSavedSelection;

  static void CALLBACK EditorTimerProc(HWND window, UINT message, UINT_PTR timer, DWORD time);

  TextContent& content() const { return block_->content; }
  TlContext& context() const { return host_->context(); }
  bool TracksDrawnBounds() const { return !content().IsTextInShape(); }
  void BindHost(CRenderState* state = nullptr) { host_->render_state = state ? state : &state_; }

  std::string TakeOverPlainText();
  void BeginTextEditing(std::optional<IntPoint> click);
  void PlaceCaretInText(std::optional<IntPoint> click);
  void PlaceCaretInEmptyText();
  void EndTextEditing();
  void ReleaseHost();
  void Redraw(CTextBlock& block);
  void ResetDrawnBounds();

  bool Enqueue(TlCode code, bool timed);
  TlStatus ApplyQueue();
  void ShowEdits(bool path_is_stale);

  bool SelectWholeStory();
  bool RunCaretCommand(TlCaretCommand command);
  void ExtendSelectionToParagraphs();
  CCharStyle* StyleAtCaret();
  void SetInsertionStyle(CCharStyle* style) { insertion_style_ = pending_style_ = style; }

  template <class Change>
  bool ChangeInsertionStyle(Change change);
  void RefreshInsertionStyle();
  bool ApplyParagraphToSelectionStyles(const ParagraphRecord& values, ParagraphMask mask, bool relayout);
  bool ApplyPositionToSelectionStyles(const CharPositionRecord& values, Flags<PositionField> fields);
  bool ApplyFontToSelectionStyles(const FontRecord& values, Flags<FontField> fields);

  void EnsureEditorSelection();
  bool OnKeyDown(WPARAM key, uint16_t repeat, bool shift);
  bool OnCharacter(TlCode character, uint16_t repeat, bool shift);
  bool QueueRepeated(TlCode code, uint16_t repeat);
  void MoveBy(Commands commands);
  bool AdvanceBy(Commands commands);
  void MoveByUnit(WPARAM arrow);
  void SelectWordToDelete(TlCode deletion);
  std::optional<TlCode> CharacterBeforeCaret();
  int32_t ActiveOffset();

  bool InKeyboardDrag() const { return host_->flags.Has(TextHostFlag::KeyboardDrag); }
  void BeginKeyboardDrag();
  void EndKeyboardDrag();
  void MoveDragPoint(TlCode code);
  void MoveDragPointByCommands(Commands commands);
  void DragToCaret();

  bool BeginSelectionAt(IntPoint point);
  bool ExtendSelectionTo(IntPoint point);
  bool TakeDraggedSelection();
  bool FindFrameUnder(IntPoint point);
  int32_t PathGlyphAt(IntPoint point) const;
  bool HitTestPathText(IntPoint point);
  bool ExtendPathSelection(IntPoint point);
  void InvertDropCaret(const TlSelectionInfo& caret);

  CRenderState& state_;
  const RefPtr<CTextBlock> block_;
  std::optional<ScopedOutputFlags> silenced_;
  std::optional<TextHostScope> attachment_;
  TextHost* const host_;
  bool caret_placed_ = true;

  std::vector<TlEditRecord> queue_;
  RefPtr<CCharStyle> insertion_style_;
  RefPtr<CCharStyle> pending_style_;  // goes into the next record that starts a batch
  std::optional<TlSelectionInfo> saved_selection_;

  bool button_pressed_ = false;
  bool has_capture_ = false;
  std::optional<IntPoint> drag_over_point_;
  std::optional<TlSelectionInfo> drop_caret_;  // while one is shown
  bool was_pointer_editing_ = false;
};

}  // namespace vrt
