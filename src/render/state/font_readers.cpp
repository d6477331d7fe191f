/*
 * Reads a font record from a stream in two layouts, which differ in the order of the fields and in
 * how the face is stored. Both pass their style bits through one mask, so a stored number can
 * change only the styles named in it. The tagged reader writes into a record that the caller
 * already has, while the positional one makes a new record inside a stream record and hands it
 * over.
 */
#include "render/state/font_readers.h"

#include <algorithm>

#include "streams/record_stream.h"

namespace vrt {
namespace {

constexpr auto kStoredStyles =
    Flags<FontStyle>(FontStyle::Italic) | FontStyle::Underline | FontStyle::StrikeOut | FontStyle::Vertical;

void SetStoredStyles(FontRecord& font, uint16_t bits) {
  font.style = font.style.Without(kStoredStyles) | (Flags<FontStyle>::FromBits(bits) & kStoredStyles);
}

bool ReadPositionalFontBody(CRecordStream& stream, FontRecord& font) {
  uint8_t styles = 0;
  uint8_t charset = 0;
  uint8_t group = 0;
  int16_t weight = 0;
  std::string face;
  if (!stream.Read(styles, charset, group, weight, font.escapement, font.width, font.height)) return false;
  if (!stream.ReadCountedText(face)) return false;
  font.SetFace(std::string_view(face).substr(0, font.face.size() - 1));
  SetStoredStyles(font, styles);
  font.charset = charset;
  font.group = static_cast<FontGroup>(group);
  font.weight = weight;
  return true;
}

}  // namespace

bool ReadTaggedFontRecord(FontRecord& font, CRecordStream& stream) {
  uint16_t styles = 0;
  const bool complete = stream.Read(font.width, font.height, font.weight, font.escapement, font.charset, styles,
                                    font.face, As<uint16_t>(font.group));
  if (complete) SetStoredStyles(font, styles);
  // Runs after an incomplete read too. "@Face" becomes "Face": shift_left answers the new end,
  // which is the last element of the array, and the terminator goes there.
  if (font.face.front() == '@') {
    font.style.Set(FontStyle::Vertical);
    *std::shift_left(font.face.begin(), font.face.end(), 1) = '\0';
  }
  return complete;
}

bool ReadPositionalFontRecord(CRecordStream& stream, std::unique_ptr<FontRecord>& out) {
  out.reset();
  return stream.ReadRecord(RecordKind::Attribute, [&] {
    // A body that fails to read leaves this record in `out`, so callers have to go by the answer.
    out = std::make_unique<FontRecord>(StockSystemFontRecord());
    return ReadPositionalFontBody(stream, *out);
  });
}

}  // namespace vrt
