// Scan conversion of a frame's outline into a span region.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/fixed_path.h"
#include "textengine/span_region.h"

namespace vrt {

using TlPathPoint = FixedPathPoint;  // here in drawing units

// Samples the polygon at the top of each band, by the even-odd rule. Contours must close themselves: NotFound when a
// band meets an odd number of edges, NoMemory when there are too many spans or crossings. The spans so far then stay.
TlStatus TlSpanRegionFromPolygon(TlSpanRegion& region, std::span<const TlPathPoint> polygon);
// The same for a polygon in the frame's coordinates and a region in line coordinates.
TlStatus TlTurnedPolygonRegion(TlSpanRegion& region, std::span<const TlPathPoint> polygon, TlTextDirection direction,
                               int32_t frame_width);

}  // namespace vrt
