// What the editor's operations put aside while they work.
#pragma once

#include "base/out_of_memory.h"
#include "text/block/selection_display.h"
#include "text/editor/text_editor.h"

namespace vrt {

class CTextEditor::ScopedHiddenHighlight : Pinned {
 public:
  explicit ScopedHiddenHighlight(CTextEditor& editor) : host_(*editor.host_) { HideSelectionHighlight(host_); }
  ~ScopedHiddenHighlight() {
    IgnoringLackOfMemory([this] { ShowSelectionHighlight(host_); });
  }

 private:
  TextHost& host_;
};

// Does nothing when the selection has been saved already.
class CTextEditor::ScopedSavedSelection : Pinned {
 public:
  explicit ScopedSavedSelection(CTextEditor& editor)
      : editor_(editor), saved_(editor.host_->flags.Has(TextHostFlag::SelectionActive)) {
    if (saved_) editor_.SaveEditorSelection();
  }
  ~ScopedSavedSelection() {
    if (saved_) IgnoringLackOfMemory([this] { editor_.RestoreEditorSelection(); });
  }

 private:
  CTextEditor& editor_;
  bool saved_;
};

}  // namespace vrt
