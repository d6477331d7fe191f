/*
 * Applies pens, fills, shadows, fonts and records to a text block on two levels: the content's own
 * copy and, for rich text, the styles of its story. The content is changed first; then the whole
 * story is selected in the engine and its styled runs get changed copies of their styles. Frame
 * updates left from earlier work are cleared before that swap, and those it causes are processed
 * after it. Growing the frame comes last, when the text has its new look. The field copiers at the
 * end serve both levels.
 */
#include "text/block/text_attributes.h"

#include <algorithm>

#include "text/block/frame_binding.h"
#include "text/block/measuring.h"
#include "text/block/selection_display.h"
#include "text/block/style_changes.h"
#include "text/block/text_frame_placement.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

// Plain content stops here whatever the reach, because the functions that change the story use the
// block's host without a check, and a plain block need not have one.
bool ReachesStory(const CTextBlock& block, ApplyTo reach) {
  return !block.content.plain && (reach == ApplyTo::Story || reach == ApplyTo::StoryAndGrowFrame);
}

void GrowIfAsked(CTextBlock& block, ApplyTo reach) {
  if (reach == ApplyTo::ContentAndGrowFrame || reach == ApplyTo::StoryAndGrowFrame) GrowFrameToFitText(block);
}

void RedrawWholePath(CTextBlock& block) {
  if (block.host) NotifyTextAreaChanged(*block.host);
}

// Gives each run of the story a copy of its style that `change` has seen. The whole story is left selected.
bool ReplaceStoryStyles(CTextBlock& block, const StyleChange& change) {
  TextHost& host = *block.host;
  const MeasuringContextScope measuring(host);
  TlContext& context = host.context();
  const TlResult<TlSelection*> all = TlSelectAtPoint(context, block.engine_frame(), {}, TlSelectionUnit::Story);
  // Set even when nothing was selected, so that no older selection remains.
  host.selection = all.value;
  // Whoever processes the updates afterwards then sees those of this change only.
  context.updates.clear();
  // Nothing to select is a success unless the engine reports an error.
  if (!all.value) return all.ok();
  return ReplaceSelectedStyles(block, change);
}

void AfterLookChanged(CTextBlock& block) {
  GrowFrameToFitText(block);
  if (block.content.IsTextOnPath()) RedrawWholePath(block);
}

// The two member pointers name the same attribute in the content and in a style, which lets pen,
// fill and shadow share this code.
template <class Attribute>
void SetAttribute(CTextBlock& block, const Attribute* attribute, std::unique_ptr<Attribute> TextContent::*own,
                  std::unique_ptr<Attribute> CCharStyle::*of_style) {
  // The clone is made before the assignment frees the old attribute, and the styles are cloned
  // from the new one. The argument may therefore be the content's own attribute, though it is gone
  // after this line.
  const Attribute* kept = (block.content.*own = CloneOrNull(attribute)).get();
  if (block.content.plain) return;
  ReplaceStoryStyles(block, [&](CCharStyle& style) { style.*of_style = CloneOrNull(kept); });
  AfterLookChanged(block);
}

void ChangeContentParagraph(TextContent& content, const ParagraphRecord& source, ParagraphMask mask) {
  ParagraphRecord& target = *content.paragraph;
  // Saved because the copy may bring an alignment that this content cannot take. Centred text
  // without a frame geometry that gets a justified record ends up centred again, with the other
  // fields changed.
  const TextAlignment alignment = target.alignment;
  if (!mask) {
    target = source;
  } else {
    // The copier leaves out the embedded object, hence the three separate tests after it.
    CopyParagraphFields(target, source, *mask);
    if (mask->Has(ParagraphField::EmbeddedValueA)) target.embedded_value_a = source.embedded_value_a;
    if (mask->Has(ParagraphField::EmbeddedValueB)) target.embedded_value_b = source.embedded_value_b;
    if (mask->Has(ParagraphField::EmbeddedSymbol)) {
      target.embedded_code = EmbeddedObjectCode::Floating;
      target.embedded_symbol = source.embedded_symbol;
    }
  }
  if (!TakesAlignment(content, source.alignment)) target.alignment = alignment;
}

