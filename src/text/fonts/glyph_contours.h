// The contours of a glyph in the font of a DC, from GDI or from the Type Manager. x runs right from the character's
// origin and y down from the top of its cell. Every contour ends on its first point.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/point_buffer.h"
#include "platform/windows.h"

namespace vrt {

enum class OutlineFormat : uint32_t {
  Polylines = 0,
  Beziers = 1,  // A first point, then three for each cubic piece, straight ones included.
};

// The nearest integer to a 16.16 value, halves away from zero.
int32_t RoundFixed16(int32_t value);

// All three append to `out`. `native` is GetGlyphOutline's GGO_NATIVE form; whatever is cut short in it is left out.
void ParseNativeGlyphOutline(PolylineList& out, std::span<const uint8_t> native, int32_t ascent, OutlineFormat format);
// False for a glyph without outline data, such as a space.
bool GetTrueTypeGlyphOutlines(HDC dc, PolylineList& out, uint32_t character, const TEXTMETRICA& metrics,
                              OutlineFormat format);
// False when the Type Manager fails.
bool GetAtmGlyphOutlines(HDC dc, PolylineList& out, uint32_t character, const TEXTMETRICA& metrics,
                         OutlineFormat format);

}  // namespace vrt
