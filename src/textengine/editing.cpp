/*
 * Carries out edits on a selection: typed records, style and case changes, copying, cutting,
 * pasting and deleting. A changing call checks and orders the selection, changes paragraphs, lays
 * the text out from the first one affected, and only then settles the selection, since positions
 * refer to lines that the layout may replace. A batch of records puts the layout off across
 * consecutive edits. The frames that changed are left in the context's update list, which is
 * cleared once the selection has proved valid.
 */
#include "textengine/editing.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/scope.h"
#include "textengine/caret_commands.h"
#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/paragraph_lines.h"
#include "textengine/selection.h"
#include "textengine/story_flow.h"

namespace vrt {
namespace {

// The selection to work on, anchor first; none when it is not valid.
std::optional<TlSelection> BeginEdit(TlContext& context, TlSelection selection) {
  // Completes a copy, so the caller's selection stays as it was. When it is not valid, the
  // previous update list is kept too.
  if (!TlCompleteSelection(context, selection)) return std::nullopt;
  context.updates.clear();
  return TlNormalizeSelection(selection);
}

TlStatus FinishEdit(TlContext& context, const TlSelection& edited, TlCaret caret, TlSelection& selection) {
  // Uses the frame and paragraph of the anchor from before the edit; that paragraph outlives the
  // deletion. The caret is looked up only after the layout.
  const TlStatus status = TlReflowAfterEdit(context, edited.anchor.frame, edited.anchor.paragraph);
  const TlTextPosition position = TlPositionAt(*caret.paragraph, caret.offset);
  selection = {position, position, true};
  TlRevalidateSelection(context, selection);
  return status;
}

// The anchor's paragraph is the one that survives.
TlCaret DeleteSelectedText(TlContext& context, const TlSelection& ordered) {
  TlParagraph& first = *ordered.anchor.paragraph;
  TlParagraph& last = *ordered.active.paragraph;
  const TlCaret caret{&first, ordered.anchor.offset};
  if (&first == &last) {
    // A caret has nothing to delete, and its own position is returned.
    if (!TlIsCaret(ordered)) TlDeleteParagraphText(context, first, caret.offset, ordered.active.offset);
    return caret;
  }
  // From offset 3 in A to offset 2 in C: A keeps its first 3 characters, B is freed whole, and C
  // loses its first 2. The loop follows `next` until it meets `last`, so the anchor has to come
  // first.
  TlDeleteParagraphText(context, first, caret.offset, kTlParagraphEnd);
  while (first.next != &last) TlFreeParagraph(context, *first.next);
  // Either way `last` ceases to exist: it is freed outright, or what is left of it joins `first`.
  if (TlDeleteParagraphText(context, last, 0, ordered.active.offset)) {
    TlFreeParagraph(context, last);
  } else {
    TlJoinWithPrevious(context, last);
  }
  TlRenumberParagraphs(first);
  return caret;
}

// `change` must keep the length of the text, because the same range is used afterwards to flag
// lines, and the caller's selection is kept and only revalidated.
template <class Change>
TlStatus ChangeSelectedText(TlContext& context, TlSelection& selection, Change change) {
  const std::optional<TlSelection> work = BeginEdit(context, selection);
  if (!work) return TlStatus::NotAnObject;
  TlForEachSelectedRange(*work, [&](TlParagraph& paragraph, TlTextRange range) {
    change(paragraph, range);
    TlFlagLinesInRange(paragraph, range.start, range.end);
  });
  const TlStatus status = TlReflowAfterEdit(context, work->anchor.frame, work->anchor.paragraph);
  TlRevalidateSelection(context, selection);
  return status;
}

// Applies edit records at a caret, and lays the text out only when a caret move needs the lines, and at the end.
class EditBatch {
 public:
  // `caret_` is declared before the two start members, whose initialisers read it; changing the
  // order of the members would break this. They hold where the caret was before anything was
  // deleted.
  EditBatch(TlContext& context, const TlSelection& ordered, TlCode first_code)
      : context_(context), caret_(ordered.anchor), start_frame_(caret_.frame), start_line_(LineNumber()) {
    if (TlIsCaret(ordered)) return;
    // An editing command replaces the selection. Right and down start from its active end, while
    // left and up start from the anchor, where the caret already is.
    if (TlIsEditingCode(first_code)) {
      const TlCaret caret = DeleteSelectedText(context, ordered);
      Follow({caret, caret.paragraph});
      spare_character_ = first_code == kTlDeleteBefore || first_code == kTlDeleteAfter;
    } else if (first_code == kTlCaretRight || first_code == kTlCaretDown) {
      caret_ = ordered.active;
    }
  }

