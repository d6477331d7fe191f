// The entry to the import of drawings in the older record format, which any file of no other form reaches.
#pragma once

#include <string>

#include "platform/windows.h"

namespace vrt {

class CDrawingDocument;

// Appends the drawing in the file, or with an empty path the one in the memory block, to the document's records. On
// failure the records are as before.
[[nodiscard]] bool ImportLegacyDrawing(CDrawingDocument& document, const std::string& path, HGLOBAL block);

// Enters it in the handler registry.
void RegisterLegacyImporter();

}  // namespace vrt
