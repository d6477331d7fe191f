// Turns text into a shape that is made of its glyphs' contours.
#pragma once

#include "symbols/text/text_symbol.h"

namespace vrt {

// A shape symbol in the text's pen and fill. Its outline is a path for a single contour, and otherwise a compound of
// the figures, each a path or a compound of paths. Null for a text without outlines.
RefPtr<CSymbol> ConvertTextToShapes(const CTextSymbol& text);

}  // namespace vrt