  void Apply(TlEditRecord& record) {
    TlEditCommand& command = record.command;
    // The flag is cleared by the first record whatever happens, so a single deletion at most is
    // skipped.
    if (std::exchange(spare_character_, false) || command.done) return;
    if (TlIsEditingCode(command.code)) {
      Follow(TlApplyEditCommand(context_, {caret_.paragraph, caret_.offset}, command));
      return;
    }
    // A caret move needs up-to-date lines, so the edits gathered so far are laid out first.
    LayOut();
    // A move that was carried out before has `forward` set, and now puts the recorded caret back
    // instead of moving. If that position has no paragraph, the caret stays.
    if (command.forward) {
      const TlSelection& restored = *TlMakeSelection(context_, record.position, record.position);
      if (restored.anchor.paragraph) caret_ = restored.anchor;
      return;
    }
    // Recorded after the layout and before the move, so that it describes the text as it now
    // stands.
    record.position = TlPositionToInfo(context_, caret_);
    command.forward = true;
    // For a caret move this sets only the result kind; the outcome holds no change and can be
    // dropped.
    TlApplyEditCommand(context_, {caret_.paragraph, caret_.offset}, command);
    // A move that had nowhere to go is marked done, so undoing it does not move the caret either.
    command.done = !TlMoveCaret(context_, caret_, command.code);
  }

  TlStatus Finish(TlSelection& selection) {
    // The line number below needs a caret with a line, which it lacks until pending changes are
    // laid out.
    LayOut();
    TlRecomputePosition(context_, caret_);
    if (caret_.frame) {
      const int32_t end_line = LineNumber();
      TlFlagFrameUpdateEdit(context_, *caret_.frame,
                            {std::min(start_line_, end_line), std::max(start_line_, end_line)});
    }
    // With no update listed, the frame where the batch began is reported only if it has overflow.
    // If the caret had no frame then but has one now, that frame is reported in any case.
    if (context_.updates.empty()) {
      TlTextFrame* reported = start_frame_ ? start_frame_ : caret_.frame;
      if (reported && (!start_frame_ || TlHasOverflow(*reported))) TlAddFrameUpdate(context_, *reported);
    }
    selection = {caret_, caret_, true};
    return status_;
  }

 private:
  int32_t LineNumber() const { return caret_.line ? TlSelectionLineNumber(*caret_.line) : 1; }

  void Follow(const TlEditOutcome& outcome) {
    if (!outcome.changed) return;
    // A join frees a paragraph, and then changes the one before it.
    if (!TlIsObjectOfContext(context_, first_changed_)) first_changed_ = nullptr;
    // Keeps the earliest changed paragraph, so that one layout covers all edits since the last.
    first_changed_ = TlEarlierParagraph(first_changed_, outcome.changed);
    // Noted before the caret is replaced, as the new position may have no frame.
    if (caret_.frame) edited_frame_ = caret_.frame;
    caret_ = TlPositionAt(*outcome.caret.paragraph, outcome.caret.offset);
  }

  void LayOut() {
    if (!first_changed_) return;
    // Both members are emptied as they are passed on, so another call does nothing until the next
    // edit. The first failure is the status that is kept.
    const TlStatus status =
        TlReflowAfterEdit(context_, std::exchange(edited_frame_, nullptr), std::exchange(first_changed_, nullptr));
    if (status_ == TlStatus::Ok) status_ = status;
    TlRecomputePosition(context_, caret_);
  }

