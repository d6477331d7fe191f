// Which parts of a self-crossing or nested outline are inside.
#pragma once

#include <cstdint>

namespace vrt {

// The values are those of GDI's polygon fill modes and of stored fills. Anything but Winding fills as Alternate.
enum class FillRule : uint16_t { Alternate = 1, Winding = 2 };

}  // namespace vrt
