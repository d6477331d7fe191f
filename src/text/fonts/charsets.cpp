/*
 * Splits byte strings into characters of one or two bytes and into lines, and asks GDI which
 * character sets and code pages such text uses. Both readers of a character share one template and
 * differ only in their test for a lead byte. The line walk steps by these characters, so it needs
 * the double-byte answer for the font's character set.
 */
#include "text/fonts/charsets.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/handles.h"
#include "render/device/font_record.h"

namespace vrt {
namespace {

constexpr int32_t kLastCharset = 256;

bool AskGdiIfDoubleByte(uint8_t charset) {
  LOGFONTA description{};
  description.lfCharSet = charset;
  const UniqueFont font(CreateFontIndirectA(&description));
  const ScopedWindowDC desktop(GetDesktopWindow());
  if (!font || !desktop.get()) return false;
  // Declared last so that it ends first: GDI does not delete a font that is still selected into a
  // DC.
  const ScopedSelection selection(desktop.get(), font.get());
  return (GetFontLanguageInfo(desktop.get()) & GCP_DBCS) != 0;
}

// A lead byte that has nothing, or a NUL, after it stands alone.
template <class IsLead>
TextCharacter FirstCharacterWith(std::string_view text, IsLead is_lead) {
  // Without the unsigned casts, bytes from 0x80 up could turn negative. Bytes 0x82 0xA0 give code
  // 0x82A0, size 2.
  const auto first = static_cast<uint8_t>(text[0]);
  if (text.size() < 2 || text[1] == '\0' || !is_lead(first)) return {first, 1};
  return {uint32_t{first} << 8 | static_cast<uint8_t>(text[1]), 2};
}

}  // namespace

bool IsDbcsCharset(int32_t charset) {
  static constinit std::array<std::optional<bool>, kLastCharset + 1> answers{};
  if (charset < 0 || charset > kLastCharset) return false;
  std::optional<bool>& answer = answers[charset];
  // The cast wraps 256 to 0, so both ask GDI about character set 0 but keep separate answers.
  if (!answer) answer = AskGdiIfDoubleByte(static_cast<uint8_t>(charset));
  return *answer;
}

uint8_t GetSystemFontCharset() { return StockSystemFontRecord().charset; }

TextCharacter FirstCharacter(std::string_view text, bool double_byte) {
  return FirstCharacterWith(text, [double_byte](uint8_t byte) { return double_byte && IsDBCSLeadByte(byte); });
}

uint32_t CharsetCodePage(uint8_t charset) {
  CHARSETINFO info{};
  // With TCI_SRCCHARSET the pointer argument carries the character set's number itself, not an
  // address.
  const auto source = reinterpret_cast<DWORD*>(static_cast<uintptr_t>(charset));
  if (TranslateCharsetInfo(source, &info, TCI_SRCCHARSET)) return info.ciACP;
  return charset == OEM_CHARSET ? CP_OEMCP : CP_ACP;
}

TextCharacter FirstCharacterInCodePage(std::string_view text, uint32_t code_page) {
  return FirstCharacterWith(text, [code_page](uint8_t byte) { return IsDBCSLeadByteEx(code_page, byte) != FALSE; });
}

TextLineSpan NextTextLine(std::string_view text, bool double_byte) {
  const auto at = [text](size_t index) { return index < text.size() ? text[index] : '\0'; };
  for (size_t end = 0; end < text.size(); end += FirstCharacter(text.substr(end), double_byte).size) {
    const char next = at(end + 1);
    const char third = at(end + 2);
    const bool is_return = text[end] == '\r';
    if (text[end] != '\0' && !(is_return && (next == '\n' || next == '\r' || third == '\n'))) continue;

    // For a CR, "a\r\nb" gives length 1, advance 3; "a\r\r\nb" gives 1 and 4, taking CR CR LF as
    // one break.
    const bool two_bytes = next == '\n' || (is_return && third != '\n' && third != '\r');
    return {end, std::min(end + (two_bytes ? 2 : 3), text.size())};
  }
  return {text.size(), text.size()};
}

}  // namespace vrt
