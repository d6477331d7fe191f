// Sets of pixels on one scan line, and their algebra.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/rect.h"

namespace vrt {

// The clipper draws nothing farther from the origin than this: 2.7 metres at 1200 dpi.
inline constexpr int32_t kMaxSinkCoordinate = 1 << 17;

// Both ends are covered.
struct PixelRun {
  int32_t start = 0;
  int32_t end = 0;

  friend bool operator==(PixelRun, PixelRun) = default;
};

// In ascending order, with at least one pixel between any two runs.
using RunList = std::vector<PixelRun>;
using RunSpan = std::span<const PixelRun>;

// What the scan lines are. The scan coordinate numbers them, and the cross coordinate runs along them.
enum class Orientation { Rows = 0, Columns = 1 };

// Takes (x, y) to (cross, scan) coordinates, and back again.
constexpr IntPoint Oriented(IntPoint point, Orientation orientation) {
  return orientation == Orientation::Rows ? point : IntPoint{point.y, point.x};
}
constexpr IntRect Oriented(const IntRect& rect, Orientation orientation) {
  return orientation == Orientation::Rows ? rect : IntRect{rect.top, rect.left, rect.bottom, rect.right};
}

// Numbered like GDI's region combinations. Diff is the first without the second, Copy the first alone.
enum class RegionSetOp { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// Adds a run that starts no earlier than the last one, joining the two if they touch.
inline void AppendRun(RunList& runs, PixelRun run) {
  if (runs.empty() || run.start > runs.back().end + 1) {
    runs.push_back(run);
  } else if (run.end > runs.back().end) {
    runs.back().end = run.end;
  }
}

// Replaces `out`, which must be neither operand.
void CombineRuns(RunSpan first, RunSpan second, RegionSetOp op, RunList& out);

// The runs that have a pixel in `range`, uncut.
RunSpan RunsMeeting(RunSpan runs, PixelRun range);

}  // namespace vrt
