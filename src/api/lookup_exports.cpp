// The exports that walk, count and find symbols.
#include "api/hit_test.h"
#include "api/open_drawings.h"
#include "api/symbol_walker.h"
#include "base/number_text.h"
#include "symbols/core/group_symbol.h"

using namespace vrt;

namespace {

SymbolVisitor HostVisitor(VRTENUMPROC callback, void* user) {
  return [=](CSymbol& symbol) { return callback(HandleOf(&symbol), user) != 0; };
}

template <class Container>
int CountSymbols(CSymbol* (*walk)(const Container*, EnumFlags, const SymbolVisitor&), const Container* container,
                 EnumFlags flags) {
  return Guarded([&] {
    int count = 0;
    walk(container, flags, [&](CSymbol&) {
      ++count;
      return false;
    });
    return count;
  });
}

const CPage* PageOrCurrent(HVRTDRAWING drawing, int page) {
  const CDrawingObject* object = DrawingObjectOf(drawing);
  const CPage* named = object ? object->PageAt(IndexOf(page)) : nullptr;
  return named ? named : CurrentPageOf(drawing);
}

bool HasSymbolId(const CSymbol& symbol, int id) {
  const std::optional<std::string> text = symbol.properties().GetPropertyByName(kSymbolIdProperty);
  int32_t number = 0;
  return text && vrt::StrToInt(text->c_str(), &number) && number == id;
}

// A search from the top for the symbol under a point, which may go through several lists.
class HitSearch {
 public:
  HitSearch(OpenDrawing& drawing, const POINT& point, const UINT* flags, const CSymbol* after = nullptr)
      : state_(drawing.view.context.state()),
        point_(FromHost(point)),
        flags_(EnumFlags(EnumFlag::Reverse).With(EnumFlag::HiddenSymbols, flags && (*flags & VRT_HIT_HIDDEN))),
        after_(after) {}

  // The first hit below the `after` symbol; failing that, the top one.
  CSymbol* Search(const SymbolList& list) {
    CSymbol* found = WalkSymbolList(list, flags_, [this](CSymbol& symbol) { return Visit(symbol); });
    return found ? found : first_hit_;
  }
  CSymbol* Search(const CLayer* layer) {
    return layer && layer->properties().visible() ? Search(layer->symbols()) : nullptr;
  }

 private:
  bool Visit(CSymbol& symbol) {
    if (!after_) return HitTestSymbol(state_, point_, symbol);
    if (!first_hit_ && HitTestSymbol(state_, point_, symbol)) first_hit_ = &symbol;
    if (&symbol == after_) after_ = nullptr;
    return false;
  }

  CRenderState& state_;
  IntPoint point_;
  EnumFlags flags_;
  const CSymbol* after_;  // null once it has been passed
  CSymbol* first_hit_ = nullptr;
};

}  // namespace

HVRTSYMBOL WINAPI EnumSymbols(HVRTDRAWING drawing, VRTENUMPROC callback, void* user, UINT flags) {
  return HandleOf(Guarded([&]() -> CSymbol* {
    if (!callback) return nullptr;
    const auto walk = EnumFlags::FromBits(flags);
    const SymbolVisitor visit = HostVisitor(callback, user);
    if (walk.Has(EnumFlag::Layer)) return WalkLayer(CurrentLayerOf(drawing), walk, visit);
    if (walk.Has(EnumFlag::Page)) return WalkPageLayers(CurrentPageOf(drawing), walk, visit);
    return walk.Has(EnumFlag::Drawing) ? WalkDrawingPages(DrawingObjectOf(drawing), walk, visit) : nullptr;
  }));
}

BOOL WINAPI EnumGroupedSymbol(HVRTDRAWING, HVRTSYMBOL group, VRTENUMPROC callback, void* user, UINT flags) {
  return Guarded([&] {
    const CGroupSymbol* parent = AsGroupSymbol(SymbolOf(group));
    return parent && callback &&
           !WalkSymbolList(parent->children(), EnumFlags::FromBits(flags), HostVisitor(callback, user));
  });
}

