/*
 * Finds which tiles of the plane a symbol's bounds overlap and puts the symbol, or copies of it,
 * on the page of each. Placement goes through SelectImportPage, which makes the pages and layers
 * it still lacks and leaves the chosen ones current in importer.pages. Making pages, layers and
 * extra copies is charged to one budget, and passing it clears importer.ok. FinishLegacyDrawing
 * belongs after the last placement: it derives the paper from the highest column and row gathered
 * so far, then clears the layer records.
 */
#include "import/legacy_pages.h"

#include <algorithm>
#include <utility>

#include "base/checked.h"
#include "document/drawing_object.h"
#include "import/legacy_importer.h"
#include "import/legacy_transform.h"
#include "styles/attributes/simple_attributes.h"
#include "symbols/core/group_symbol.h"
#include "symbols/text/text_symbol.h"
#include "text/block/text_exchange.h"

namespace vrt {
namespace {

// In file units. Divided by the tile's height it gives the number of pages in a column: tiles 3000
// high give 10, so the tile in column 2, row 3 goes to page 23.
constexpr int32_t kPlaneHeight = 32768;

// Estimates for kMaxTilingBytes.
constexpr int64_t kPageBytes = 400;
constexpr int64_t kLayerBytes = 200;
constexpr int64_t kSymbolBytes = 600;
constexpr int64_t kSharedChildBytes = 16;
constexpr int64_t kTextBytes = 16384;
constexpr int64_t kCharacterBytes = 32;
constexpr int64_t kFreeCopies = 3;  // as for a symbol on a corner of four tiles

// False, and the end of the import, once the budget is gone.
bool Spend(CLegacyImporter& importer, int64_t bytes) {
  // The sum grows before the test, so after one refusal later calls are refused too. Reaching the
  // limit exactly still passes.
  importer.pages.spent_bytes += bytes;
  if (importer.pages.spent_bytes <= kMaxTilingBytes) return true;
  importer.ok = false;
  return false;
}

// A copy shares its geometry, its pixels, and those of its children that hold no text.
int64_t EstimateCopyBytes(CSymbol& symbol) {
  int64_t bytes = kSymbolBytes + std::ssize(symbol.properties().GetPropertyById(PropertyId::Name).value_or(""));
  if (const CTextBlock* block = AsTextBlock(&symbol)) {
    bytes += kTextBytes + kCharacterBytes * std::ssize(GetContentString(*block));
  }
  if (CGroupSymbol* group = AsGroupSymbol(&symbol)) {
    for (const RefPtr<CSymbol>& child : group->children()) {
      const CGroupSymbol* inner = AsGroupSymbol(child.get());
      // A child that is text, or a group with text in it, is estimated in full by recursion;
      // another child costs just the reference to it. An unnamed group of ten plain shapes comes
      // to 600 + 10 * 16 = 760.
      const bool copied = child->type() == SymbolType::Text || (inner && inner->GroupContainsText());
      bytes += copied ? EstimateCopyBytes(*child) : kSharedChildBytes;
    }
  }
  return bytes;
}

// --- Tiling ---

struct TileRange {
  // Both ends are inclusive, so a default range counts as one tile, the first.
  int64_t count() const { return (last_column - first_column + 1) * (last_row - first_row + 1); }

