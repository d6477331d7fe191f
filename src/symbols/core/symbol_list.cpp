#include "symbols/core/symbol_list.h"

#include "base/handler_registry.h"
#include "geometry/point_buffer.h"
#include "render/device/work_allowance.h"
#include "render/state/render_state.h"
#include "symbols/core/drawing_lock.h"

namespace vrt {
namespace {

// The lock is held for the test only, so that the level a group gives up while its children draw is the last one.
bool MayBeSeen(CSymbol& symbol, CRenderState& state, DrawFlags mask) {
  const ScopedDrawingLock lock;
  if (state.HasRegionObject()) return true;
  const IntRect box = symbol.GetSymbolBounds(mask);
  IntPoint corners[] = {{box.left, box.top}, {box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}};
  state.MapSymbolPointsToDrawing(corners);
  return ComputePointBounds(corners).Overlaps(state.GetDrawingClipRect());
}

constexpr size_t kCacheLine = 64;

void PrefetchLines(const void* object, size_t size) {
  const char* const start = static_cast<const char*>(object);
  for (size_t offset = 0; offset < size; offset += kCacheLine) __builtin_prefetch(start + offset);
}

// The parts that a symbol points to, once its own lines have come. Other classes than shapes may work to find their
// attributes.
void PrefetchParts(const CSymbol& symbol) {
  PrefetchLines(symbol.GetSymbolGeometry(), kCacheLine);
  if (symbol.type() != SymbolType::Shape) return;
  PrefetchLines(symbol.GetPen(), kCacheLine);
  PrefetchLines(symbol.GetFill(), kCacheLine);
}

// Only a hint: null and freed symbols are harmless.
void PrefetchSymbol(const CSymbol* symbol) { PrefetchLines(symbol, sizeof(CSymbol) + kCacheLine); }

}  // namespace

void AppendSymbolRef(SymbolList& list, RefPtr<CSymbol> symbol) {
  if (symbol) list.push_back(std::move(symbol));
}

IntRect ComputeSymbolListBounds(const SymbolList& list, CRenderState& state, BoundsMode mode, DrawFlags mask) {
  IntRect all = kEmptyIntRect;
  for (const RefPtr<CSymbol>& symbol : list) {
    const IntRect bounds = symbol->MeasureBounds(state, mode, mask);
    if (!bounds.IsEmpty()) all = UnionIntRect(all, bounds);
  }
  return all;
}

bool DrawSymbolList(const SymbolList& list, CRenderState& state, DrawFlags mask) {
  const auto go_on = GetHandler(DrawStatusHookId);
  const auto at = [&](size_t i) -> const RefPtr<CSymbol>& {
    return list[mask.Has(DrawMask::TopFirst) ? list.size() - 1 - i : i];
  };
  // By index, and holding each symbol: the hook is the host's, which may change the list. Symbols and their parts
  // lie apart in memory: a symbol's own lines are asked for two symbols ahead, and then those of its parts.
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + 2 < list.size()) PrefetchSymbol(at(i + 2).get());
    if (i + 1 < list.size()) PrefetchParts(*at(i + 1));
    const RefPtr<CSymbol> symbol = at(i);
    if (MayBeSeen(*symbol, state, mask)) {
      ScopedWorkAllowance::SpendOnSymbol();
      if (!symbol->Draw(state, mask)) return false;
    }
    if ((go_on && !go_on()) || !state.AskRenderContinue()) return false;
  }
  return true;
}

EditLocks GetSymbolListEditLocks(const SymbolList& list) {
  EditLocks locks;
  for (const RefPtr<CSymbol>& symbol : list) locks |= symbol->GetEditLocks();
  return locks;
}

uint32_t CountSymbolListParts(const SymbolList& list) {
  uint32_t count = 0;
  for (const RefPtr<CSymbol>& symbol : list) count += symbol->CountParts();
  return count;
}

}  // namespace vrt
