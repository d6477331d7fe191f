/*
 * Decides which pen, line end, fill and shadow are current when a state is made, copied or
 * changed. The setters go through SetOrDefault, which swaps a null pointer for a stock attribute
 * and leaves borrowing or cloning to the slot.
 */
#include "render/state/current_attributes.h"

#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

template <typename Attribute>
void SetOrDefault(AttributeSlot<Attribute>& slot, const Attribute* attribute, Install how, const Attribute& stock) {
  // For null, `how` is ignored and the stock attribute is borrowed, so asking for a copy clones
  // nothing.
  slot.Set(attribute ? *attribute : stock, attribute ? how : Install::Borrowed);
}

}  // namespace

// A new state starts with the null fill, whereas passing null to SetCurrentFill selects the black
// one.
CurrentAttributes::CurrentAttributes()
    : slots_(StockBlackPen(), StockPlainLineEnd(), StockNullFill(), StockNullShadow()) {}

CurrentAttributes::CurrentAttributes(const CurrentAttributes& source)
    : font(source.font),
      realised_font(source.realised_font),
      raster_operation(source.raster_operation),
      slots_(source.pen().Clone(), source.line_end().Clone(), source.fill().Clone(), source.shadow().Clone()) {}

void CurrentAttributes::SetCurrentPen(const CPen* pen, Install how) {
  SetOrDefault(slot<CPen>(), pen, how, StockBlackPen());
}

void CurrentAttributes::SetCurrentLineEnd(const CLineEnd* line_end, Install how) {
  SetOrDefault(slot<CLineEnd>(), line_end, how, StockPlainLineEnd());
}

void CurrentAttributes::SetCurrentFill(const CFill* fill, Install how) {
  SetOrDefault(slot<CFill>(), fill, how, StockBlackFill());
}

void CurrentAttributes::SetCurrentShadow(const CShadow* shadow, Install how) {
  SetOrDefault(slot<CShadow>(), shadow, how, StockNullShadow());
}

// `pen` and `fill` are only borrowed, so they must outlive this object.
ScopedAttributes::ScopedAttributes(CurrentAttributes& state, const CPen& pen, const CFill& fill)
    : pen_(state, pen), line_end_(state, StockPlainLineEnd()), fill_(state, fill), shadow_(state, StockNullShadow()) {}

}  // namespace vrt
