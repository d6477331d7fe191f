// Drawing text that follows a path, and its selection.
#pragma once

#include <cstdint>

namespace vrt {

class TextHost;
class TextHostScope;

// Answers like the output of the last glyph; false too when the glyphs cannot be placed. The content keeps their
// places.
bool DrawTextOnPath(const TextHostScope& scope);

// Inverts the selection of the host's owning block, where its glyphs were last drawn. `caret_height` stands in for a
// font's height where there is none.
void DrawPathSelectionHighlight(TextHost& host, int32_t caret_height);

}  // namespace vrt
