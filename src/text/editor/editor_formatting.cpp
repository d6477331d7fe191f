// Applies paragraph, position and font records to the editor's selection.
#include "text/block/frame_binding.h"
#include "text/block/kept_selection.h"
#include "text/block/linked_text.h"
#include "text/block/style_changes.h"
#include "text/block/text_frame_placement.h"
#include "text/editor/editor_scopes.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

// The tuple holds references, so it serves only for a comparison made while both records live. The
// embedded code is not among the ten fields, so two records that differ only there compare equal.
auto ComparedFields(const ParagraphRecord& record) {
  return std::tie(record.tab_stops, record.alignment, record.space_before, record.space_after, record.line_spacing,
                  record.left_indent, record.right_indent, record.first_line_count, record.first_line_indent,
                  record.paragraph_value);
}

// The set only points into the style and owns nothing, so the style must outlive it. A fill, pen
// or shadow that the style lacks comes out as null.
TextAttributeSet AttributesOf(const CCharStyle& style) {
  return {&style.font,     &style.paragraph,  &style.position, style.fill.get(), style.background_fill.get(),
          style.pen.get(), style.shadow.get()};
}

}  // namespace

// Positive numbers count from one: 3 skips two paragraphs. Both 0 and -1 mean the caret's
// paragraph, whose own number counts from zero and so is already the count to skip. Keys still
// queued go into the text first, as they may add paragraphs.
std::optional<ParagraphRecord> CTextEditor::GetParagraphRecordAt(int32_t number) {
  FlushEditorKeys();
  if (!host_->selection || number < -1) return std::nullopt;
  TlParagraph* paragraph = block_->story();
  const int32_t skipped = number > 0 ? number - 1 : GetCaretParagraphNumber();
  if (paragraph && skipped > 0) paragraph = TlNthParagraph(context(), *paragraph, skipped);
  const CCharStyle* style = paragraph ? AsCharStyle(TlGetParagraphStartStyle(*paragraph)) : nullptr;
  if (!style) return std::nullopt;
  ParagraphRecord record = style->paragraph;
  record.embedded_code = EmbeddedObjectCode::Floating;
  return record;
}

// Makes the style for what is typed next: that at the caret, with what `change` replaces in its attributes.
template <class Change>
bool CTextEditor::ChangeInsertionStyle(Change change) {
  const CCharStyle* at_caret = StyleAtCaret();
  if (!at_caret) return false;
  // The attributes still point into the caret's style, which is not altered itself: `change` swaps
  // pointers in the set, and a new style is made from the result.
  TextAttributeSet attributes = AttributesOf(*at_caret);
  change(attributes);
  SetInsertionStyle(block_->NewCharStyle(attributes));
  return true;
}

// Typing a space and deleting it makes the engine take the style at the caret, even in an empty paragraph.
void CTextEditor::RefreshInsertionStyle() {
  // This reference keeps the style alive while the flushes may put another in its place. Each key
  // is flushed on its own, and the style is set again after each, so that it also holds for what
  // is typed next.
  const RefPtr<CCharStyle> style = insertion_style_;
  for (const TlCode code : {kTlSpace, kTlDeleteBefore}) {
    Enqueue(code, false);
    FlushEditorKeys();
    SetInsertionStyle(style.get());
  }
}

bool CTextEditor::ApplyEditorParagraphRecord(ParagraphRecord values, ParagraphMask mask) {
  FlushEditorKeys();
  // Taken before ExtendSelectionToParagraphs widens the selection, so that the user's own ends can
  // be put back afterwards.
  const std::optional<TlSelectionInfo> before = GetSelectionEnds(*host_);
  if (!before) return false;
  LimitIndents(values);
  const ScopedSavedSelection saved(*this);
  // The linked record has to change first, because the branch for an empty paragraph below builds
  // its insertion style from it.
  ApplyLinkedParagraphRecord(*block_, values, mask, ApplyTo::Content);
  ExtendSelectionToParagraphs();

  bool applied = true;
  // The selection now covers whole paragraphs, so it is collapsed only if there is no text in
  // them. Then no character carries a style to replace, and the change goes into the insertion
  // style instead.
  if (!IsSelectionCollapsed(host_->selection)) {
    applied = ApplyParagraphToSelectionStyles(values, mask, /*relayout=*/false);
    PutSelectionBack(*host_, before);
  } else if (ChangeInsertionStyle([&](TextAttributeSet& set) { set.paragraph = GetLinkedParagraphRecord(*block_); })) {
    RefreshInsertionStyle();
    if (content().HasNoFrameGeometry()) applied = ApplyParagraphToSelectionStyles(values, mask, /*relayout=*/true);
  }
  GrowFrameToFitText(*block_);
  return applied;
}

