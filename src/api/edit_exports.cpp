// The exports that restack, insert, remove, replace and copy symbols.
#include <algorithm>
#include <cmath>
#include <optional>

#include "api/open_drawings.h"

using namespace vrt;

namespace {

// A slot in one layer's list. Use it before that list changes in any other way, as an insertion or
// removal can invalidate the iterator.
struct SymbolPlace {
  SymbolList& list;
  SymbolList::iterator position;
};

std::optional<SymbolPlace> LocateSymbolInLayer(CLayer& layer, const CSymbol* symbol) {
  // Compares addresses only, so the symbol behind the pointer isn't read during the search.
  const auto position = std::ranges::find(layer.symbols(), symbol, &RefPtr<CSymbol>::get);
  if (position == layer.symbols().end()) return std::nullopt;
  return SymbolPlace{layer.symbols(), position};
}

// Hidden layers and symbols are searched too.
std::optional<SymbolPlace> LocateSymbolOnPage(const CPage& page, const CSymbol* symbol) {
  for (const auto& layer : page.layers()) {
    if (const auto place = LocateSymbolInLayer(*layer, symbol)) return place;
  }
  return std::nullopt;
}

// The end of a symbol list is its top and the beginning its bottom.
enum class Restacking { ToTop, Up, Down, ToBottom };

bool Restack(HVRTDRAWING drawing, HVRTSYMBOL symbol, Restacking how) {
  CLayer* layer = CurrentLayerOf(drawing);
  if (!layer || !layer->properties().visible()) return false;
  // The handle is only cast and searched for in the current layer; a symbol on another layer isn't
  // found and the call fails.
  const std::optional<SymbolPlace> place = LocateSymbolInLayer(*layer, SymbolOf(symbol));
  if (!place || !(*place->position)->properties().visible()) return false;
  const auto& [list, at] = *place;
  const bool upward = how == Restacking::ToTop || how == Restacking::Up;
  // A symbol already at the end it is heading for gives false. This also keeps `at + 1` and `at -
  // 1` below within the list.
  if (upward ? at + 1 == list.end() : at == list.begin()) return false;
  switch (how) {
    // Rotating keeps the others in order: with A, B, C, D, sending B to the top gives A, C, D, B,
    // and sending C to the bottom gives C, A, B, D.
    case Restacking::ToTop: std::rotate(at, at + 1, list.end()); break;
    case Restacking::Up: std::iter_swap(at, at + 1); break;
    case Restacking::Down: std::iter_swap(at, at - 1); break;
    case Restacking::ToBottom: std::rotate(list.begin(), at, at + 1); break;
  }
  return true;
}

// Runs `edit(page, layer)`. The number of the layer that was current is afterwards set on the edited page, even when
// that is another one.
template <class Edit>
bool EditPage(HVRTDRAWING drawing, int page, int layer, Edit edit) {
  const int earlier_page = GetCurrentPage(drawing);
  const int earlier_layer = GetCurrentLayer(drawing);
  // SetCurrentPage comes last in the condition, so nothing has been switched when either earlier
  // number is unknown.
  if (earlier_page == kNoAnswer || earlier_layer == kNoAnswer || !SetCurrentPage(drawing, page)) return false;
  const ScopeExit restore_page([&] { SetCurrentPage(drawing, earlier_page); });
  if (!SetCurrentLayer(drawing, layer)) return false;
  // Guards run in reverse order, so the layer number is put back while the edited page is still
  // current, and the page after it. If page 1, layer 2 was current and page 3 is edited, page 3 is
  // set to layer 2 before page 1 returns.
  const ScopeExit restore_layer([&] { SetCurrentLayer(drawing, earlier_layer); });
  return Guarded([&] { return edit(*CurrentPageOf(drawing), *CurrentLayerOf(drawing)); });
}

// The even scale that makes `size` fit `room`; 1 for a size of no width and no height.
double FitScale(const IntRect& size, const IntRect& room) {
  std::optional<double> scale;
  const auto limit = [&](double available, double needed) {
    // The smaller ratio wins: a size of 200 by 50 in a room of 100 by 100 gives min(0.5, 2) = 0.5.
    // A side of zero length sets no limit, which also avoids dividing by zero.
    if (needed != 0) scale = std::min(available / needed, scale.value_or(HUGE_VAL));
  };
  limit(room.Width(), size.Width());
  limit(room.Height(), size.Height());
  return scale.value_or(1);
}

// A symbol with nothing to draw has no place to give or take, and stays where it is.
void TakePlaceOf(CSymbol& old_symbol, CSymbol& new_symbol, bool fit) {
  const IntRect old_bounds = old_symbol.GetSymbolBoundsMode0();
  const IntRect new_bounds = new_symbol.GetSymbolBoundsMode0();
  if (old_bounds.IsEmpty() || new_bounds.IsEmpty()) return;
  // The centres are brought together first, so scaling about the old centre afterwards keeps the
  // new symbol there. Moving doesn't change its size, so the bounds measured above still serve for
  // the scale.
  new_symbol.Move(old_bounds.Centre() - new_bounds.Centre());
  if (!fit) return;
  const double scale = FitScale(new_bounds, old_bounds);
  new_symbol.ScaleAbout(ToDoublePoint(old_bounds.Centre()), scale, scale);
}

}  // namespace

