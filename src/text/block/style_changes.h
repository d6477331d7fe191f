// The steps of a formatting change, which whole blocks and the editor's selections have in common.
#pragma once

#include <functional>

#include "text/block/text_attributes.h"

namespace vrt {

inline constexpr Flags<PositionField> kAllPositionFields = PositionField::SpaceWidth | PositionField::BaselineShift |
                                                           PositionField::RiseKind | PositionField::Font |
                                                           PositionField::Flags;
inline constexpr Flags<FontField> kAllFontFields = FontField::Height | FontField::Width | FontField::Weight |
                                                   FontField::Escapement | FontField::Italic | FontField::Underline |
                                                   FontField::StrikeOut | FontField::Face | FontField::Charset;

using StyleChange = std::function<void(CCharStyle& style)>;

// Gives each run of the host's selection a copy of its style that `change` has seen, unless `keeps` the style.
bool ReplaceSelectedStyles(CTextBlock& block, const StyleChange& change,
                           const std::function<bool(const CCharStyle& style)>& keeps = {});

void LimitIndents(ParagraphRecord& record);
// Only a shape has the two edges that justified text needs.
bool TakesAlignment(const TextContent& content, TextAlignment alignment);
void ChangeStyleParagraph(CCharStyle& style, const ParagraphRecord& source, ParagraphMask mask);

// False when the style's initial letter is too tall for the content's frame.
bool ChangeStyleFont(CCharStyle& style, const FontRecord& source, Flags<FontField> fields, const TextContent& content);
void DropInitialFont(TextContent& content);

// Fits text on a path to its fonts again, from the same start point. No effect on other text.
void RebuildTextPath(CTextBlock& block);

}  // namespace vrt
