/*
 * Keeps the tables behind the host's handles, which all sit in one HostTables object between
 * CreateHostTables and DestroyHostTables. A drawing handle is the address of its document, used as
 * a map key, and the lookups of objects, pages and layers go through FindOpenDrawing, so an
 * unknown handle gives null. Symbol handles are not looked up here; the table of loose symbols
 * just holds references that keep copies alive.
 */
#include "api/open_drawings.h"

#include <map>
#include <tuple>

#include "base/handler_registry.h"

namespace vrt {
namespace {

using DrawingViewMap = std::map<HVRTDRAWING, std::unique_ptr<OpenDrawing>>;

// Members are destroyed in reverse order, so loose symbols and drawings go before the shared
// display.
struct HostTables {
  DisplayContext shared_display;
  DrawingViewMap drawings;
  std::map<const CSymbol*, RefPtr<CSymbol>> loose_symbols;
};

constinit std::unique_ptr<HostTables> tables;

}  // namespace

DisplayContext::DisplayContext() : CDrawingContext("display", nullptr, nullptr, nullptr) {
  state().SetRenderUnits(kRenderUnitsPerInch);
}

// One second plus 100 microseconds a byte: a file of 50,000 bytes is allowed 6 seconds.
Work OpenDrawing::WorkAllowed() const {
  constexpr std::chrono::seconds kForAnyFile{1};
  constexpr std::chrono::microseconds kForEachByte{100};
  return kForAnyFile + file_size * kForEachByte;
}

// A symbol of 125 parts adds 10,000 + 16 * 125 = 12,000 bytes, worth 1.2 seconds to every later
// call. The cap keeps repeated credits from growing without limit.
void OpenDrawing::CreditSymbol(CSymbol& symbol) {
  constexpr int64_t kBytesForAnySymbol = 10'000;
  constexpr int64_t kBytesForEachPart = 16;
  constexpr int64_t kMaxFileSize = UINT32_MAX;
  file_size = std::min(file_size + kBytesForAnySymbol + kBytesForEachPart * symbol.CountParts(), kMaxFileSize);
}

HVRTDRAWING AddOpenDrawing(std::unique_ptr<OpenDrawing> drawing) {
  // Read before the pointer is moved into the map. The drawing itself stays where it is on the
  // heap, so the address remains its key.
  const auto handle = reinterpret_cast<HVRTDRAWING>(&drawing->document);
  tables->drawings.emplace(handle, std::move(drawing));
  return handle;
}

OpenDrawing* FindOpenDrawing(HVRTDRAWING handle) {
  const auto entry = tables->drawings.find(handle);
  return entry == tables->drawings.end() ? nullptr : entry->second.get();
}

void RemoveOpenDrawing(HVRTDRAWING handle) { tables->drawings.erase(handle); }

bool RemoveAllOpenDrawings() { return !std::exchange(tables->drawings, {}).empty(); }

CDrawingObject* DrawingObjectOf(HVRTDRAWING handle) {
  const OpenDrawing* drawing = FindOpenDrawing(handle);
  return drawing ? FindDrawingObject(drawing->document) : nullptr;
}

CPage* CurrentPageOf(HVRTDRAWING handle) {
  const OpenDrawing* drawing = FindOpenDrawing(handle);
  return drawing ? GetCurrentPageObject(drawing->document) : nullptr;
}

CLayer* CurrentLayerOf(HVRTDRAWING handle) {
  const OpenDrawing* drawing = FindOpenDrawing(handle);
  return drawing ? GetCurrentLayerObject(drawing->document) : nullptr;
}

CSymbol* SymbolOf(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  return FindOpenDrawing(drawing) ? SymbolOf(symbol) : nullptr;
}

HVRTSYMBOL KeepLooseSymbol(RefPtr<CSymbol> symbol) {
  // Keeping the same symbol twice leaves a single entry, so one ForgetLooseSymbol is enough.
  tables->loose_symbols.emplace(symbol.get(), symbol);
  return HandleOf(symbol.get());
}

void ForgetLooseSymbol(const CSymbol& symbol) { tables->loose_symbols.erase(&symbol); }

bool CreateHostTables() {
  tables = std::make_unique<HostTables>();
  CRenderState& shared = tables->shared_display.state();
  // The tables remain in place after this failure, until DestroyHostTables.
  if (!shared.device()) return false;
  SetSharedRenderState(&shared);
  return true;
}

void DestroyHostTables() {
  if (!tables) return;
  // Drawings that the host has not freed are abandoned: closing their storage is not safe under the loader lock.
  for (auto& [handle, drawing] : tables->drawings) std::ignore = drawing.release();
  // The shared state lives inside the tables, so it is withdrawn before they are destroyed.
  SetSharedRenderState(nullptr);
  tables.reset();
}

}  // namespace vrt
