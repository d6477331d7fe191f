// Draws shapes far larger than the device where they meet a box: as quickly as the part of them that can be seen,
// however far they reach beyond it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "geometry/rect.h"
#include "platform/windows.h"

namespace vrt {

// An outline in device pixels, which may reach further than 32 bits hold.
using FarOutline = std::vector<DoublePoint>;

// The point of the ellipse about `centre` with `radii` at the angle `angle` of its own parameter.
DoublePoint OnEllipse(DoublePoint centre, DoublePoint radii, double angle);

// Where an outline is flattened finely: wherever it may reach `box`, and, where it is stroked here by a pen that
// reaches `pen_reach` from it on either side, wherever the edge of that stroke may cross `view`. A part of the outline
// whose stroke covers the view, or misses it, may be coarse: nothing of the stroke within the view changes.
struct FineFlattening {
  IntRect box;
  double pen_reach = 0;  // none: no stroke is worked out from the outline
  IntRect view;
};

// Appends the points of the elliptic arc about `centre` with `radii`, from the angle `from` to `to` (radians, the
// ellipse's own parameter, y down), without its first point. It is flattened to a pixel only where `fine` asks;
// elsewhere its chords keep within the arc's hull.
void AppendFarArc(FarOutline& out, DoublePoint centre, DoublePoint radii, double from, double to,
                  const FineFlattening& fine);

// The DC maps device pixels one to one; its pen, brush and fill mode apply. Each figure is cut to `box`, which must
// reach beyond the view by more than the pen's width, and filled and outlined where `closed`, else stroked. Answers
// the number of points handed to GDI.
size_t DrawFarFigures(HDC dc, std::span<const FarOutline> figures, bool closed, const IntRect& box);

// The DC maps device pixels one to one. Paints in `colour`, by the DC's raster operation, the pixels of `view` (its
// right and bottom edges excluded) whose centres lie within half of `width` of an edge of the figures: the stroke of a
// geometric pen with round ends and joins, however far beyond the view its width reaches. Each figure's curves must be
// flattened wherever the edge of the stroke may cross the view. Answers the corners of the rectangles painted: none
// where the draw's allowance cannot pay for working out the rows of a stroke that leaves part of the view bare.
size_t StrokeFarFigures(HDC dc, std::span<const FarOutline> figures, bool closed, double width, COLORREF colour,
                        const IntRect& view);

}  // namespace vrt
