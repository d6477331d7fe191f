// The box of device coordinates that every GDI driver handles; outlines beyond it are cut to it on the way out.
#pragma once

#include "geometry/rect.h"

namespace vrt {

inline constexpr IntRect kSafeBox{-8192, -8192, 16384, 16384};

}  // namespace vrt
