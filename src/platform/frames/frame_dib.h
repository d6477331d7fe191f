// Exchange between frames and packed DIBs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geometry/rect.h"
#include "platform/frames/frame.h"
#include "platform/windows.h"

namespace vrt {

// Takes any DIB of 1, 4, 8, 16, 24 or 32 bits, plain or run-length encoded, and reads nothing beyond `packed`. Null
// when the DIB is of another kind or cut short.
UniqueFrame DIBToFrame(std::span<const uint8_t> packed);

// A bottom-up DIB of 1, 8 or 24 bits with a full colour table, of the part of `rect` that lies in the frame or else
// of the whole. Empty when that is nothing.
std::vector<uint8_t> FrameToDIB(const Frame& frame, const std::optional<IntRect>& rect = std::nullopt);

// The start of a packed DIB.
std::vector<uint8_t> PackDibHeader(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colours);

}  // namespace vrt
