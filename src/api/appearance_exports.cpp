// The exports that show, hide and colour symbols.
#include "api/open_drawings.h"
#include "api/symbol_walker.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/fills/gradient_fill.h"

using namespace vrt;

namespace {

// Null covers both a symbol that wasn't found and one whose GetFill gives null, so callers answer
// FALSE for either.
const CFill* FillOf(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  const CSymbol* target = SymbolOf(drawing, symbol);
  return target ? target->GetFill() : nullptr;
}

// Without `force` the mask is the default one, so SetFill and SetPen get the named colour bits
// only when the host asks for them.
AttributeMask Forcing(DrawMask colours, BOOL force) { return force ? AttributeMask({}, colours) : AttributeMask(); }

bool ChangeFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, const CFill& fill, BOOL force) {
  return Guarded([&] {
    CSymbol* target = SymbolOf(drawing, symbol);
    // A locked fill gives the same FALSE as an unknown symbol, and the symbol is left as it was.
    if (!target || target->GetEditLocks().Has(EditLock::Fill)) return false;
    target->SetFill(&fill, Forcing(DrawMask::FillColours, force));
    return true;
  });
}

}  // namespace

// FALSE means hidden or not found; the host can't tell the two apart from this answer.
BOOL WINAPI GetSymbolVisibleFlag(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  const CSymbol* target = SymbolOf(drawing, symbol);
  return target && target->properties().visible();
}

BOOL WINAPI SetSymbolVisibleFlag(HVRTDRAWING drawing, HVRTSYMBOL symbol, BOOL visible) {
  CSymbol* target = SymbolOf(drawing, symbol);
  return target && target->SetVisible(visible != FALSE);
}

BOOL WINAPI SetAllSymbolVisibleFlags(HVRTDRAWING drawing, BOOL visible) {
  return Guarded([&] {
    // The walk must take in hidden symbols, or a call that shows everything would miss just the
    // ones it has to change.
    WalkLayer(CurrentLayerOf(drawing), EnumFlag::HiddenSymbols, [&](CSymbol& symbol) {
      symbol.SetVisible(visible);
      return false;
    });
    // Tells whether the drawing is open, not whether anything changed: an empty layer still gives
    // TRUE, and what SetVisible answers is ignored.
    return FindOpenDrawing(drawing) != nullptr;
  });
}

BOOL WINAPI GetSymbolFillType(HVRTDRAWING drawing, HVRTSYMBOL symbol, int* type) {
  return Guarded([&] {
    const CFill* fill = FillOf(drawing, symbol);
    if (!fill || !type) return false;
    *type = ToNumber(fill->type());
    return true;
  });
}

BOOL WINAPI GetSolidSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, COLORREF* colour) {
  return Guarded([&] {
    const CFill* fill = FillOf(drawing, symbol);
    // Only a solid fill has one colour to report. For other types the answer is FALSE and
    // `*colour` isn't written.
    if (!fill || fill->type() != FillType::Solid || !colour) return false;
    *colour = ColourToCOLORREF(fill->GetColour());
    return true;
  });
}

BOOL WINAPI GetGradientSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, VRTGRADIENTINFO* info) {
  return Guarded([&] {
    const CFill* fill = FillOf(drawing, symbol);
    // AsGradientFill also acts as the type check: a null from it ends the call before `info` is
    // touched.
    const CGradientFill* gradient = fill ? AsGradientFill(*fill) : nullptr;
    if (!gradient || !info) return false;
    const GradientData& data = gradient->data();
    info->first_colour = ColourToCOLORREF(data.start_colour);
    info->second_colour = ColourToCOLORREF(data.end_colour);
    info->angle = data.angle;
    info->x_percent = data.centre_x;
    info->y_percent = data.centre_y;
    return true;
  });
}

BOOL WINAPI SetSolidSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, COLORREF colour, BOOL force) {
  // The CSolidFill is a temporary that lives until ChangeFill returns, so nothing may keep its
  // address beyond that.
  return ChangeFill(drawing, symbol, CSolidFill(ColourFromCOLORREF(colour)), force);
}

BOOL WINAPI SetGradientSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, const VRTGRADIENTINFO* info, BOOL force) {
  return info && SetSolidSymbolFill(drawing, symbol, info->first_colour, force);
}

BOOL WINAPI SetInvisibleSymbolFill(HVRTDRAWING drawing, HVRTSYMBOL symbol, BOOL force) {
  // Sets an explicit null fill instead of taking the fill away, because a symbol without a fill
  // would inherit the one current while drawing.
  return ChangeFill(drawing, symbol, StockNullFill(), force);
}

BOOL WINAPI GetSymbolLineColor(HVRTDRAWING drawing, HVRTSYMBOL symbol, COLORREF* colour) {
  return Guarded([&] {
    const CSymbol* target = SymbolOf(drawing, symbol);
    if (!target || !target->GetPen() || !colour) return false;
    *colour = ColourToCOLORREF(target->GetPen()->GetColour());
    return true;
  });
}

BOOL WINAPI SetSymbolLineColor(HVRTDRAWING drawing, HVRTSYMBOL symbol, COLORREF colour, BOOL force) {
  return Guarded([&] {
    CSymbol* target = SymbolOf(drawing, symbol);
    if (!target || target->GetEditLocks().Has(EditLock::LineColour) || !target->GetPen()) return false;
    // Works on a clone so that the pen's other settings carry over and only the colour differs.
    // The clone is freed on return, after SetPen has used it.
    const std::unique_ptr<CPen> pen = target->GetPen()->Clone();
    pen->SetColour(ColourFromCOLORREF(colour));
    target->SetPen(pen.get(), Forcing(DrawMask::PenColours, force));
    return true;
  });
}
