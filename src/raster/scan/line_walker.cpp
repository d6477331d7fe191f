/*
 * Turns a line into runs of pixels along its longer axis. WalkLineRuns splits the line into a
 * major and a minor axis, clips the major one to the window, and asks BresenhamLine for the last
 * pixel of each run. The polyline and list walks repeat this line by line, and the pixel walks
 * wrap their callback so that it receives each run pixel by pixel. A false answer passes up
 * through all of them.
 */
#include "raster/scan/line_walker.h"

#include <algorithm>
#include <cstdlib>

namespace vrt {
namespace {

// One coordinate of a line: where it starts, which way and how far it goes.
struct LineAxis {
  // The length is taken in 64 bits, as two 32-bit coordinates can lie up to 2^32 - 1 apart.
  LineAxis(int32_t from, int32_t to) : start(from), step(to < from ? -1 : 1), length(std::abs(int64_t{to} - from)) {}

  int32_t At(int64_t steps) const { return static_cast<int32_t>(start + step * steps); }
  int64_t StepsTo(int32_t coordinate) const { return (coordinate - start) * step; }

  int64_t start;
  int64_t step;
  int64_t length;
};

// The walk in closed form, so that it can begin at any pixel. Pixels and runs are numbered from 0.
class BresenhamLine {
 public:
  BresenhamLine(int64_t major, int64_t minor, bool upward)
      : major_(major), minor_(minor), error_((major + (upward ? 1 : 0)) / 2) {
    // A single step that starts without any error ends its run at once, just as a diagonal one does.
    if (error_ == 0) error_ = minor_ = 1;
  }

  // The end point counts only if it falls in the same run as the pixel before it.
  int64_t PixelCount() const { return major_ + (RunOf(major_) == RunOf(major_ - 1) ? 1 : 0); }
  // The run number is also the number of minor steps taken. For major 5, minor 2 and a downward
  // line the error is 2, so pixels 0 to 5 fall in runs 0, 1, 1, 1, 2, 2, and LastPixelOf gives 0,
  // 3 and 5.
  int64_t RunOf(int64_t pixel) const { return static_cast<int64_t>((pixel * minor_ + major_ - error_) / major_); }
  int64_t LastPixelOf(int64_t run) const {
    return static_cast<int64_t>(minor_ == 0 ? major_ : std::min(major_, (run * major_ + error_ - 1) / minor_));
  }

 private:
  // Unsigned, because the product of two lengths needs all 64 bits.
  uint64_t major_;
  uint64_t minor_;
  uint64_t error_;
};

void ReportSkipped(const WalkWindow& window, int64_t pixels) {
  if (pixels > 0 && window.skipped) window.skipped(pixels);
}

RunCallback AsRunCallback(const PixelCallback& callback) {
  // Holds the callback by reference, so the wrapper must not outlive it.
  return [&callback](const LineRun& run) { return RunToPixelsAdapter(run, callback); };
}

}  // namespace

bool WalkLineRuns(IntPoint from, IntPoint to, const RunCallback& callback, const WalkWindow& window) {
  if (from == to) return true;
  const LineAxis x(from.x, to.x);
  const LineAxis y(from.y, to.y);
  // Exact diagonals count as steep. The major length is never 0 here, which the divisions in
  // BresenhamLine rely on.
  const bool steep = y.length >= x.length;
  const LineAxis& major = steep ? y : x;
  const LineAxis& minor = steep ? x : y;
  const BresenhamLine line(major.length, minor.length, to.y < from.y);
  const int64_t count = line.PixelCount();

  const IntRect& visible = window.visible;
  const int64_t low_side = major.StepsTo(steep ? visible.top : visible.left);
  const int64_t high_side = major.StepsTo(steep ? visible.bottom : visible.right);
  // On an axis that runs backwards the far side of the window is reached first, hence the min and
  // max.
  const int64_t first = std::max<int64_t>(0, std::min(low_side, high_side));
  const int64_t last = std::min(count - 1, std::max(low_side, high_side));
  if (first > last || visible.IsEmpty() || !visible.Overlaps(IntRect{from.x, from.y, to.x, to.y}.Normalized())) {
    ReportSkipped(window, count);
    return true;
  }

  // Unless the callback stops the walk, skipped and reported pixels add up to the count. A line
  // from (0, 0) to (10, 0) with columns 3 to 6 visible skips 3 pixels, reports one run of 4, and
  // skips 4 more.
  ReportSkipped(window, first);
  for (int64_t pixel = first, run = line.RunOf(first); pixel <= last; ++run) {
    const int64_t end = std::min(last, line.LastPixelOf(run));
    if (!callback({major.At(pixel), major.At(end), minor.At(run), steep, pixel == first})) return false;
    pixel = end + 1;
  }
  ReportSkipped(window, count - 1 - last);
  return true;
}

bool WalkPolylineRuns(PointSpan points, const RunCallback& callback, const WalkWindow& window) {
  for (size_t i = 1; i < points.size(); ++i) {
    // Each line starts on the end point of the one before, so a joint is reported twice when the
    // earlier line covers its end.
    if (!WalkLineRuns(points[i - 1], points[i], callback, window)) return false;
  }
  return true;
}

bool WalkPolylineListRuns(std::span<const Polyline> list, const RunCallback& callback, const WalkWindow& window) {
  return std::ranges::all_of(list, [&](const Polyline& points) { return WalkPolylineRuns(points, callback, window); });
}

bool RunToPixelsAdapter(const LineRun& run, const PixelCallback& callback) {
  const int32_t step = run.to < run.from ? -1 : 1;
  for (int32_t at = run.from;; at += step) {
    if (!callback(run.vertical ? IntPoint{run.fixed, at} : IntPoint{at, run.fixed})) return false;
    // Testing before the step reports a run of one pixel once, and never moves past the end of the
    // coordinate range.
    if (at == run.to) return true;
  }
}

bool WalkPolylinePixels(PointSpan points, const PixelCallback& callback) {
  return WalkPolylineRuns(points, AsRunCallback(callback));
}

bool WalkPolylineListPixels(std::span<const Polyline> list, const PixelCallback& callback) {
  return WalkPolylineListRuns(list, AsRunCallback(callback));
}

}  // namespace vrt
