// The clipper's own hatching: lines 2 mm apart, centred on a rectangle.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry/point_buffer.h"
#include "render/device/device_record.h"

namespace vrt {

// Rising lines are at 45 degrees and falling ones at 135.
enum class SinkHatchKind { None, Rising, Cross, DiagonalCross, Falling, Horizontal, Vertical };

// From one of GDI's HS_ styles; None for any other value.
SinkHatchKind HatchStyleToKind(int32_t style);

// Two points for each line. Diagonal lines overhang the sides of `bounds`. A device that reports no size gets no lines;
// more lines than an outline can hold give nothing.
std::optional<PointBuffer> MakeHatchLines(const IntRect& bounds, SinkHatchKind kind, const DeviceRecord& device);

}  // namespace vrt
