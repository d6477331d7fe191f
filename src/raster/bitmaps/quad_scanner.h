// Follows the edges of a quadrilateral on the device, to find on each line where its pixels lie in the source image.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "geometry/rect.h"
#include "raster/bitmaps/transformed_bitmap.h"

namespace vrt {

// The columns in which a traced line enters and leaves a row.
struct TracedPoints {
  int32_t first = 0;
  int32_t last = 0;

  friend bool operator==(TracedPoints, TracedPoints) = default;
};

// The pixels in row `y` of the Bresenham line from `top` down to `bottom`, which is lower. Costs the same for any row.
TracedPoints TraceLinePoints(IntPoint top, IntPoint bottom, int32_t y);

// The pixels of one line from `left` to `right`; there are none when `right` is less.
struct QuadSpan {
  // The source pixel shown `offset` pixels from the left end.
  IntPoint SourceAt(int64_t offset) const;
  [[nodiscard]] QuadSpan ClippedTo(int32_t low, int32_t high) const;

  int32_t left = 0;
  int32_t right = -1;
  DoublePoint source{};  // At the left end.
  DoublePoint source_step{};
};

class QuadScanner {
 public:
  QuadScanner(const BitmapQuad& quad, const IntRect& source);

  // Empty on the bottom line and outside. None where the quadrilateral crosses the line twice.
  std::optional<QuadSpan> SpanAt(int32_t y) const;
  // The first line from `y` on that has no span; INT32_MAX when there is none.
  int32_t FirstLineWithoutSpan(int32_t y) const;

 private:
  struct Corner {
    IntPoint point;
    DoublePoint source;
  };
  struct Edge {
    Corner top;
    Corner bottom;
  };
  class Crossing;

  std::array<Edge, 4> edges_;
};

}  // namespace vrt