  int64_t first_column = 0;
  int64_t last_column = 0;
  int64_t first_row = 0;
  int64_t last_row = 0;
};

// Without a usable tile size, everything falls on the first tile, and pages_per_column is left
// alone.
TileRange FindTiles(CLegacyImporter& importer, const IntRect& bounds) {
  const int64_t width = importer.grid.tile.width;
  const int64_t height = importer.grid.tile.height;
  if (width <= 0 || height <= 0) return {};
  // Worked out while it is still zero and then kept, so that the page numbers of symbols placed
  // earlier stay valid for later ones.
  if (importer.pages.pages_per_column == 0) importer.pages.pages_per_column = kPlaneHeight / importer.grid.tile.height;
  // Right and bottom are exclusive, hence the 1 taken off: with tiles 2000 wide, a right edge of
  // 4000 gives 3999 / 2000 = 1 and does not touch column 2. The 64-bit type keeps that subtraction
  // from overflowing at the lowest coordinate.
  return {bounds.left / width, (int64_t{bounds.right} - 1) / width, bounds.top / height,
          (int64_t{bounds.bottom} - 1) / height};
}

// Cuts off what lies left of and above the plane. A hairline on an edge, or inverted bounds, still get their first
// tile.
TileRange WithinPlane(TileRange tiles) {
  tiles.first_column = std::max<int64_t>(tiles.first_column, 0);
  tiles.first_row = std::max<int64_t>(tiles.first_row, 0);
  // A hairline with left and right both at 2000, on tiles 2000 wide, has first column 1 and last
  // column 0; raising the last one to 1 keeps the loops in PlaceOnTiles from running zero times.
  tiles.last_column = std::max(tiles.last_column, tiles.first_column);
  tiles.last_row = std::max(tiles.last_row, tiles.first_row);
  return tiles;
}

void AskTilingOnce(CLegacyImporter& importer) {
  // The exchange marks the question as asked before the hook runs. With no hook nothing is marked,
  // and the flags stay as they were.
  if (!importer.tiling_hook || std::exchange(importer.pages.tiling_asked, true)) return;
  importer.pages.tiling_flags = importer.tiling_hook();
}

// The symbol is not moved but keeps its coordinates on the plane. What grows instead is the paper:
// the highest column and row noted here become its size in MakePageLayout.
Placement PlaceOnFirstPage(CLegacyImporter& importer, RefPtr<CSymbol> symbol, const TileRange& tiles) {
  CLayer* layer = SelectImportPage(importer, 0);
  if (!layer) return Placement::Failed;
  AppendSymbolRef(layer->symbols(), std::move(symbol));
  importer.pages.highest_column = std::max(importer.pages.highest_column, tiles.last_column);
  importer.pages.highest_row = std::max(importer.pages.highest_row, tiles.last_row);
  return Placement::Placed;
}

// What moves the plane so that the tile's corner is the page's.
IntPoint TileOffset(const CLegacyImporter& importer, int64_t column, int64_t row) {
  const auto scaled = [&](int64_t units) {
    // The whole distance from the plane's corner is scaled at once, so rounding does not build up
    // from tile to tile.
    return ScaleLegacyLength(static_cast<double>(-units), importer.unit_factor());
  };
  return {scaled(importer.grid.tile.width * column), scaled(importer.grid.tile.height * row)};
}

Placement PlaceOnTiles(CLegacyImporter& importer, RefPtr<CSymbol> symbol, const TileRange& tiles) {
  const int64_t pages_per_column = importer.pages.pages_per_column;
  // The index rises with both column and row, so testing the last tile covers the range. This
  // comes before any page is made or symbol copied.
  if (tiles.last_column * pages_per_column + tiles.last_row > kMaxImportPageIndex ||
      tiles.count() > kMaxImportPageIndex) {
    importer.ok = false;
    return Placement::Failed;
  }
  // The first tile takes the symbol itself. Four tiles give 4 - 1 - 3 = 0 charged copies, six
  // tiles give 2.
  const int64_t charged_copies = tiles.count() - 1 - kFreeCopies;
  if (charged_copies > 0 && !Spend(importer, charged_copies * EstimateCopyBytes(*symbol))) return Placement::Failed;

  IntPoint moved;
  for (int64_t column = tiles.first_column; column <= tiles.last_column; ++column) {
    for (int64_t row = tiles.first_row; row <= tiles.last_row; ++row) {
      CLayer* layer = SelectImportPage(importer, static_cast<int32_t>(column * pages_per_column + row));
      if (!layer) return Placement::Failed;
      // Each copy is taken from the one placed just before, which then stays behind on its own
      // page and is moved no more.
      if (column != tiles.first_column || row != tiles.first_row) symbol = symbol->MakeCopy();
      AppendSymbolRef(layer->symbols(), symbol);
      const IntPoint offset = TileOffset(importer, column, row);
      // The copy already carries the move of the tile before, so just the difference is applied.
      // If the offsets are -1000 and then -2000, the second move is -1000.
      symbol->Move(offset - std::exchange(moved, offset));
    }
  }
  return Placement::Placed;
}

// --- The end of the import ---

// One direction of the paper, in drawing units.
struct PaperSpan {
  double extent;
  double start;  // of the printable part
  double end;
};

// A margin that does not lie on the paper mirrors the opposite one, if that leaves something to print on.
PaperSpan MeasurePaper(int32_t tile, int32_t first_margin, int32_t second_margin, int64_t tiles, double factor) {
  // Every tile brings its own pair of margins. A tile of 2000 with margins of 100 and 100, at a
  // factor of 1, gives an extent of 2200 with the printable part from 100 to 2100.
  const double extent = static_cast<double>((tile + first_margin + second_margin) * tiles) * factor;
  double start = first_margin * factor;
  double end = extent - second_margin * factor;
  // With a tile of 2000, margins of -50 and 100 and a factor of 1, the extent is 2050 and the end
  // 1950, so the start becomes 2050 - 1950 = 100. The end is tested next, against the start as
  // corrected here; if neither margin can be used, the printable part is the whole paper.
  if (start < 0 || start > extent) start = end > 0 && end <= extent && extent - end <= end ? extent - end : 0;
  if (end < 0 || end > extent) end = start > 0 && start <= extent && extent - start >= start ? extent - start : extent;
  return {extent, start, end};
}

// The same layout serves all pages. PlaceOnTiles leaves the highest column and row alone, so it is
// symbols gathered on the first page that stretch the paper over several tiles.
PageLayout MakePageLayout(const CLegacyImporter& importer) {
  const auto& [tile, margins] = importer.grid;
  const double factor = importer.unit_factor();
  const PaperSpan x = MeasurePaper(tile.width, margins.left, margins.right, importer.pages.highest_column + 1, factor);
  const PaperSpan y = MeasurePaper(tile.height, margins.top, margins.bottom, importer.pages.highest_row + 1, factor);
  PageLayout layout;
  layout.SetPageLayout(
      y.extent < x.extent, {TruncateToInt32(x.extent), TruncateToInt32(y.extent)},
      {TruncateToInt32(x.start), TruncateToInt32(y.start), TruncateToInt32(x.end), TruncateToInt32(y.end)},
      PageLayout());
  return layout;
}

void ApplyLayerRecord(const LegacyLayerRecord& record, CLayer& layer) {
  const CColourPen pen(0, ColourFromCOLORREF(record.colour));
  const CSolidFill fill(ColourFromCOLORREF(record.colour));
  layer.SetPen(&pen, {});
  layer.SetFill(&fill, {});
  // Pen and fill are set on the layer in either case; the mask decides whether the layer imposes
  // them, and without a style of its own it is empty.
  const DrawFlags imposed = record.own_style ? DrawMask::KeepPen | DrawMask::KeepFill : DrawFlags();
  layer.attribute_mask() = AttributeMask(imposed, imposed);
  layer.properties().SetPropertyValue(PropertyId::Flag, record.flag_value);
  layer.properties().set_visible(record.visible_value != 0);
  layer.properties().SetPropertyMapValue(PropertyId::Name, record.name);
}

void FinishLayers(CLegacyImporter& importer, CPage& page) {
  const auto count = static_cast<int32_t>(page.layers().size());
  // A page may have fewer layers than the importer's index asks for, so the index is held to the
  // last one.
  page.set_current_layer(std::min<int32_t>(importer.page_layer_index, count - 1));
  for (int32_t i = 0; i < std::min(count, kLegacyLayerCount); ++i) {
    const std::optional<LegacyLayerRecord>& record = importer.layer_records[i];
    // The name is charged on each page, since every page has a layer that receives it. Records for
    // layers that the page does not have are passed over.
    if (record && Spend(importer, kLayerBytes + (record->name ? std::ssize(*record->name) : 0))) {
      ApplyLayerRecord(*record, *page.layers()[i]);
    }
  }
}

}  // namespace

CPage* EnsureCurrentPage(CLegacyImporter& importer) {
  // A reference into the importer, so assigning to it is what makes the page current.
  CPage*& page = importer.pages.current_page;
  if (page || !importer.drawing) return page;
  page = importer.drawing->pages().empty() ? &importer.drawing->AddPage() : importer.drawing->PageAt(0);
  return page;
}

CPage* AddImportPage(CLegacyImporter& importer, bool add) {
  CPage*& page = importer.pages.current_page;
  // With nothing current this does not append: it settles on the first page, making one just when
  // the drawing is empty.
  if (!page) return EnsureCurrentPage(importer);
  page = add ? &importer.drawing->AddPage() : nullptr;
  return page;
}

CLayer* EnsureCurrentLayer(CLegacyImporter& importer) {
  CLayer*& layer = importer.pages.current_layer;
  if (layer) return layer;
  if (CPage* page = EnsureCurrentPage(importer)) layer = page->layers().empty() ? &page->AddLayer() : page->LayerAt(0);
  return layer;
}

CLayer* AddImportLayer(CLegacyImporter& importer, bool add) {
  CLayer*& layer = importer.pages.current_layer;
  if (!layer) return EnsureCurrentLayer(importer);
  // The layer goes to the current page, so the page has to be chosen before layers are added.
  layer = add ? &EnsureCurrentPage(importer)->AddLayer() : nullptr;
  return layer;
}

CLayer* SelectImportPage(CLegacyImporter& importer, int32_t page_index) {
  // A page from EnsureCurrentPage proves that there is a drawing, which the loop below uses
  // unchecked. It also leaves a page current, without which AddImportPage would return the first
  // page instead of appending.
  if (page_index < 0 || !EnsureCurrentPage(importer)) return nullptr;
  while (!importer.drawing->PageAt(page_index)) {
    if (!Spend(importer, kPageBytes)) return nullptr;
    AddImportPage(importer);
  }
  CPage* page = importer.pages.current_page = importer.drawing->PageAt(page_index);
  // The current layer may still belong to another page. Pointing it at this page's first, or at
  // null, makes AddImportLayer work on this page: null yields the first layer, and each further
  // round appends one.
  importer.pages.current_layer = page->LayerAt(0);
  while (!page->LayerAt(importer.layer_index)) {
    if (!Spend(importer, kLayerBytes)) return nullptr;
    AddImportLayer(importer);
  }
  return importer.pages.current_layer = page->LayerAt(importer.layer_index);
}

Placement PlaceTopLevelSymbol(CLegacyImporter& importer, RefPtr<CSymbol> symbol, const IntRect& bounds) {
  // A reference, because AskTilingOnce may change the flags in the middle of this function; that
  // is why AllOnFirstPage is tested again below. Symbols placed before the question all lay on the
  // first tile, so the answer leaves them where they should be.
  const TilingFlags& flags = importer.pages.tiling_flags;
  TileRange tiles = FindTiles(importer, bounds);
  if (!flags.Has(TilingFlag::AllOnFirstPage)) {
    if (tiles.last_column < 0 || tiles.last_row < 0) return Placement::Dropped;
    tiles = WithinPlane(tiles);
    if (tiles.last_column != 0 || tiles.last_row != 0) AskTilingOnce(importer);
  }
  if (flags.Has(TilingFlag::AllOnFirstPage)) return PlaceOnFirstPage(importer, std::move(symbol), tiles);
  if (flags.Has(TilingFlag::FirstTileOnly)) {
    tiles.last_column = tiles.first_column;
    tiles.last_row = tiles.first_row;
  }
  return PlaceOnTiles(importer, std::move(symbol), tiles);
}

void FinishLegacyDrawing(CLegacyImporter& importer) {
  if (importer.drawing) {
    if (importer.ok && importer.pages.current_page) importer.drawing->set_current_page(0);
    const PageLayout layout = MakePageLayout(importer);
    const CSolidFill paper(ColourFromCOLORREF(importer.page_colour));
    for (const std::unique_ptr<CPage>& page : importer.drawing->pages()) {
      page->layout() = layout;
      page->SetFill(&paper, {});
      FinishLayers(importer, *page);
    }
  }
  // Done even when there is no drawing, so no record outlives the import.
  importer.layer_records = {};
}

}  // namespace vrt
