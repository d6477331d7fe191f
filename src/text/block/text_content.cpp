/*
 * Answers questions about a block's content from whichever fields count in its present state: its
 * own fields while it is plain, the paragraph record, frame binding and listed styles once it is
 * rich.
 */
#include "text/block/text_content.h"

#include <algorithm>

#include "base/checked.h"
#include "text/block/char_style.h"
#include "text/block/frame_binding.h"

namespace vrt {

// Defined here because the header only declares the frame binding type, which must be complete to
// be destroyed.
TextContent::TextContent() = default;
TextContent::~TextContent() = default;

// The pointers are borrowed, and null for an attribute that is not set. Replacing an attribute
// leaves an earlier set dangling.
TextAttributeSet TextContent::Attributes() const {
  return {font.get(), paragraph.get(), char_position.get(), fill.get(), background_fill.get(), pen.get(), shadow.get()};
}

TextAlignment TextContent::GetContentAlignment() const {
  return plain || !paragraph ? plain_alignment : paragraph->alignment;
}

TextLayoutKind TextContent::GetContentLayoutKind() const {
  if (plain) return layout_kind;
  return frame_binding ? TextLayoutKind{GetFrameLayoutKind(*frame_binding)} : TextLayoutKind::Top;
}

CCharStyle* TextContent::FindContentCharStyle(uint32_t id) const {
  const auto found = std::find_if(char_styles.rbegin(), char_styles.rend(),
                                  [id](const RefPtr<CCharStyle>& style) { return style->id == id; });
  return found == char_styles.rend() ? nullptr : found->get();
}

CCharStyle* TextContent::NewestCharStyle() const { return char_styles.empty() ? nullptr : char_styles.back().get(); }

bool TextContent::HasEmbeddedObjectStyle() const {
  return std::ranges::any_of(
      char_styles, [](const RefPtr<CCharStyle>& style) { return style->embedded.Has(EmbeddedObject::Floating); });
}

std::optional<IntSize> TextContent::GetEmbeddedSymbolExtent() const {
  std::optional<IntSize> extent;
  for (const RefPtr<CCharStyle>& style : char_styles) {
    const ParagraphRecord& record = style->paragraph;
    if (!style->embedded.Has(EmbeddedObject::Floating) || !record.embedded_symbol) continue;
    const IntRect box = record.embedded_symbol->GetSymbolBounds(DrawMask::KeepFill);
    const IntSize known = extent.value_or(IntSize{});
    // Width and height grow separately: 80 by 10 and 30 by 40 give 80 by 40. A box from 10 to 110
    // with a record value of 20 counts as 80 wide, and a negative result as 0.
    extent = IntSize{std::max(known.width, SaturateToInt32(int64_t{box.right} - box.left - record.embedded_value_b)),
                     std::max(known.height, SaturateToInt32(int64_t{box.bottom} - box.top))};
  }
  return extent;
}

}  // namespace vrt
