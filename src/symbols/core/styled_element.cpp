/*
 * Makes deep copies of an element's style, so that changing a copy's attributes leaves the source
 * alone.
 */
#include "symbols/core/styled_element.h"

namespace vrt {

StyleAttributes::StyleAttributes(const StyleAttributes& source)
    : pen(CloneOrNull(source.pen.get())),
      line_end(CloneOrNull(source.line_end.get())),
      fill(CloneOrNull(source.fill.get())),
      shadow(CloneOrNull(source.shadow.get())),
      font(CopyFontRecord(source.font.get())) {}

std::unique_ptr<FontRecord> CopyFontRecord(const FontRecord* font) {
  // An absent font stays null.
  return font ? std::make_unique<FontRecord>(*font) : nullptr;
}

}  // namespace vrt
