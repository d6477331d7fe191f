// The contents of a layer, group or compound, and what every container does with them.
#pragma once

#include <cstdint>
#include <vector>

#include "symbols/core/symbol.h"

namespace vrt {

// Bottom symbol first. No entry is null.
using SymbolList = std::vector<RefPtr<CSymbol>>;

// Passes over null, which is what a stored reference to nothing gives.
void AppendSymbolRef(SymbolList& list, RefPtr<CSymbol> symbol);

// The union of what the symbols measure, hidden ones too; their caches are not used.
IntRect ComputeSymbolListBounds(const SymbolList& list, CRenderState& state, BoundsMode mode, DrawFlags mask);

// Draws the symbols whose bounds reach into the clip rectangle, and asks after each symbol whether to go on.
bool DrawSymbolList(const SymbolList& list, CRenderState& state, DrawFlags mask);

EditLocks GetSymbolListEditLocks(const SymbolList& list);
uint32_t CountSymbolListParts(const SymbolList& list);

}  // namespace vrt
