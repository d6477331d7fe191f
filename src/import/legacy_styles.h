// Gives a symbol the pen and the fill that a picture element describes.
#pragma once

namespace vrt {

class CStyledElement;
struct CLegacyImporter;
struct PictureElement;

void ApplyLegacyPen(const CLegacyImporter& importer, const PictureElement& element, CStyledElement& symbol);
void ApplyLegacyFill(const CLegacyImporter& importer, const PictureElement& element, CStyledElement& symbol);

}  // namespace vrt
