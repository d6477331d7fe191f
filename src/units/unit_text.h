// What the texts about units have in common: their greatest length, and how numbers are read from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bounded_format.h"

namespace vrt {

inline constexpr int kMaxUnitTextLength = 119;

template <class... Values>
std::string FormatUnitText(const char* format, const Values*... values) {
  char text[kMaxUnitTextLength + 1];
  return std::string(text, FormatBounded(text, sizeof text, format, values...));
}

// Both answer 0 for a text that starts with no number. The decimal character may be "." or the user's.
double ParseNumberText(std::string_view text);
int32_t ParseIntegerText(std::string_view text);

}  // namespace vrt
