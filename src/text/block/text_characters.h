// The walk through a string by the engine's character codes.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/fonts/charsets.h"
#include "textengine/text_element.h"

namespace vrt {

// Calls `visit(TlCode code, size_t byte_count)` for each character of a text in that character set.
template <class Visit>
void ForEachCharacter(std::string_view text, uint8_t charset, Visit visit) {
  const bool double_byte = IsDbcsCharset(charset);
  while (!text.empty()) {
    const size_t size = FirstCharacter(text, double_byte).size;
    const int trail = size > 1 ? static_cast<uint8_t>(text[1]) : 0;
    visit(static_cast<TlCode>(static_cast<uint8_t>(text[0]) | trail << 8), size);
    text.remove_prefix(size);
  }
}

}  // namespace vrt
