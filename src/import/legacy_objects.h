// Turns a picture element, with all that it holds, into symbols.
#pragma once

#include "import/legacy_transform.h"
#include "symbols/core/symbol_list.h"

namespace vrt {

// A compound with both a motif and a hatch or pattern becomes two symbols over one outline, so nesting them doubles
// the work of drawing at each level. Inside this many compounds, it goes without its motif.
inline constexpr int32_t kMaxDoubledCompoundDepth = 4;

// Appends to `destination`, or for null places on the importer's pages. An element that stands for nothing is passed
// over.
void ConvertLegacyObject(CLegacyImporter& importer, SymbolList* destination, const PictureElement& element);

}  // namespace vrt
