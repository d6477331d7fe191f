// Grouped runs: small characters set above the first characters of the next run, as ruby text is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textengine/paragraph.h"

namespace vrt {

bool TlIsGroupedRun(TlContext& context, const TlParagraph& paragraph, size_t run);

// The rest take a run that is grouped.

// The characters under the group.
TlTextRange TlGroupBase(TlContext& context, const TlParagraph& paragraph, size_t run);
int32_t TlGroupFontSize(TlContext& context, const TlParagraph& paragraph, size_t run);

// Lengths along the line count from the start of the base.
struct TlGroupPlacement {
  // What a glyph of the group advances by, given its advance in its own style.
  int32_t Advance(int32_t natural) const;

  int32_t size = 0;
  int32_t width_factor = 0;
  int32_t rise = 0;
  int32_t start = 0;  // of the first glyph
  int32_t gap = 0;    // between glyphs that are spread
  double advance_scale = 0;
  int32_t box_start = 0;  // the room that the group would need if it were not narrowed to its base
  int32_t box_width = 0;
};
TlGroupPlacement TlPlaceGroupGlyphs(TlContext& context, const TlParagraph& paragraph, size_t run,
                                    int32_t letter_spacing);

}  // namespace vrt
