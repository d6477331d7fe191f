/*
 * Divides the reach of the shapes about a centre into rings and answers which rings, and which
 * pixels of a row, a painter needs. The constructor derives the centre, the greatest radius and
 * the ring count in that order, each from the one before, then stores the rings that show.
 * Distances are measured in x units, which makes an ellipse on the device a plain circle here. The
 * job is held by reference and must outlive the rings.
 */
#include "raster/gradients/radial_rings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/checked.h"
#include "geometry/distance.h"
#include "geometry/rounding.h"
#include "raster/scan/polygon_scanner.h"
#include "render/device/work_allowance.h"

namespace vrt {
namespace {

IntPoint ComputeRadialCentre(const GradientJob& job) {
  const IntPoint unturned = job.CentreIn(job.MeasureTurnedPoints(job.extra_angle));
  return RotatePointTenths(unturned, job.bounds.Centre(), job.extra_angle, job.aspect);
}

// In x units.
int64_t Distance(const GradientJob& job, IntPoint a, IntPoint b) {
  // Widened before the subtraction, because two 32-bit coordinates can lie further apart than 32
  // bits hold.
  return ComputeDistance(0, 0, SaturateToInt32(std::abs(int64_t{a.x} - b.x)),
                         SaturateToInt32(job.ToXUnits(std::abs(int64_t{a.y} - b.y))));
}

// Finds the largest circle about a point that lies inside the visible rows of the shapes. A scan cut short by the
// work allowance finds none, so that every ring is painted.
class InnerCircleScanner final : public CPolygonScanner {
 public:
  InnerCircleScanner(const GradientJob& job, IntPoint centre)
      : CPolygonScanner({.exclusive_edges = true,
                         .first_row = job.visible.top,
                         .last_row = job.visible.bottom,
                         .may_go_on =
                             [this](size_t rows, size_t spans) {
                               // The answer is kept so that Radius() can tell a scan cut short
                               // from a finished one.
                               return affordable_ = ScopedWorkAllowance::SpendOnScannedRows(rows, spans);
                             }}),
        job_(job),
        centre_(centre) {}

  int64_t Radius() const {
    if (!affordable_) return 0;
    // The run must reach below the centre; with no row found the empty optional compares as less,
    // which gives 0 too.
    return last_row_ > centre_.y ? std::min(radius_, Distance(job_, centre_, {centre_.x, *last_row_})) : 0;
  }

 private:
  bool AddSpan(int32_t x1, int32_t x2, int32_t row) override {
    if (centre_.x < x1 || centre_.x > x2) return true;
    // For a centre at (50, 50), square pixels and spans of 0 to 90 on rows 20 to 70, row 20 sets
    // the radius to 30, the near end at column 90 allows 40, and the last row cuts the result to
    // 20.
    if (last_row_ == row - 1) {
      const int32_t nearer_end = int64_t{x2} - centre_.x > int64_t{centre_.x} - x1 ? x1 : x2;
      radius_ = std::min(radius_, Distance(job_, centre_, {nearer_end, row}));
    } else if (row <= centre_.y) {
      // A run starts, or starts again after a gap above the centre. The ends of this row are no
      // nearer than the row itself, so they need no check.
      radius_ = Distance(job_, centre_, {centre_.x, row});
    } else {
      return false;
    }
    last_row_ = row;
    return true;
  }

