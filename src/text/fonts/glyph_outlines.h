// Glyph outlines at the size of a render state's font. They are fetched at one fixed size, and the latest are cached.
#pragma once

#include <cstdint>

#include "geometry/point_buffer.h"
#include "render/state/render_state.h"
#include "text/fonts/glyph_contours.h"

namespace vrt {

enum class GlyphRotation { ByEscapement, None };

struct GlyphOutlines {
  PolylineList contours;  // From the top left corner of the cell; none for a blank.
  IntSize advance;        // The size of the cell, never rotated.
};

// A glyph of the face last realised, so call RealizeFont first, in the requested font's size and escapement.
// `character` is a byte, or lead byte * 256 + trail byte.
GlyphOutlines GetGlyphOutlines(const CRenderState& state, uint32_t character, OutlineFormat format,
                               GlyphRotation rotation = GlyphRotation::ByEscapement);

// The rotation about the origin that turns upright text to an escapement.
Transform EscapementRotation(AngleTenths escapement);

void ClearGlyphOutlineCache();

}  // namespace vrt
