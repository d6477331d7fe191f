// Makes the two ends of a blend correspond point for point, without changing how either looks.
#pragma once

#include "symbols/blends/blend_shape.h"

namespace vrt {

// The end with fewer paths gets the other's extra ones, each collapsed to the point that lies in its own bounds where
// the path lies in the other's. Both ends have paths.
void MatchPathCounts(BlendShape& start, BlendShape& end);

// Converts the splines of each pair of paths, and matches its segments; stops at the first pair that fails.
[[nodiscard]] bool MatchPathPairs(BlendShape& start, BlendShape& end);

// Gives two paths of lines and cubics equally many points, with their control points at the same indices. When only
// one is closed, it is opened. False, with nothing changed, when either holds an incomplete cubic.
[[nodiscard]] bool MatchSegments(CPathGeometry& p, CPathGeometry& q);

}  // namespace vrt
