// Which end points of its control polygon a spline reaches.
#pragma once

#include <cstdint>

namespace vrt {

// The values are stored in files; any other acts as BothKept. A floating end stops one leg short.
enum class SplineEndMode : int32_t { BothKept = 0, FloatingEnd = 1, FloatingStart = 2, BothFloating = 3 };

constexpr bool StartFloats(SplineEndMode mode) {
  return mode == SplineEndMode::FloatingStart || mode == SplineEndMode::BothFloating;
}

constexpr bool EndFloats(SplineEndMode mode) {
  return mode == SplineEndMode::FloatingEnd || mode == SplineEndMode::BothFloating;
}

}  // namespace vrt
