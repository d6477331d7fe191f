// The text records of a metafile as text elements, placed where GDI draws their characters, in the font that GDI
// chooses for them.
#pragma once

#include "import/picture_element.h"
#include "symbols/embedded/metafile_records.h"

namespace vrt {

struct CLegacyImporter;

bool IsTextRecord(const MetafileRecord& record);

// The elements of one text record, each list in the order it is drawn.
struct TextElements {
  ElementList backgrounds;  // finished: filled in the background colour, beneath the characters
  ElementList characters;   // as yet without colours
};

// Of a TextOut or ExtTextOut record drawn in `font` on `dc`, in its device units, of which there are `units_per_inch`:
// one element for each stretch of characters that stand as the font spaces them, each within a pixel of where GDI
// puts it on a screen that shows the picture at its own size, and the backgrounds that GDI paints beneath them: the
// rectangle of ETO_OPAQUE, and the characters' cells in an opaque background mode. Moves the current position of
// `dc` past the text as GDI does where the text alignment updates it. Adds the font to the importer's table.
TextElements MakeTextElements(HDC dc, const LOGFONTA& font, int32_t units_per_inch, CLegacyImporter& importer,
                              const MetafileRecord& record);

}  // namespace vrt
