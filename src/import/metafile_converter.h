// Turns a Windows metafile into picture elements, and those into symbols, for output that cannot play it. Both
// functions take what KeepSoundRecords has left of a metafile.
#pragma once

#include <optional>
#include <span>

#include "import/picture_element.h"
#include "symbols/core/symbol.h"

namespace vrt {

struct CLegacyImporter;

// The elements are in device coordinates of `reference`, which is not drawn on and comes back unchanged; its device
// has `units_per_inch`, by which the widths of pens become file units. `pixel` is the size of a pixel of the device
// that the elements are drawn on, in those coordinates. The metafile's fonts are added to the importer's. None when
// `bits` is no metafile or the DC is unusable.
std::optional<ElementList> ImportMetafileElements(std::span<const uint8_t> bits, HDC reference, int32_t units_per_inch,
                                                  CLegacyImporter& importer, DoublePoint pixel = {1, 1});

// A group that covers `rect`, in drawing units, as the metafile covers it when GDI plays it there, to be drawn where
// the rectangle is `shown` pixels in size. Null when the metafile draws nothing that can be converted, or the
// rectangle has no area.
RefPtr<CSymbol> ConvertMetafileToSymbols(std::span<const uint8_t> bits, const IntRect& rect, IntSize shown);

}  // namespace vrt
