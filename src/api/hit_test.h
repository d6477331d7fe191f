// Decides whether a device point lies on a symbol.
#pragma once

#include "symbols/core/symbol.h"

namespace vrt {

// A shape is hit on its filled area or near its outline, a group where any child is, even a hidden one, and every
// other symbol within a pixel of its bounds. `state` supplies the view and comes back unchanged.
bool HitTestSymbol(CRenderState& state, IntPoint point, CSymbol& symbol);

}  // namespace vrt
