// The stored content of a legacy text block: line entries, their streams of text codes, and the objects in the text.
// Distances are in file units.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/flags.h"
#include "geometry/rect.h"

namespace vrt {

struct PictureElement;

// Where text, or an object in it, lies in its box. An alignment byte holds the horizontal place in bits 0-1 and the
// vertical one in bits 2-3. The fourth value counts as an alignment, but moves nothing.
enum class LegacyPlace : uint8_t { Start = 0, Middle = 1, End = 2, Other = 3 };

constexpr LegacyPlace HorizontalPlaceOf(uint8_t alignment) { return static_cast<LegacyPlace>(alignment & 3); }
constexpr LegacyPlace VerticalPlaceOf(uint8_t alignment) { return static_cast<LegacyPlace>(alignment >> 2 & 3); }
constexpr uint8_t AlignmentByte(LegacyPlace horizontal, LegacyPlace vertical) {
  return static_cast<uint8_t>(ToNumber(horizontal) | ToNumber(vertical) << 2);
}

enum class LegacyTextFlag : uint16_t {
  FreeWidth = 0x10,  // lines reach from `left` to `right` of their entry, not across its rectangle
  Vertical = 0x20,
};

// A stream is a sequence of records: one of these, a signed 16-bit length, and that many bytes. Other codes are
// ignored.
enum class LegacyTextCode : uint8_t {
  Font = 1,
  Paragraph = 3,
  Run = 4,
  TextColour = 6,
  BackgroundColour = 7,
  DefaultFont = 8,
  DefaultTextColour = 9,
  DefaultBackgroundColour = 10,
  Object = 12,
  ObjectTable = 13,
  CharPosition = 16,
  DefaultCharPosition = 17,
};

struct LegacyFontSpec {
  uint8_t font_number = 0;
  uint8_t style_bits = 0;
  int16_t width = 0;
  int16_t size = 0;
};

// The first values of a line entry, which a paragraph code in its stream may replace.
struct LegacyParagraphValues {
  uint8_t alignment = 0;  // only its horizontal place counts
  int16_t line_spacing = 0;
};

struct TextLineEntry {
  int16_t left = 0;
  int16_t right = 0;
  int16_t first_line = 0;
  LegacyParagraphValues paragraph;
  IntRect rect;
  int16_t space_before = 0;
  int16_t space_after = 0;
  IntPoint object_offset;
  std::vector<uint8_t> stream;  // as it is in the file: nothing in it has been checked
};

struct EmbeddedElement {
  std::unique_ptr<PictureElement> element;  // never null
  uint32_t use_count = 0;                   // codes that refer to it
};

struct TextBlockData {
  uint8_t flags = 0;  // its vertical place is that of the text
  uint16_t escapement = 0;
  LegacyFontSpec default_font;
  uint32_t default_char_position = 0;  // the baseline shift in the low half, the space width in the high one
  std::vector<TextLineEntry> entries;
  uint16_t object_count = 0;             // as declared
  std::vector<EmbeddedElement> objects;  // by index; fewer when the file holds fewer
};

}  // namespace vrt
