// Builds the text block of a legacy text element. Null when the element holds no text.
#pragma once

#include "text/block/text_block.h"

namespace vrt {

struct CLegacyImporter;
struct PictureElement;

// One string in one font and colour.
RefPtr<CTextBlock> BuildSimpleText(CLegacyImporter& importer, const PictureElement& element);
// How far below the element's position, in its units, the block of a simple text puts the baseline of its first
// line, as the block measures its font.
double SimpleTextBaselineDepth(const CLegacyImporter& importer, const PictureElement& element);
// Line entries with formatting codes and embedded objects, perhaps along a path.
RefPtr<CTextBlock> BuildLegacyTextBlock(CLegacyImporter& importer, const PictureElement& element);

}  // namespace vrt
