/*
 * Draws, measures, copies and reads a list of child symbols, either plain or clipped to a
 * rectangle. The list functions work on the children, while the classes add the lock handling, the
 * clip and the record layout. Tagged input is dispatched record by record through ReadGroupRecord;
 * positional input has no tags, so the order of each && chain is the stored order.
 */
#include "symbols/core/group_symbol.h"

#include <algorithm>

#include "geometry/geometry_io.h"
#include "render/state/render_scopes.h"
#include "symbols/core/drawing_lock.h"
#include "symbols/core/property_values.h"
#include "symbols/core/symbol_readers.h"

namespace vrt {
namespace {

// Recurses through GroupContainsText, so nested text counts. A clip group also has the type Group
// and is looked into.
bool IsOrHoldsText(const RefPtr<CSymbol>& symbol) {
  const CGroupSymbol* group = AsGroupSymbol(symbol.get());
  return group ? group->GroupContainsText() : symbol->type() == SymbolType::Text;
}

}  // namespace

CGroupSymbol* AsGroupSymbol(CSymbol* symbol) {
  return symbol && symbol->type() == SymbolType::Group ? dynamic_cast<CGroupSymbol*>(symbol) : nullptr;
}

CGroupSymbol::CGroupSymbol(const CGroupSymbol& source) : StyleOwner(source), children_(source.children_) {
  // A nested group that holds text comes back through this constructor. Given a non-text shape, a
  // text and a group holding a text, the shape stays shared and the other two are replaced by
  // copies.
  for (RefPtr<CSymbol>& child : children_) {
    if (IsOrHoldsText(child)) child = child->MakeCopy();
  }
}

bool CGroupSymbol::GroupContainsText() const { return std::ranges::any_of(children_, IsOrHoldsText); }

RefPtr<CSymbol> CGroupSymbol::MakeCopy() const { return MakeRef<CGroupSymbol>(*this); }

void CGroupSymbol::SetFill(const CFill* fill, AttributeMask mask) {
  // Written directly, not through StyleOwner's Store, which would also call OnStyleChanged.
  style().fill = CloneOrNull(fill);
  attribute_mask().Take(DrawMask::KeepFill, mask);
}

bool CGroupSymbol::DrawContent(CRenderState& state, DrawFlags mask) {
  // Gives up one level only: at depth 1 the lock is released until the return, at depth 2 this
  // thread still holds it.
  const ScopedDrawingUnlock let_other_threads_in;
  return DrawSymbolList(children_, state, mask);
}

IntRect CGroupSymbol::ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  return ComputeSymbolListBounds(children_, state, mode, mask);
}

bool CGroupSymbol::ReadTagged(CRecordStream& stream) {
  return ReadTaggedSymbolBody(stream, *this, kClassTag, [&](RecordTag tag) { return ReadGroupRecord(stream, tag); });
}

bool CGroupSymbol::ReadGroupRecord(CRecordStream& stream, RecordTag tag) {
  switch (tag) {
    case kTagChildSymbols: return ReadChildSymbols(children_, stream);
    case kTagSymbolCommon: return ReadSymbolTagged(stream);
    case kTagAttributeBlock: return ReadAttributeRecords(stream, style());
    default: return stream.SkipRecord(tag);
  }
}

bool CGroupSymbol::ReadPositional(CRecordStream& stream, uint32_t) {
  return ReadSymbolHeader(stream) && ReadStyleAttributes(stream, style()) &&
         ReadSymbolListPositional(children_, stream);
}

RefPtr<CSymbol> CClipGroupSymbol::MakeCopy() const { return MakeRef<CClipGroupSymbol>(*this); }

bool CClipGroupSymbol::DrawContent(CRenderState& state, DrawFlags mask) {
  // Declared outside the `if` so that the clip lasts until the children are drawn.
  std::optional<ScopedClip> clipped;
  if (!clip_.IsEmpty()) clipped.emplace(state, clip_);
  return DrawSymbolList(children(), state, mask);
}

IntRect CClipGroupSymbol::ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  const IntRect bounds = CGroupSymbol::ComputeBounds(state, mode, mask);
  // The clip is in the group's coordinates and must be mapped before it can be intersected with
  // the bounds.
  return clip_.IsEmpty() ? bounds : IntersectIntRect(bounds, state.MapSymbolRectToDrawing(clip_));
}

bool CClipGroupSymbol::ReadTagged(CRecordStream& stream) {
  return ReadTaggedSymbolBody(stream, *this, kClassTag, [&](RecordTag tag) {
    // The rectangle must be caught here, because ReadGroupRecord would skip it and leave the group
    // unclipped.
    return tag == kTagRectValue ? ReadPropertyValue(stream, clip_) : ReadGroupRecord(stream, tag);
  });
}

bool CClipGroupSymbol::ReadPositional(CRecordStream& stream, uint32_t) {
  // The clip is stored between the attributes and the children.
  return ReadSymbolHeader(stream) && ReadStyleAttributes(stream, style()) && stream.Read(clip_) &&
         ReadSymbolListPositional(children(), stream);
}

}  // namespace vrt
