// The label that shows the length of a legacy dimension line.
#pragma once

namespace vrt {

class CLineGeometry;
class CSymbol;
struct CLegacyImporter;
struct PictureElement;

// Places a group of a background and a text on the middle of `line`, which is the symbol of `element`, and links the
// two. There is no label when the length cannot be formatted, or when its text is no narrower than the line.
void BuildLegacyDimension(CLegacyImporter& importer, const PictureElement& element, CSymbol& line,
                          const CLineGeometry& geometry);

}  // namespace vrt
