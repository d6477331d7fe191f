// A legacy drawing is one plane, whose printer pages are tiles. This cuts it into the pages and layers of a document.
#pragma once

#include <cstdint>

#include "base/shared_object.h"
#include "geometry/rect.h"

namespace vrt {

class CLayer;
class CPage;
class CSymbol;
struct CLegacyImporter;

// Neither the index of a page nor the number of tiles under one symbol may pass this.
inline constexpr int64_t kMaxImportPageIndex = 32767;
// Roughly what an import may spend on pages, on layers, and on the copies of a symbol beyond its fourth tile. A few
// bytes of a file can ask for any amount of these.
inline constexpr int64_t kMaxTilingBytes = 64 << 20;

// All of these answer null when the importer has no drawing.
// Makes that page and its layer of the importer's layer index current, with every page and layer before them.
CLayer* SelectImportPage(CLegacyImporter& importer, int32_t page_index);
// The current one; else the first, which is made if need be.
CPage* EnsureCurrentPage(CLegacyImporter& importer);
CLayer* EnsureCurrentLayer(CLegacyImporter& importer);
// With a current one, appends another and makes that current, or without `add` leaves none current. Else as above.
CPage* AddImportPage(CLegacyImporter& importer, bool add = true);
CLayer* AddImportLayer(CLegacyImporter& importer, bool add = true);

enum class Placement {
  Placed,
  Dropped,  // it lies left of or above the plane
  Failed,
};

// Puts the symbol on the first tile that `bounds` (file units) overlap, and a copy on each further one, all moved into
// their page's coordinates. Passing a limit above fails the whole import.
Placement PlaceTopLevelSymbol(CLegacyImporter& importer, RefPtr<CSymbol> symbol, const IntRect& bounds);

// Gives the pages their paper and colour, and the layers what the layer records say.
void FinishLegacyDrawing(CLegacyImporter& importer);

}  // namespace vrt
