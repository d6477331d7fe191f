// Double-byte character sets, and the walk through a string by characters and lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vrt {

// Whether fonts of this character set are double-byte. GDI is asked once for each; false outside 0..256.
bool IsDbcsCharset(int32_t charset);
// The character set of SYSTEM_FONT.
uint8_t GetSystemFontCharset();

struct TextCharacter {
  uint32_t code;  // The byte, or lead byte * 256 + trail byte.
  size_t size;    // In bytes.
};

// The first character of a text that is not empty, with lead bytes of the system's code page. A lead byte with
// nothing after it stands alone.
TextCharacter FirstCharacter(std::string_view text, bool double_byte);

// The code page in which GDI reads the bytes of text drawn in a font of this character set, whatever the system's.
uint32_t CharsetCodePage(uint8_t charset);
// The first character of a text that is not empty, as GDI reads it in that code page.
TextCharacter FirstCharacterInCodePage(std::string_view text, uint32_t code_page);

struct TextLineSpan {
  size_t length;   // Without the line break.
  size_t advance;  // To the next line; never beyond the text.
};

// The first line. It ends at a NUL, or at a CR that has a CR or LF after it, or an LF one byte further on.
TextLineSpan NextTextLine(std::string_view text, bool double_byte);

}  // namespace vrt
