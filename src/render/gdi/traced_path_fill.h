// Fills a path that GDI traced, where it meets a box: as quickly as the part of it that can be seen, however far the
// path reaches beyond the device.
#pragma once

#include <cstddef>
#include <span>

#include "geometry/point.h"
#include "geometry/rect.h"
#include "platform/windows.h"

namespace vrt {

// Where the points of a path traced at a smaller scale lie on the device: at `origin` + point * `factor`, each
// coordinate by its own factor, in pixels.
struct TracedPathPlacement {
  DoublePoint origin;
  DoublePoint factor{1, 1};

  DoublePoint Place(POINT point) const { return origin + DoublePoint{point.x * factor.x, point.y * factor.y}; }
};

// `points` and `kinds` are GetPath's, in device pixels, and the DC maps device pixels one to one; its brush and fill
// mode apply. Curves are flattened only where they may reach `box`, and each figure is cut to it, so that nothing
// within it changes. Answers the number of points that GDI filled.
size_t FillTracedPath(HDC dc, std::span<const POINT> points, std::span<const BYTE> kinds, const IntRect& box);
// The same for a path traced at a smaller scale, placed on the device in doubles: only what lies in the box is
// rounded to pixels.
size_t FillTracedPath(HDC dc, std::span<const POINT> points, std::span<const BYTE> kinds,
                      const TracedPathPlacement& placement, const IntRect& box);

}  // namespace vrt
