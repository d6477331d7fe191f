// Gives a symbol the pen and the fill that a picture element describes.
#pragma once

#include <memory>

#include "styles/fills/bitmap_fill.h"

namespace vrt {

class CDib;
class CStyledElement;
struct CLegacyImporter;
struct PictureElement;

// Copies of `tile` laid edge to edge from the device's origin, each of its pixels on one of the device's. It has no
// tile scale, and so is only ever painted as a device's pattern brush.
CBitmapFill MakeDevicePatternFill(std::unique_ptr<CDib> tile);

void ApplyLegacyPen(const CLegacyImporter& importer, const PictureElement& element, CStyledElement& symbol);
void ApplyLegacyFill(const CLegacyImporter& importer, const PictureElement& element, CStyledElement& symbol);

}  // namespace vrt