BOOL WINAPI MoveSymbolToTop(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  return Restack(drawing, symbol, Restacking::ToTop);
}

BOOL WINAPI MoveSymbolToBottom(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  return Restack(drawing, symbol, Restacking::ToBottom);
}

BOOL WINAPI StepSymbolUp(HVRTDRAWING drawing, HVRTSYMBOL symbol) { return Restack(drawing, symbol, Restacking::Up); }

BOOL WINAPI StepSymbolDown(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  return Restack(drawing, symbol, Restacking::Down);
}

HVRTSYMBOL WINAPI CopySymbol(HVRTSYMBOL symbol) {
  // The copy belongs to no layer yet and is kept as a loose symbol, until InsertSymbol or
  // ReplaceSymbol puts it on a page.
  return Guarded([&] { return symbol ? KeepLooseSymbol(SymbolOf(symbol)->MakeCopy()) : nullptr; });
}

BOOL WINAPI AppendSymbol(HVRTDRAWING drawing, int page, int layer, HVRTSYMBOL symbol) {
  // Without a reference the symbol goes to the end of the layer's list, which is its top.
  return InsertSymbol(drawing, page, layer, symbol, nullptr);
}

BOOL WINAPI InsertSymbol(HVRTDRAWING drawing, int page, int layer, HVRTSYMBOL symbol, HVRTSYMBOL reference) {
  if (!symbol) return FALSE;
  return EditPage(drawing, page, layer, [&](const CPage& on_page, CLayer& in_layer) {
    // The new symbol goes directly beneath the reference, in whichever layer of the page holds it,
    // even if that isn't `layer`. A reference that isn't on the page is ignored, and the symbol
    // goes on top of `layer`.
    const auto below = reference ? LocateSymbolOnPage(on_page, SymbolOf(reference)) : std::nullopt;
    const SymbolPlace place = below.value_or(SymbolPlace{in_layer.symbols(), in_layer.symbols().end()});
    // Must come before ForgetLooseSymbol, so that the list holds the symbol by the time it stops
    // being kept as loose.
    place.list.insert(place.position, SymbolOf(symbol));
    ForgetLooseSymbol(*SymbolOf(symbol));
    FindOpenDrawing(drawing)->CreditSymbol(*SymbolOf(symbol));
    return true;
  });
}

BOOL WINAPI RemoveSymbol(HVRTDRAWING drawing, int page, int layer, HVRTSYMBOL symbol) {
  return EditPage(drawing, page, layer, [&](const CPage& on_page, CLayer&) {
    // The whole page is searched, so the symbol may be in another layer than `layer`, but that
    // number must still name a layer or EditPage fails first.
    const std::optional<SymbolPlace> place = LocateSymbolOnPage(on_page, SymbolOf(symbol));
    if (place) place->list.erase(place->position);
    return place.has_value();
  });
}

BOOL WINAPI ReplaceSymbol(HVRTDRAWING drawing, int page, int layer, HVRTSYMBOL old_symbol, HVRTSYMBOL new_symbol,
                          BOOL fit) {
  if (!new_symbol) return FALSE;
  return EditPage(drawing, page, layer, [&](const CPage& on_page, CLayer&) {
    const std::optional<SymbolPlace> place = LocateSymbolOnPage(on_page, SymbolOf(old_symbol));
    // Old and new symbol are left alone unless the old one is on the page; only then are its
    // bounds read.
    if (!place) return false;
    // Has to run before the slot is overwritten, because that drops the list's reference to the
    // old symbol, whose bounds are needed here. Reusing the slot keeps the stacking order.
    TakePlaceOf(*SymbolOf(old_symbol), *SymbolOf(new_symbol), fit);
    *place->position = SymbolOf(new_symbol);
    ForgetLooseSymbol(*SymbolOf(new_symbol));
    FindOpenDrawing(drawing)->CreditSymbol(*SymbolOf(new_symbol));
    return true;
  });
}
