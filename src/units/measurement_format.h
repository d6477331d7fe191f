// The text of a measured length as older drawings show it, and the hook through which their importer asks for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/handler_registry.h"

namespace vrt {

struct Measurement {
  int32_t micrometres = 0;
  int32_t multiplier = 1;  // units shown per inch of the drawing, or per centimetre when `metric`
  int32_t code = 0;        // 1 to 28: the unit that is shown
  double divisor = 1;      // micrometres per coordinate; only for code 28, which shows coordinates
  bool metric = false;
};

// None for an unknown code, and for coordinates with a divisor of 0.
std::optional<std::string> FormatMeasurement(const Measurement& measurement);

inline constexpr HandlerId<decltype(FormatMeasurement)> MeasurementFormatHookId{0x1d0004};

}  // namespace vrt
