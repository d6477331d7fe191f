// Builds the rich text of a legacy text block, paragraph by paragraph: as pending runs, or through the text editor.
#pragma once

#include "import/legacy_text_codes.h"
#include "text/block/text_block.h"

namespace vrt {

// The element must have text data. Null when its entries hold no text.
RefPtr<CTextBlock> BuildTextBlockContent(CLegacyImporter& importer, const PictureElement& element);

// The element's second colour, or none when the element is transparent.
void SetLegacyTextBackground(CTextBlock& block, const PictureElement& element);

}  // namespace vrt