bool CTextEditor::ApplyParagraphToSelectionStyles(const ParagraphRecord& values, ParagraphMask mask, bool relayout) {
  // No mask means all fields. Where a mask is given but the content does not take the alignment,
  // that field is cleared from this method's own copy of the mask.
  const bool realigns = (!mask || mask->Has(ParagraphField::Alignment)) && TakesAlignment(content(), values.alignment);
  if (mask && !realigns) mask->Clear(ParagraphField::Alignment);
  const auto change = [&](CCharStyle& style) {
    ChangeStyleParagraph(style, values, mask);
    // Runs once for each style that is replaced, so realigning asks for a new layout only if some
    // style really changed. When `keeps` holds back all of them, `relayout` stays as the caller
    // passed it.
    relayout |= realigns && content().HasNoFrameGeometry();
  };
  // All ten compared fields count here, whatever the mask says. A style that already matches is
  // left alone unless it has a floating or first-skipping embedded object.
  const auto keeps = [&](const CCharStyle& style) {
    return ComparedFields(style.paragraph) == ComparedFields(values) &&
           !style.embedded.HasAny(EmbeddedObject::Floating | EmbeddedObject::SkipFirst);
  };
  if (!ReplaceSelectedStyles(*block_, change, keeps)) return false;
  if (!relayout) {
    ProcessFrameUpdates(*host_, block_.get());
    return true;
  }
  const auto kind = static_cast<TextLayoutKind>(GetFrameLayoutKind(*content().frame_binding));
  NotifyTextAreaChanged(*host_);
  return SetTextBlockFrameSize(*block_, content().anchor, values.alignment, kind);
}

bool CTextEditor::ApplyEditorCharPositionRecord(const CharPositionRecord& values, PositionMask mask) {
  FlushEditorKeys();
  const ScopedSavedSelection saved(*this);
  ApplyLinkedCharPositionRecord(*block_, values, mask, ApplyTo::Content);
  // Without a selection the record applies to the whole story. If that cannot be selected, the
  // answer is false although the linked record has already changed.
  if (!host_->selection && !SelectWholeStory()) return false;
  if (IsSelectionCollapsed(host_->selection)) {
    return ChangeInsertionStyle([&](TextAttributeSet& set) { set.position = GetLinkedCharPositionRecord(*block_); });
  }

  const std::optional<TlSelectionInfo> before = GetSelectionEnds(*host_);
  const Flags<PositionField> fields = mask.value_or(kAllPositionFields);
  // Two passes, because the fields differ in reach: all but the font apply to exactly what is
  // selected, while the font needs whole paragraphs. The ends kept above undo that widening.
  bool applied = ApplyPositionToSelectionStyles(values, fields.Without(PositionField::Font));
  if (applied && fields.Has(PositionField::Font)) {
    // The font is that of a paragraph's initial letter.
    ExtendSelectionToParagraphs();
    applied = ApplyPositionToSelectionStyles(values, PositionField::Font);
    if (!applied) DropInitialFont(GetFirstOfChain(*block_).content);
  }
  PutSelectionBack(*host_, before);
  GrowFrameToFitText(*block_);
  return applied;
}

bool CTextEditor::ApplyPositionToSelectionStyles(const CharPositionRecord& values, Flags<PositionField> fields) {
  bool fits = true;
  const bool applied = ReplaceSelectedStyles(*block_, [&](CCharStyle& style) {
    CopyPositionFields(style.position, values, fields);
    // With `&=` the call is made for every style, so one failure does not stop the rest from
    // changing. It only turns the final answer to false, and the frames are still updated.
    if (fields.Has(PositionField::Font)) fits &= ApplyCharPositionFont(style, values, *content().frame_binding);
  });
  if (applied) ProcessFrameUpdates(*host_, block_.get());
  return applied && fits;
}

bool CTextEditor::ApplyEditorFontRecord(const FontRecord& values, FontMask mask) {
  FlushEditorKeys();
  const ScopedSavedSelection saved(*this);
  ApplyLinkedFontRecord(*block_, values, mask, ApplyTo::Content);
  if (!host_->selection) {
    // A caret command needs a selection to work on, so the whole story is selected before the
    // caret goes to the start of the frame.
    if (!SelectWholeStory()) return false;
    RunCaretCommand(TlCaretCommand::FrameStart);
    SetInsertionStyle(StyleAtCaret());
  }

  const FontRecord* linked = GetLinkedFontRecord(*block_);
  // A copy, since the insertion style's attributes point at it below. It comes from the linked
  // record where there is one, read after the change above was applied to it; otherwise the
  // caller's values are used as they are.
  const FontRecord font = linked ? *linked : values;
  const std::optional<TlSelectionInfo> before = GetSelectionEnds(*host_);
  bool applied = false;
  if (IsSelectionCollapsed(host_->selection)) {
    applied = ChangeInsertionStyle([&](TextAttributeSet& set) { set.font = &font; });
    if (applied) RefreshInsertionStyle();
  } else {
    applied = ApplyFontToSelectionStyles(font, mask.value_or(kAllFontFields));
    if (!applied) DropInitialFont(GetFirstOfChain(*block_).content);
  }
  RebuildTextPath(*block_);
  PutSelectionBack(*host_, before);
  GrowFrameToFitText(*block_);
  return applied;
}

bool CTextEditor::ApplyFontToSelectionStyles(const FontRecord& values, Flags<FontField> fields) {
  bool fits = true;
  const bool applied = ReplaceSelectedStyles(
      *block_, [&](CCharStyle& style) { fits &= ChangeStyleFont(style, values, fields, content()); });
  if (applied) ProcessFrameUpdates(*host_, block_.get());
  return applied && fits;
}

}  // namespace vrt