bool ApplyParagraphRecordToStyles(CTextBlock& block, const ParagraphRecord& source, ParagraphMask mask) {
  const TextContent& content = block.content;
  // The mask is this function's own copy, so clearing the bit does not reach the caller.
  if (mask && !TakesAlignment(content, source.alignment)) mask->Clear(ParagraphField::Alignment);
  bool realigned = false;
  const bool applied = ReplaceStoryStyles(block, [&](CCharStyle& style) {
    const TextAlignment before = style.paragraph.alignment;
    ChangeStyleParagraph(style, source, mask);
    realigned |= mask && style.paragraph.alignment != before;
  });
  // Without a geometry the frame's place depends on the alignment, so a realigned block is placed
  // again from its anchor. In the other cases it is enough to process the engine's updates.
  if (applied && realigned && !content.frame_geometry) {
    PlaceTextFrame(block, content.anchor, source.alignment, content.GetContentLayoutKind());
    RedrawWholePath(block);
  } else if (applied) {
    ProcessFrameUpdates(*block.host, &block);
  }
  // Dropped after a failure as well.
  block.host->selection = nullptr;
  return applied;
}

// False also when the record's font is too tall for the frame.
bool ApplyCharPositionRecordToStyles(CTextBlock& block, const CharPositionRecord& source, PositionMask mask) {
  // An empty mask means the same as no mask here: all fields are taken.
  const Flags<PositionField> fields = mask && !mask->empty() ? *mask : kAllPositionFields;
  bool fits = true;
  const bool applied = ReplaceStoryStyles(block, [&](CCharStyle& style) {
    CopyPositionFields(style.position, source, fields);
    // One style that does not fit makes the result false, but the remaining runs are still
    // changed.
    if (fields.Has(PositionField::Font)) fits &= ApplyCharPositionFont(style, source, *block.content.frame_binding);
  });
  if (applied) ProcessFrameUpdates(*block.host, &block);
  return applied && fits;
}

bool ApplyFontRecordToStyles(CTextBlock& block, const FontRecord& source, Flags<FontField> fields) {
  bool fits = true;
  const auto change = [&](CCharStyle& style) { fits &= ChangeStyleFont(style, source, fields, block.content); };
  // An engine failure leaves before the updates and the path are touched; a letter that is too
  // tall does not, and is only reported at the end.
  if (!ReplaceStoryStyles(block, change)) return false;
  ProcessFrameUpdates(*block.host, &block);
  // The path layout depends on the size of the letters, so it follows the font change.
  RebuildTextPath(block);
  return fits;
}

}  // namespace

void SetContentPen(CTextBlock& block, const CPen* pen) {
  SetAttribute(block, pen, &TextContent::pen, &CCharStyle::pen);
}

void SetContentFill(CTextBlock& block, const CFill* fill) {
  SetAttribute(block, fill, &TextContent::fill, &CCharStyle::fill);
}

void SetContentShadow(CTextBlock& block, const CShadow* shadow) {
  SetAttribute(block, shadow, &TextContent::shadow, &CCharStyle::shadow);
}

void SetContentBackgroundFill(CTextBlock& block, const CFill* fill) {
  TextContent& content = block.content;
  content.background_fill = CloneOrNull(fill);
  AfterLookChanged(block);
  // Each style gets a clone of its own, since the fill has a single owner.
  for (const RefPtr<CCharStyle>& style : content.char_styles) {
    style->background_fill = CloneOrNull(content.background_fill.get());
  }
}

void SetContentFontRecord(CTextBlock& block, const FontRecord* font) {
  block.content.font = CopyFontRecord(font);
  RedrawWholePath(block);
}

bool ApplyContentParagraphRecord(CTextBlock& block, ParagraphRecord source, ParagraphMask mask, ApplyTo reach) {
  if (!block.content.paragraph) return false;
  // Comes before the change, while the content still has its old values.
  RedrawWholePath(block);
  // Done once ahead of both levels, so that content and styles get the same limited indents.
  LimitIndents(source);
  ChangeContentParagraph(block.content, source, mask);
  // When the reach ends at the content, the styles are not tried and the result is true.
  const bool applied = !ReachesStory(block, reach) || ApplyParagraphRecordToStyles(block, source, mask);
  GrowIfAsked(block, reach);
  return applied;
}

void ApplyContentCharPositionRecord(CTextBlock& block, CharPositionRecord source, PositionMask mask, ApplyTo reach) {
  RedrawWholePath(block);
  // Content without a position record is passed over, yet its styles can still be changed below.
  if (CharPositionRecord* own = block.content.char_position.get(); own && mask) {
    CopyPositionFields(*own, source, *mask);
  } else if (own) {
    *own = source;
  }
  // A failure means that the engine refused or the initial letter is too tall. The content then
  // gives up its initial font, and the frame may still grow.
  if (ReachesStory(block, reach) && !ApplyCharPositionRecordToStyles(block, source, mask)) {
    DropInitialFont(block.content);
  }
  GrowIfAsked(block, reach);
}

