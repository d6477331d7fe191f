// Integers as decimal text and back, and the user's decimal character.
#pragma once

#include <cstdint>

namespace vrt {

// Reads blanks, an optional minus and the digits that fit 31 bits; answers the position after them, or null for a null
// text. Without a digit the value is 0. `value` may be null.
const char* StrToInt(const char* text, int32_t* value);

// Writes `value` in a field of at least `width` characters, left-justified when `width` is negative, and answers its
// length. The buffer must hold the field and a NUL; Windows cuts a field at 1023 characters.
int IntToStr(int32_t value, char* buffer, int width);

// Reads the decimal character from WIN.INI and remembers it.
char GetLocaleDecimalChar();
// What `GetLocaleDecimalChar` last answered; '.' before its first call.
char CachedDecimalChar();

}  // namespace vrt
