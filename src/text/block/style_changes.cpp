/*
 * Changes character styles by copy: each selected run that is to change gets a duplicate of its
 * style, the caller's function edits the duplicate, and the whole run list goes back to the engine
 * in one call. The other functions are steps for such an edit, on a style's paragraph or font, and
 * for the content that belongs to it. The block's host must exist and its selection must be set
 * beforehand, since without a selection nothing is replaced.
 */
#include "text/block/style_changes.h"

#include <algorithm>

#include "symbols/outlines/geometry.h"
#include "text/block/frame_binding.h"
#include "text/block/text_block.h"
#include "text/block/text_frame_placement.h"
#include "text/block/text_host.h"
#include "textengine/style_lists.h"

namespace vrt {

// Runs that are kept or have no style stay in the list as they are, so the engine gets the full
// list back. Two runs that shared a style get a copy each.
bool ReplaceSelectedStyles(CTextBlock& block, const StyleChange& change,
                           const std::function<bool(const CCharStyle&)>& keeps) {
  TextHost& host = *block.host;
  if (!host.selection) return false;
  TlResult<TlStyleRunList> runs = TlGetSelectionStyleRuns(host.context(), *host.selection);
  if (!runs.ok()) return false;
  for (TlStyleRun& run : runs.value) {
    if (!run.style || (keeps && keeps(*AsCharStyle(run.style)))) continue;
    // The block's list holds the reference, which keeps the run's raw pointer valid.
    CCharStyle* copy = block.AddCharStyleAlways(MakeRef<CCharStyle>(*AsCharStyle(run.style)));
    change(*copy);
    run.style = copy;
  }
  return TlApplyStyleRuns(host.context(), runs.value) == TlStatus::Ok;
}

void LimitIndents(ParagraphRecord& record) {
  constexpr int32_t kMaxIndent = 250000000;
  record.left_indent = std::min(record.left_indent, kMaxIndent);
  record.right_indent = std::min(record.right_indent, kMaxIndent);
}

bool TakesAlignment(const TextContent& content, TextAlignment alignment) {
  return content.frame_geometry || IsEndAligned(alignment) || alignment == TextAlignment::Centre ||
         alignment == TextAlignment::Start || alignment == TextAlignment::Default;
}

void ChangeStyleParagraph(CCharStyle& style, const ParagraphRecord& source, ParagraphMask mask) {
  ParagraphRecord& target = style.paragraph;
  // Read before the copy below can overwrite it. With a mask for SpaceBefore, a source value of 0
  // and a style line spacing of 120, space_before becomes 120.
  const int32_t line_spacing = mask ? target.line_spacing : source.line_spacing;
  if (mask) {
    CopyParagraphFields(target, source, *mask);
  } else {
    target = source;
  }
  const auto takes = [&](ParagraphField field) { return !mask || mask->Has(field); };
  if (takes(ParagraphField::SpaceBefore) && source.space_before == 0) target.space_before = line_spacing;
  if (takes(ParagraphField::StyleEmbeddedObject)) {
    source.embedded_symbol ? SetStyleEmbeddedObject(style, source) : ClearStyleEmbeddedObject(style);
  }
}

bool ChangeStyleFont(CCharStyle& style, const FontRecord& source, Flags<FontField> fields, const TextContent& content) {
  CopyFontFields(style.font, source, fields);
  if (!fields.Has(FontField::Face) || !style.position.font) return true;
  CharPositionRecord position = style.position;
  position.font->face = source.face;
  return ApplyCharPositionFont(style, position, *content.frame_binding);
}

void DropInitialFont(TextContent& content) {
  if (content.char_position) content.char_position->font.reset();
}

void RebuildTextPath(CTextBlock& block) {
  TextContent& content = block.content;
  if (!content.IsTextOnPath()) return;
  // Copied out first, because SetTextBlockPath is given the very path that holds it.
  const IntPoint start = content.path.start;
  SetTextBlockPath(block, content.frame_geometry, content.path, &content.frame_transform);
  RestorePathStart(content.path, start);
}

}  // namespace vrt
