// The fonts of legacy text: from a number in the importer's font table to a font record.
#pragma once

#include <cstdint>

#include "import/picture_element.h"
#include "render/device/font_record.h"

namespace vrt {

struct CLegacyImporter;

struct FontRequest {
  int32_t number = 0;
  int32_t height = 0;  // drawing units
  // Drawing units; 0 keeps the face's own proportions. Taken only for a font that GDI chose, as the width that legacy
  // files store was never drawn.
  int32_t width = 0;
  ElementFlags style;
  uint16_t escapement = 0;
};

struct MappedFont {
  FontRecord record;
  double leading = 0;  // extra line spacing, as a fraction of the requested height
};

// Applies the font adjustments and aliases of the settings. An unknown number gives a font without a face.
MappedFont MapImportFont(const CLegacyImporter& importer, const FontRequest& request);

// The height of a legacy font size in drawing units, which goes through whole points.
int32_t LegacyFontHeight(const CLegacyImporter& importer, int16_t size);

struct FontLine {
  int32_t cell_height = 0;
  int32_t line_height = 0;  // with both leadings added
};
FontLine MeasureFontLine(const FontRecord& font);

}  // namespace vrt
