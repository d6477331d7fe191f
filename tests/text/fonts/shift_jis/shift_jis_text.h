// The line of Shift-JIS that the tests of this folder measure and draw.
#pragma once

#include <string_view>

namespace vrt::test {

// A kanji whose trail byte is a backslash, a Latin letter, and the hiragana "a".
inline constexpr std::string_view kShiftJisText =
    "\x95\x5C"
    "A"
    "\x82\xA0";

}  // namespace vrt::test
