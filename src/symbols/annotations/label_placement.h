// Where an annotation's label stands, and how it is turned. Files may hold other values than those named here.
#pragma once

#include <cstdint>

#include "geometry/angles.h"
#include "geometry/point.h"

namespace vrt {

enum class LabelOrientation : int32_t {
  Unset = -1,
  AlongUpright = 0,  // along the measured line, but never upside down
  Along = 1,
  Horizontal = 2,
  VerticalOnly = 3,  // along a vertical line, and otherwise horizontal
  Fixed = 4,
};

// The first alignment: along the dimension line. Start and end are those of the label's reading direction.
enum class LabelPosition : int32_t { Unset = -1, AtPlacement = 0, AtStart = 1, InMiddle = 2, AtEnd = 3 };

// The second alignment: across the line.
enum class LabelLevel : int32_t { Unset = -1, Above = 0, Centred = 1, Below = 2 };

struct LabelPlacement {
  IntPoint point{};  // in the annotation's own coordinates
  LabelOrientation orientation = LabelOrientation::Unset;
  AngleTenths angle = 0;
  LabelPosition position = LabelPosition::Unset;
  LabelLevel level = LabelLevel::Unset;
};

}  // namespace vrt
