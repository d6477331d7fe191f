/*
 * Draws, measures, copies and reads a container of symbols. One stored flag decides how the
 * children appear, and DrawContent and ComputeBounds both branch on it, so the two have to be
 * changed together. The composite's pen and fill are its own and are not passed on to the
 * children, and drawing sets a black pen in the render state whatever the composite's own pen is.
 */
#include "symbols/blends/composite_symbol.h"

#include <utility>

#include "render/state/render_state.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt {
namespace {

bool ReadOption(CRecordStream& stream, std::optional<CompositeOptionRecord>& option) {
  bool present = false;
  if (!stream.Read(As<uint8_t>(present))) return false;
  // An absent option counts as success, and leaves `option` as it was.
  if (!present) return true;
  option.emplace();
  std::array<uint8_t, 3> padding;
  return stream.Read(option->kind, padding, option->value, option->data);
}

// The fields are read in the order of their declaration. `outlines_only` takes a 32-bit word here,
// unlike the one-byte flag before an option.
bool ReadParameters(CRecordStream& stream, CompositeParameters& out) {
  return stream.Read(out.block_a) && ReadOption(stream, out.options[0]) && ReadOption(stream, out.options[1]) &&
         stream.Read(out.block_b, out.block_c, out.first_words, out.wide_values, out.middle_word,
                     As<uint32_t>(out.outlines_only), out.last_word);
}

// A record that yields no symbol is a failure, and leaves `out` alone.
bool ReadRequiredSymbol(CRecordStream& stream, RefPtr<CSymbol>& out) {
  RefPtr<CSymbol> symbol;
  if (!ReadSymbol(stream, symbol) || !symbol) return false;
  out = std::move(symbol);
  return true;
}

}  // namespace

// main_symbol() dereferences without asking, so there is a shape from the start; reading replaces
// it only with a symbol that is not null.
CCompositeSymbol::CCompositeSymbol() : CSymbol(SymbolType::Composite), main_symbol_(MakeRef<CShapeSymbol>()) {}

CCompositeSymbol::CCompositeSymbol(const CCompositeSymbol& source)
    : CSymbol(source),
      attributes_changed_(source.attributes_changed_),
      fill_(CloneOrNull(source.fill_.get())),
      pen_(CloneOrNull(source.pen_.get())),
      main_symbol_(source.main_symbol_),
      children_(source.children_),
      parameters_(source.parameters_) {
  // Copying the list only shares the children, so each entry is now replaced by a copy of its own.
  for (RefPtr<CSymbol>& child : children_) child = child->MakeCopy();
}

RefPtr<CSymbol> CCompositeSymbol::MakeCopy() const { return MakeRef<CCompositeSymbol>(*this); }

void CCompositeSymbol::SetCompositeOption(size_t index, const CompositeOptionRecord& option) {
  if (index < parameters_.options.size()) parameters_.options[index] = option;
}

void CCompositeSymbol::SetPen(const CPen* pen, AttributeMask mask) {
  pen_ = CloneOrNull(pen);
  // Set for a null pen too, so it tells that a pen was set and not that there is one.
  attributes_changed_ = true;
  attribute_mask().Take(DrawMask::KeepPen, mask);
}

void CCompositeSymbol::SetFill(const CFill* fill, AttributeMask mask) {
  fill_ = CloneOrNull(fill);
  attributes_changed_ = true;
  attribute_mask().Take(DrawMask::KeepFill, mask);
}

bool CCompositeSymbol::DrawContent(CRenderState& state, DrawFlags mask) {
  const ScopedPen black(state, StockBlackPen());
  for (const RefPtr<CSymbol>& child : children_) {
    if (!parameters_.outlines_only) {
      // The result of drawing a whole child is not looked at. In the other mode a failing outline
      // ends the drawing, and a child with no outline is skipped.
      child->Draw(state, {});
    } else if (const CGeometry* outline = child->GetSymbolGeometry(); outline && !outline->Draw(state, mask)) {
      return false;
    }
  }
  return true;
}

// Measured as drawn: the children whole, each with its own transform, or their outlines without.
IntRect CCompositeSymbol::ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  const ScopedPen black(state, StockBlackPen());
  if (!parameters_.outlines_only) return ComputeSymbolListBounds(children_, state, mode, {});
  IntRect all = kEmptyIntRect;
  for (const RefPtr<CSymbol>& child : children_) {
    const CGeometry* outline = child->GetSymbolGeometry();
    const IntRect bounds = outline ? outline->GetBounds(state, mode, mask) : kEmptyIntRect;
    if (!bounds.IsEmpty()) all = UnionIntRect(all, bounds);
  }
  return all;
}

bool CCompositeSymbol::ReadPositional(CRecordStream& stream, uint32_t) {
  StyleAttributes stored;
  if (!ReadSymbolHeader(stream) || !ReadStyleAttributes(stream, stored)) return false;
  // Only the fill is kept from the stored style. It is assigned directly and not through SetFill,
  // so `attributes_changed_` does not turn true by reading.
  fill_ = std::move(stored.fill);
  return ReadParameters(stream, parameters_) && ReadRequiredSymbol(stream, main_symbol_) &&
         stream.ReadCountedArray(children_, [&](RefPtr<CSymbol>& child) { return ReadRequiredSymbol(stream, child); });
}

}  // namespace vrt