void ApplyContentFontRecord(CTextBlock& block, FontRecord source, FontMask mask, ApplyTo reach) {
  const Flags<FontField> fields = mask.value_or(kAllFontFields);
  if (block.content.font) CopyFontFields(*block.content.font, source, fields);
  // The font change reports failure in the same way, since a new face also reaches the initial
  // letter.
  if (ReachesStory(block, reach) && !ApplyFontRecordToStyles(block, source, fields)) DropInitialFont(block.content);
  GrowIfAsked(block, reach);
}

// Fields outside the mask keep their value: a mask of 0x11 copies right_indent and space_before
// and nothing else.
void CopyParagraphFields(ParagraphRecord& target, const ParagraphRecord& source, Flags<ParagraphField> fields) {
  if (fields.Has(ParagraphField::RightIndent)) target.right_indent = source.right_indent;
  if (fields.Has(ParagraphField::LeftIndent)) target.left_indent = source.left_indent;
  if (fields.Has(ParagraphField::Alignment)) target.alignment = source.alignment;
  if (fields.Has(ParagraphField::ParagraphValue)) target.paragraph_value = source.paragraph_value;
  if (fields.Has(ParagraphField::SpaceBefore)) target.space_before = source.space_before;
  if (fields.Has(ParagraphField::SpaceAfter)) target.space_after = source.space_after;
  if (fields.Has(ParagraphField::LineSpacing)) target.line_spacing = source.line_spacing;
  if (fields.Has(ParagraphField::TabStops)) target.tab_stops = source.tab_stops;
  if (fields.Has(ParagraphField::FirstLineCount)) target.first_line_count = source.first_line_count;
  if (fields.Has(ParagraphField::FirstLineIndent)) target.first_line_indent = source.first_line_indent;
}

void CopyPositionFields(CharPositionRecord& target, const CharPositionRecord& source, Flags<PositionField> fields) {
  if (fields.Has(PositionField::SpaceWidth)) target.space_width = source.space_width;
  if (fields.Has(PositionField::BaselineShift)) target.baseline_shift = source.baseline_shift;
  if (fields.Has(PositionField::RiseKind)) target.rise_kind = source.rise_kind;
  if (fields.Has(PositionField::Font)) target.font = source.font;
  if (fields.Has(PositionField::Flags)) target.flags = source.flags;
}

void CopyFontFields(FontRecord& target, const FontRecord& source, Flags<FontField> fields) {
  // Carries over a cleared flag as well as a set one. With only Italic in the mask, an italic
  // underlined target and an upright source give an underlined target.
  const auto copy_style = [&](FontField field, FontStyle style) {
    if (fields.Has(field)) target.style.Set(style, source.style.Has(style));
  };
  if (fields.Has(FontField::Height)) target.height = source.height;
  if (fields.Has(FontField::Width)) target.width = source.width;
  if (fields.Has(FontField::Weight)) target.weight = source.weight;
  if (fields.Has(FontField::Escapement)) target.escapement = source.escapement;
  copy_style(FontField::Italic, FontStyle::Italic);
  copy_style(FontField::Underline, FontStyle::Underline);
  copy_style(FontField::StrikeOut, FontStyle::StrikeOut);
  // Group and pitch go with the face, so that they do not describe a different font.
  if (fields.Has(FontField::Face)) {
    target.SetFace(std::string(source.Face()));
    target.group = source.group;
    target.pitch_and_family = source.pitch_and_family;
  }
  if (fields.Has(FontField::Charset)) target.charset = source.charset;
}

// Both the paragraph's fields and the style's own flags are reset, as SetStyleEmbeddedObject
// writes both.
void ClearStyleEmbeddedObject(CCharStyle& style) {
  style.paragraph.embedded_value_a = 0;
  style.paragraph.embedded_value_b = 0;
  style.paragraph.embedded_code = EmbeddedObjectCode::None;
  style.paragraph.embedded_symbol = {};
  style.embedded = {};
}

void SetStyleEmbeddedObject(CCharStyle& style, const ParagraphRecord& record) {
  if (!record.embedded_symbol) return;
  style.paragraph.embedded_value_a = record.embedded_value_a;
  style.paragraph.embedded_value_b = record.embedded_value_b;
  style.paragraph.embedded_code = EmbeddedObjectCode::Floating;
  style.paragraph.embedded_symbol = record.embedded_symbol;
  // Only these two flags change; others in the set are kept.
  style.embedded = style.embedded.With(EmbeddedObject::Floating).Without(EmbeddedObject::SkipFirst);
}

}  // namespace vrt
