// The exports that find the symbol under a device point of the last view.
#include "api/hit_test.h"
#include "api/open_drawings.h"
#include "api/symbol_walker.h"
#include "symbols/core/group_symbol.h"

using namespace vrt;

namespace {

enum class HitFlag : uint32_t {
  AllLayers = VRT_HIT_ALL_LAYERS,
  Hidden = VRT_HIT_HIDDEN,
};
using HitFlags = Flags<HitFlag>;

// The host's word, which may be missing.
HitFlags HitFlagsOf(const UINT* flags) { return HitFlags::FromBits(flags ? *flags : 0); }

// A search from the top for the symbol under a point, which may go through several lists.
class HitSearch {
 public:
  HitSearch(OpenDrawing& drawing, const POINT& point, HitFlags flags, const CSymbol* after = nullptr)
      : state_(drawing.view.context.state()),
        point_(FromHost(point)),
        walk_(EnumFlags(EnumFlag::Reverse).With(EnumFlag::HiddenSymbols, flags.Has(HitFlag::Hidden))),
        after_(after) {}

  // The first hit below the `after` symbol; failing that, the top one.
  CSymbol* Search(const SymbolList& list) {
    CSymbol* found = WalkSymbolList(list, walk_, [this](CSymbol& symbol) { return Visit(symbol); });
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
  EnumFlags walk_;
  const CSymbol* after_;  // null once it has been passed
  CSymbol* first_hit_ = nullptr;
};

}  // namespace

HVRTSYMBOL WINAPI SymbolFromPoint(HVRTDRAWING drawing, const POINT* point, UINT* flags, HVRTSYMBOL after) {
  return HandleOf(Guarded([&]() -> CSymbol* {
    const CPage* page = CurrentPageOf(drawing);
    if (!page || !point) return nullptr;
    const HitFlags hit_flags = HitFlagsOf(flags);
    HitSearch search(*FindOpenDrawing(drawing), *point, hit_flags, SymbolOf(after));
    if (!hit_flags.Has(HitFlag::AllLayers)) return search.Search(CurrentLayerOf(drawing));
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
  return HandleOf(Guarded([&]() -> CSymbol* {
    const CGroupSymbol* parent = AsGroupSymbol(SymbolOf(drawing, group));
    if (!parent || !point) return nullptr;
    return HitSearch(*FindOpenDrawing(drawing), *point, HitFlagsOf(flags)).Search(parent->children());
  }));
}
