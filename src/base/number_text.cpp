#include "base/number_text.h"

#include "platform/windows.h"

namespace vrt {
namespace {

char decimal_char = '.';

}  // namespace

const char* StrToInt(const char* text, int32_t* value) {
  if (!text) return nullptr;
  while (*text == ' ') ++text;
  const bool negative = *text == '-';
  if (negative) ++text;
  int32_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    const int digit = *text - '0';
    if (magnitude > (INT32_MAX - digit) / 10) break;
    magnitude = magnitude * 10 + digit;
  }
  if (value) *value = negative ? -magnitude : magnitude;
  return text;
}

int IntToStr(int32_t value, char* buffer, int width) {
  if (!buffer) return 0;
  char format[sizeof "%-2147483648i"];
  wsprintfA(format, "%%%ii", width);
  return wsprintfA(buffer, format, value);
}

char GetLocaleDecimalChar() {
  char text[3] = {};
  GetProfileStringA("Intl", "sDecimal", ".", text, sizeof text);
  return decimal_char = text[0] ? text[0] : '.';
}

char CachedDecimalChar() { return decimal_char; }

}  // namespace vrt
