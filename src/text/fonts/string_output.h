// Draws strings in a render state's font, fill and pen, or turns them into shapes.
//
// A position is the top left corner of the first cell, in symbol units. Advances hold a width for each byte of the
// text; with fewer than that, or none, the font's own widths are used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "render/state/render_state.h"
#include "text/fonts/glyph_outlines.h"

namespace vrt {

using TextAdvances = std::span<const int32_t>;

// Draws or measures the text, line below line: as device text where that gives the right picture, else as outlines.
// Only device text gets a background, and only a solid one. The output bounds start afresh, and the face of
// `state.font` gains or loses its '@' as its style demands. `ascent` is how far below the position the layout put
// the baseline, in symbol units, for a device that places text by its baseline. Answers like the output of the last
// line.
bool DrawString(CRenderState& state, IntPoint position, std::string_view text, TextAdvances advances = {},
                const CFill* background = nullptr, GlyphRotation rotation = GlyphRotation::ByEscapement,
                std::optional<int32_t> ascent = std::nullopt);

// Appends a closed shape in drawing coordinates for each contour; the first of each glyph begins a new figure.
void StringToOutlines(CRenderState& state, ShapeList& out, IntPoint position, std::string_view text,
                      TextAdvances advances = {}, OutlineFormat format = OutlineFormat::Beziers,
                      GlyphRotation rotation = GlyphRotation::ByEscapement);

// One line in the font last realised, glyph by glyph through the shape pipeline. Stops at the first that fails.
bool DrawStringAsOutlines(CRenderState& state, IntPoint position, std::string_view text, TextAdvances advances,
                          GlyphRotation rotation);

}  // namespace vrt
