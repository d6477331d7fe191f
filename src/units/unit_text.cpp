#include "units/unit_text.h"

#include <charconv>
#include <cmath>

#include "base/number_text.h"

namespace vrt {

double ParseNumberText(std::string_view text) {
  std::string number(text);
  if (const size_t point = number.find(GetLocaleDecimalChar()); point != std::string::npos) number[point] = '.';
  // Not atof: it follows the C library's locale, which the host may have set.
  number.erase(0, number.find_first_not_of(" \t\n\v\f\r"));
  if (number.starts_with('+')) number.erase(0, 1);
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return std::isfinite(value) ? value : 0;
}

int32_t ParseIntegerText(std::string_view text) {
  int32_t value = 0;
  StrToInt(std::string(text).c_str(), &value);
  return value;
}

}  // namespace vrt
