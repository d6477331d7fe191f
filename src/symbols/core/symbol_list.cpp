#include "symbols/core/symbol_list.h"

#include "base/handler_registry.h"
#include "geometry/point_buffer.h"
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
  // By index, and holding each symbol: the hook is the host's, which may change the list.
  for (size_t i = 0; i < list.size(); ++i) {
    const RefPtr<CSymbol> symbol = list[mask.Has(DrawMask::TopFirst) ? list.size() - 1 - i : i];
    if (MayBeSeen(*symbol, state, mask) && !symbol->Draw(state, mask)) return false;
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