int WINAPI GetLayerSymbolCount(HVRTDRAWING drawing, int page, int layer, UINT flags) {
  const CPage* chosen = PageOrCurrent(drawing, page);
  if (!chosen) return 0;
  const CLayer* named = chosen->LayerAt(IndexOf(layer));
  return CountSymbols(WalkLayer, named ? named : chosen->LayerAt(chosen->current_layer()),
                      EnumFlags::FromBits(flags) & EnumFlag::HiddenSymbols);
}

int WINAPI GetPageSymbolCount(HVRTDRAWING drawing, int page, UINT flags) {
  return CountSymbols(WalkPageLayers, PageOrCurrent(drawing, page), EnumFlags::FromBits(flags));
}

int WINAPI GetDrawingSymbolCount(HVRTDRAWING drawing, UINT flags) {
  return CountSymbols<CDrawingObject>(WalkDrawingPages, DrawingObjectOf(drawing), EnumFlags::FromBits(flags));
}

int WINAPI GetGroupedSymbolCount(HVRTDRAWING, HVRTSYMBOL group, UINT) {
  const CGroupSymbol* parent = AsGroupSymbol(SymbolOf(group));
  return parent ? static_cast<int>(parent->children().size()) : kNoAnswer;
}

HVRTSYMBOL WINAPI SymbolFromID(HVRTDRAWING drawing, int id) {
  return HandleOf(Guarded([&]() -> CSymbol* {
    OpenDrawing* open = FindOpenDrawing(drawing);
    if (!open) return nullptr;
    open->document.MakeNameTableCurrent();
    return WalkDrawingPages(DrawingObjectOf(drawing), {}, [&](CSymbol& symbol) { return HasSymbolId(symbol, id); });
  }));
}

HVRTSYMBOL WINAPI SymbolFromName(HVRTDRAWING drawing, const char* name) {
  return HandleOf(Guarded([&] {
    const auto matches = [&](CSymbol& symbol) { return symbol.properties().GetPropertyById(PropertyId::Name) == name; };
    return name ? WalkDrawingPages(DrawingObjectOf(drawing), kHiddenToo, matches) : nullptr;
  }));
}

HVRTSYMBOL WINAPI SymbolFromPoint(HVRTDRAWING drawing, const POINT* point, UINT* flags, HVRTSYMBOL after) {
  return HandleOf(Guarded([&]() -> CSymbol* {
    const CPage* page = CurrentPageOf(drawing);
    if (!page || !point) return nullptr;
    HitSearch search(*FindOpenDrawing(drawing), *point, flags, SymbolOf(after));
    if (!flags || !(*flags & VRT_HIT_ALL_LAYERS)) return search.Search(CurrentLayerOf(drawing));
    for (int layer = static_cast<int>(page->layers().size()); layer >= 1; --layer) {
      if (CSymbol* hit = search.Search(page->LayerAt(IndexOf(layer)))) {
        *flags = static_cast<UINT>(layer);
        return hit;
      }
    }
    return nullptr;
  }));
}

HVRTSYMBOL WINAPI ChildSymbolFromPoint(HVRTDRAWING drawing, HVRTSYMBOL group, const POINT* point, const UINT* flags) {
  return HandleOf(Guarded([&] {
    const CGroupSymbol* parent = AsGroupSymbol(SymbolOf(drawing, group));
    return parent && point ? HitSearch(*FindOpenDrawing(drawing), *point, flags).Search(parent->children()) : nullptr;
  }));
}

BOOL WINAPI IsValidSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  return Guarded([&] {
    const auto matches = [&](CSymbol& held) { return HandleOf(&held) == symbol; };
    return WalkDrawingPages(DrawingObjectOf(drawing), kHiddenToo, matches) != nullptr;
  });
}

BOOL WINAPI IsGroupedSymbol(HVRTDRAWING, HVRTSYMBOL symbol) { return AsGroupSymbol(SymbolOf(symbol)) != nullptr; }

BOOL WINAPI GetSymType(HVRTDRAWING, HVRTSYMBOL symbol, int* type) {
  if (!symbol || !type) return FALSE;
  *type = static_cast<int>(SymbolOf(symbol)->type());
  return TRUE;
}
