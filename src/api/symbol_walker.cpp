#include "api/symbol_walker.h"

namespace vrt {
namespace {

// By index, which stays safe when a host's callback changes the list after all.
template <class Items, class Walk>
CSymbol* FirstStop(const Items& items, EnumFlags flags, Walk walk) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (CSymbol* stop = walk(items[flags.Has(EnumFlag::Reverse) ? items.size() - 1 - i : i].get())) return stop;
  }
  return nullptr;
}

}  // namespace

CSymbol* WalkSymbolList(const SymbolList& list, EnumFlags flags, const SymbolVisitor& visit) {
  return FirstStop(list, flags, [&](CSymbol* symbol) {
    const bool takes_part = flags.Has(EnumFlag::HiddenSymbols) || symbol->properties().visible();
    return takes_part && visit(*symbol) ? symbol : nullptr;
  });
}

CSymbol* WalkLayer(const CLayer* layer, EnumFlags flags, const SymbolVisitor& visit) {
  if (!layer || !(flags.Has(EnumFlag::HiddenLayers) || layer->properties().visible())) return nullptr;
  return WalkSymbolList(layer->symbols(), flags, visit);
}

CSymbol* WalkPageLayers(const CPage* page, EnumFlags flags, const SymbolVisitor& visit) {
  if (!page) return nullptr;
  return FirstStop(page->layers(), flags, [&](const CLayer* layer) { return WalkLayer(layer, flags, visit); });
}

CSymbol* WalkDrawingPages(const CDrawingObject* drawing, EnumFlags flags, const SymbolVisitor& visit) {
  if (!drawing) return nullptr;
  return FirstStop(drawing->pages(), flags, [&](const CPage* page) { return WalkPageLayers(page, flags, visit); });
}

}  // namespace vrt
