// The polyline along which one piece of a Bezier chain is stroked.
#pragma once

#include <array>

#include "geometry/point_buffer.h"

namespace vrt {

using StrokePieceStorage = std::array<IntPoint, 33>;

// `piece` has up to four points. The result lies in `storage` or is `piece` itself.
PointSpan FlattenCubicForStroke(PointSpan piece, StrokePieceStorage& storage);

}  // namespace vrt
