// Makes the shapes that lie between the two ends of a blend link.
#pragma once

#include "symbols/blends/blend_link.h"

namespace vrt {

// Appends the link's steps, each with a pen and a fill. Ends that share one outline give steps that share it too and
// differ in their transforms; any others are matched and interpolated point by point. False when the ends cannot be
// matched or a step has no outline; the steps before it stay.
bool BlendShapes(const CSymbol& start, const CSymbol& end, const BlendLink& link, SymbolList& out);

}  // namespace vrt
