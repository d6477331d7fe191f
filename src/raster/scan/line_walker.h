// Bresenham walks over lines and polylines, reported as runs or as single pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "geometry/point_buffer.h"

namespace vrt {

// Pixels of one row or column. Both ends are covered, and `from` may be greater than `to`.
struct LineRun {
  int32_t from = 0;
  int32_t to = 0;
  int32_t fixed = 0;  // the row of a horizontal run, the column of a vertical one
  bool vertical = false;
  bool first_run = false;  // the first run reported of its line

  friend bool operator==(const LineRun&, const LineRun&) = default;
};

// A false answer stops the walk, which then answers false itself.
using RunCallback = std::function<bool(const LineRun& run)>;
using PixelCallback = std::function<bool(IntPoint pixel)>;

// Bounds the work spent on lines far longer than the output. Along its major axis a line is walked only inside
// `visible`, and a line whose box misses it not at all; pixels outside may still be reported.
struct WalkWindow {
  IntRect visible{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  // If set, told in walking order of every stretch of pixels passed over, so that a dash pattern can keep its phase.
  std::function<void(int64_t pixels)> skipped;
};

// The end point is covered only when it extends the last run. A line of no length reports nothing.
bool WalkLineRuns(IntPoint from, IntPoint to, const RunCallback& callback, const WalkWindow& window = {});
bool WalkPolylineRuns(PointSpan points, const RunCallback& callback, const WalkWindow& window = {});
bool WalkPolylineListRuns(std::span<const Polyline> list, const RunCallback& callback, const WalkWindow& window = {});

// Reports the pixels of a run from `from` to `to`.
bool RunToPixelsAdapter(const LineRun& run, const PixelCallback& callback);
bool WalkPolylinePixels(PointSpan points, const PixelCallback& callback);
bool WalkPolylineListPixels(std::span<const Polyline> list, const PixelCallback& callback);

}  // namespace vrt
