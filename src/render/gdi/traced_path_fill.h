// Fills a path that GDI traced, where it meets a box: as quickly as the part of it that can be seen, however far the
// path reaches beyond the device.
#pragma once

#include <cstddef>
#include <span>

#include "geometry/rect.h"
#include "platform/windows.h"

namespace vrt {

// `points` and `kinds` are GetPath's, in device pixels, and the DC maps device pixels one to one; its brush and fill
// mode apply. Curves are flattened only where they may reach `box`, and each figure is cut to it, so that nothing
// within it changes. Answers the number of points that GDI filled.
size_t FillTracedPath(HDC dc, std::span<const POINT> points, std::span<const BYTE> kinds, const IntRect& box);

}  // namespace vrt
