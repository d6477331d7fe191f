// The exports that walk, count and find symbols, except by a point.
#include "api/open_drawings.h"
#include "api/symbol_walker.h"
#include "base/number_text.h"
#include "symbols/core/group_symbol.h"

using namespace vrt;

namespace {

// A visitor that returns true ends the walk at that symbol, so any nonzero answer from the host's
// callback stops it.
SymbolVisitor HostVisitor(VRTENUMPROC callback, void* user) {
  return [=](CSymbol& symbol) { return callback(HandleOf(&symbol), user) != 0; };
}

// Counts with the same walkers that enumerate, so a count agrees with an enumeration under the
// same flags. The visitor returns false each time to keep the walk going to its end.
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

// A number that names no page falls back to the current page, so null means there is no current
// page either.
const CPage* PageOrCurrent(HVRTDRAWING drawing, int page) {
  const CDrawingObject* object = DrawingObjectOf(drawing);
  const CPage* named = object ? object->PageAt(IndexOf(page)) : nullptr;
  return named ? named : CurrentPageOf(drawing);
}

bool HasSymbolId(const CSymbol& symbol, int id) {
  const std::optional<std::string> text = symbol.properties().GetPropertyByName(kSymbolIdProperty);
  int32_t number = 0;
  // A missing property or text that is not a number is no match, rather than counting as 0. The
  // `vrt::` is needed, since an export of the same name is also visible here.
  return text && vrt::StrToInt(text->c_str(), &number) && number == id;
}

}  // namespace

// Returns the symbol at which the callback stopped, or null when it let the walk finish. The
// narrowest scope wins: with both the layer and page flags set, just the current layer is walked,
// and with no scope flag nothing is.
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

// The answer runs the other way from EnumSymbols: TRUE means that every child offered was
// accepted, FALSE that the callback stopped the walk or that the group or callback was unusable.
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
  // A layer number that names nothing falls back to the chosen page's own current layer. Of the
  // host's flags, only the one for hidden symbols is let through.
  return CountSymbols(WalkLayer, named ? named : chosen->LayerAt(chosen->current_layer()),
                      EnumFlags::FromBits(flags) & EnumFlag::HiddenSymbols);
}

int WINAPI GetPageSymbolCount(HVRTDRAWING drawing, int page, UINT flags) {
  return CountSymbols(WalkPageLayers, PageOrCurrent(drawing, page), EnumFlags::FromBits(flags));
}

int WINAPI GetDrawingSymbolCount(HVRTDRAWING drawing, UINT flags) {
  return CountSymbols<CDrawingObject>(WalkDrawingPages, DrawingObjectOf(drawing), EnumFlags::FromBits(flags));
}

// The size of the group's own child list, so a nested group counts as one and hidden children are
// included whatever the flags say.
int WINAPI GetGroupedSymbolCount(HVRTDRAWING, HVRTSYMBOL group, UINT) {
  const CGroupSymbol* parent = AsGroupSymbol(SymbolOf(group));
  return parent ? static_cast<int>(parent->children().size()) : kNoAnswer;
}

HVRTSYMBOL WINAPI SymbolFromID(HVRTDRAWING drawing, int id) {
  return HandleOf(Guarded([&]() -> CSymbol* {
    OpenDrawing* open = FindOpenDrawing(drawing);
    if (!open) return nullptr;
    // HasSymbolId looks its property up by name, so the name table is brought up to date before
    // the walk. SymbolFromName uses a fixed property id and goes without this step.
    open->document.MakeNameTableCurrent();
    return WalkDrawingPages(DrawingObjectOf(drawing), {}, [&](CSymbol& symbol) { return HasSymbolId(symbol, id); });
  }));
}

HVRTSYMBOL WINAPI SymbolFromName(HVRTDRAWING drawing, const char* name) {
  return HandleOf(Guarded([&] {
    // The comparison is exact, including case, and a symbol that has no name property equals no
    // text, not even an empty one.
    const auto matches = [&](CSymbol& symbol) { return symbol.properties().GetPropertyById(PropertyId::Name) == name; };
    return name ? WalkDrawingPages(DrawingObjectOf(drawing), kHiddenToo, matches) : nullptr;
  }));
}

// The handle is compared with those of the symbols found and is not itself followed, so a stale
// one can be asked about. A loose copy that is in no layer yet is not found.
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
