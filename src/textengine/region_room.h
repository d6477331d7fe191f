// The search for room for one line inside a span region.
#pragma once

#include <cstdint>
#include <optional>

#include "textengine/layout_budget.h"
#include "textengine/span_region.h"

namespace vrt {

struct TlRoomRequest {
  int64_t width = 0;  // at least
  int64_t height = 0;
  int64_t start_x = INT32_MIN;  // holds at `start_y` only
  int64_t start_y = 0;
  int32_t step = 0;  // between the heights that are tried, of either sign; 0 tries only the region's top
};

// The first room from the start point on, as wide as it can be. The band below the room's top must always be open too.
std::optional<TlRect> TlFindLineRoomInRegion(const TlSpanRegion& region, const TlRoomRequest& request,
                                             TlLayoutBudget& budget);

}  // namespace vrt