  const GradientJob& job_;
  const IntPoint centre_;
  int64_t radius_ = 0;
  std::optional<int32_t> last_row_;  // of the unbroken run of rows that hold the centre's column
  bool affordable_ = true;
};

}  // namespace

RadialRings::RadialRings(const GradientJob& job, int32_t band_size)
    : job_(job),
      centre_(ComputeRadialCentre(job)),
      max_radius_(MeasureRadialExtent()),
      count_((max_radius_ + band_size - 1) / band_size) {
  // Leaves before RingOfRadius() would divide by a zero radius.
  if (count_ == 0) return;
  const IntRect area = InflateIntRect(job.visible, 2, 2);
  const int64_t nearest =
      DistanceTo({std::clamp(centre_.x, area.left, area.right), std::clamp(centre_.y, area.top, area.bottom)});
  const GradientRamp ramp(job.data, count_);
  const int64_t last = RingOfRadius(nearest);
  for (int64_t index = RingAround(area); index <= last; ++index) {
    const ColourValue colour = ramp[count_ - 1 - index];
    // Skipped rings leave gaps, so stored indices rise but need not be consecutive.
    if (!rings_.empty() && ColoursEqual(colour, rings_.back().colour)) continue;
    const int64_t radius = RadiusOfRing(index);
    rings_.push_back({index, radius, job.ToYUnits(radius), colour});
  }
}

std::span<const RadialRing> RadialRings::RingsOver(const IntRect& rect) const {
  // With stored indices 0, 3 and 7 and a ring around `rect` of 5, the search stops at 7 and the
  // result begins at 3. Starting at the second entry keeps the step back in range, provided that
  // there is a ring.
  const auto inner =
      std::ranges::upper_bound(rings_.begin() + 1, rings_.end(), RingAround(rect), {}, &RadialRing::index);
  return {inner - 1, rings_.end()};
}

IntRect RadialRings::RowInRing(const RadialRing& ring, const IntRect& row) const {
  const int64_t rise = std::abs(int64_t{row.top} - centre_.y);
  if (rise > ring.radius_y || ring.radius_y == 0) return kEmptyIntRect;
  // Where the edge is flatter than a diagonal, it is taken half a row nearer to the centre.
  const int64_t flat_part = rise > ring.radius_y * 1000 / 1414 ? rise : 0;
  // At radius 100 with square pixels, a rise of 60 gives the root of 6400, a half width of 80. A
  // rise of 80 is past the limit of 70, so 3600 + 80 gives 61 instead of 60.
  const double square = static_cast<double>(ring.radius_y - rise) * static_cast<double>(ring.radius_y + rise);
  const int64_t half = job_.ToXUnits(RoundToInt32(std::sqrt(square + static_cast<double>(flat_part))));
  const IntRect chord = RectAround({centre_.x, row.top}, std::min(half, ring.radius_x), 0);
  return {std::max(chord.left, row.left), row.top, std::min(chord.right, row.right), row.top};
}

int64_t RadialRings::ComputeEllipseStart() const {
  InnerCircleScanner scanner(job_, centre_);
  scanner.ScanPolygons(job_.polylines);
  const int64_t index = RingOfRadius(scanner.Radius());
  // May return the ring count, which means that no ring fits.
  return RadiusOfRing(index) > scanner.Radius() ? index + 1 : index;
}

int64_t RadialRings::RadiusOfRing(int64_t index) const {
  // Rings are two half steps apart and the innermost has a radius of one. A greatest radius of 190
  // and 10 rings give 190, 170 and so on down to 10.
  return max_radius_ - max_radius_ * index * 2 / (2 * count_ - 1);
}

int64_t RadialRings::RingOfRadius(int64_t radius) const {
  // Finds the innermost ring that still holds the radius: in that example 60 gives 19 * 130 / 380
  // = 6, whose radius is 70. The clamp puts points beyond the shapes in ring 0.
  return std::clamp<int64_t>((2 * count_ - 1) * (max_radius_ - radius) / (2 * max_radius_), 0, count_ - 1);
}

int64_t RadialRings::DistanceTo(IntPoint point) const { return Distance(job_, centre_, point); }

int64_t RadialRings::RingAround(const IntRect& rect) const {
  // Picks the corner farthest from the centre; a ring that holds it holds the whole rectangle.
  const IntPoint middle = rect.Centre();
  return RingOfRadius(
      DistanceTo({middle.x < centre_.x ? rect.left : rect.right, middle.y < centre_.y ? rect.top : rect.bottom}));
}

int64_t RadialRings::MeasureRadialExtent() const {
  int64_t extent = 0;
  for (const Polyline& polyline : job_.polylines) {
    for (const IntPoint point : polyline) extent = std::max(extent, DistanceTo(point));
  }
  return extent;
}

}  // namespace vrt