  TlContext& context_;
  TlTextPosition caret_;  // has no line while there are changes to lay out
  TlTextFrame* const start_frame_;
  const int32_t start_line_;
  TlParagraph* first_changed_ = nullptr;
  TlTextFrame* edited_frame_ = nullptr;
  bool spare_character_ = false;  // the first record has done its work by deleting the selection
  TlStatus status_ = TlStatus::Ok;
};

}  // namespace

TlStatus TlReflowAfterEdit(TlContext& context, TlTextFrame* frame, TlParagraph* paragraph) {
  // A deferred layout starts at the frame that is flagged, and an edit can reach back into earlier ones.
  return TlReflowFromFrame(context, context.auto_layout ? frame : TlGetChainHead(frame), paragraph);
}

// Records are rewritten in place, so afterwards they hold what is needed to undo them. With no
// records the selection is left alone, but the update list has been cleared.
TlStatus TlApplyTextEdits(TlContext& context, TlSelection& selection, std::span<TlEditRecord> records) {
  const std::optional<TlSelection> work = BeginEdit(context, selection);
  if (!work) return TlStatus::NotAnObject;
  if (records.empty()) return TlStatus::Ok;
  EditBatch batch(context, *work, records.front().command.code);
  for (TlEditRecord& record : records) batch.Apply(record);
  return batch.Finish(selection);
}

TlStatus TlSetSelectionStyle(TlContext& context, TlSelection& selection, TlStyle style) {
  return ChangeSelectedText(context, selection, [&](TlParagraph& paragraph, TlTextRange range) {
    TlSetParagraphStyle(context, paragraph, range.start, range.end, style);
  });
}

TlStatus TlChangeSelectionCase(TlContext& context, TlSelection& selection, TlCaseMode mode) {
  return ChangeSelectedText(context, selection, [&](TlParagraph& paragraph, TlTextRange range) {
    TlChangeParagraphCase(context, paragraph, range.start, range.end, mode);
  });
}

// Links one new paragraph per selected range into a list apart from the story. `last` is used
// after the loop, so a valid selection has to yield at least one range.
TlResult<TlParagraph*> TlCopySelection(TlContext& context, const TlSelection& selection) {
  if (!TlIsValidSelection(context, selection)) return TlStatus::NotAnObject;
  TlParagraph* last = nullptr;
  TlForEachSelectedRange(selection, [&](const TlParagraph& paragraph, TlTextRange range) {
    TlParagraph& piece = TlCopyParagraphRange(context, paragraph, range.start, range.end);
    if (last) TlLinkChainAfter(*last, piece);
    last = &piece;
  });
  TlRenumberParagraphs(*last);
  return &TlStoryHead(*last);
}

TlResult<TlParagraph*> TlCutSelection(TlContext& context, TlSelection& selection) {
  TlResult<TlParagraph*> cut = TlCopySelection(context, selection);
  // The copy comes first, as the deletion frees paragraphs. If it fails, the text is left alone.
  if (cut.ok()) cut.status = TlDeleteSelection(context, selection);
  return cut;
}

TlStatus TlDeleteSelection(TlContext& context, TlSelection& selection) {
  const std::optional<TlSelection> work = BeginEdit(context, selection);
  if (!work) return TlStatus::NotAnObject;
  return FinishEdit(context, *work, DeleteSelectedText(context, *work), selection);
}

TlStatus TlPasteParagraphs(TlContext& context, TlSelection& selection, TlParagraph* list) {
  // The checks all come before the deletion, so a refused paste leaves the text as it was.
  if (!TlIsObjectOfContext(context, list)) return TlStatus::NotAnObject;
  const std::optional<TlSelection> work = BeginEdit(context, selection);
  if (!work) return TlStatus::NotAnObject;
  // Deleting the selection could free part of a list that lies in its story.
  if (&TlStoryHead(*list) == TlGetSelectionFrameChain(context, *work)) return TlStatus::BadLink;

  TlCaret caret = DeleteSelectedText(context, *work);
  // Read after the deletion, at the place of insertion. Only paragraphs without a start style take
  // it.
  const TlStyle style = TlGetParagraphStyleAt(*caret.paragraph, caret.offset);
  for (TlParagraph* paragraph = list; paragraph; paragraph = paragraph->next) {
    if (!TlGetParagraphStartStyle(*paragraph)) TlSetParagraphStyle(context, *paragraph, 0, kTlParagraphEnd, style);
    paragraph->flags.Set(TlObjectFlag::WidthsPending);
  }
  // Several paragraphs are linked into the story, which can put the caret in another paragraph;
  // the text of a single one goes into the caret's own.
  if (list->next) {
    caret = TlPasteParagraphList(context, caret, *list);
  } else {
    caret.offset = TlInsertParagraphText(context, *caret.paragraph, *list, caret.offset);
  }
  return FinishEdit(context, *work, caret, selection);
}

// Works on copies, so the caller's list keeps its styles and links. The scope guard runs after the
// paste, whether it succeeds or not.
TlStatus TlPasteParagraphCopies(TlContext& context, TlSelection& selection, const TlParagraph* list, TlStyle style) {
  TlParagraph* copies = TlCopyParagraphs(context, list);
  const ScopeExit free_copies([&] { TlFreeParagraphList(context, copies); });
  for (TlParagraph* copy = copies; copy; copy = copy->next)
    TlSetParagraphStyle(context, *copy, 0, kTlParagraphEnd, style);
  return TlPasteParagraphs(context, selection, copies);
}

}  // namespace vrt
