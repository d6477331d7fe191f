// Reads and replaces the text of a block. kTlParagraphMark stands between two paragraphs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/block/attributed_string.h"
#include "text/block/text_block.h"

namespace vrt {

// The whole story, also of a chain, without hidden marks and fields. None when the engine fails.
std::optional<AttributedString> GetContentAttributedString(const CTextBlock& block);
// Empty when the engine fails.
std::string GetContentString(const CTextBlock& block);

// The story with its advances; kerning is added to the character before it. Empty for a plain block.
AttributedStringEx GetContentStringEx(const CTextBlock& block);
// Within a paragraph, run positions count the engine's characters and not bytes.
AttributedStringEx ExportParagraphsEx(const TlParagraph* first);

// Rich text takes the style that was added last.
bool SetContentString(CTextBlock& block, std::string_view text);
// The styles must be ones that the block's host holds.
bool SetContentAttributedString(CTextBlock& block, AttributedString text);

// What a host's change of text does: the block leaves its chain, with the chain's records, and shows `text`.
bool ReplaceBlockText(CTextBlock& block, std::string_view text);

}  // namespace vrt
