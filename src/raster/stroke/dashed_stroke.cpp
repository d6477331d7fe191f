// The part of CWideLineStroker that cuts a path into dashes.

#include <algorithm>
#include <cstdint>

#include "base/checked.h"
#include "geometry/bezier.h"
#include "geometry/distance.h"
#include "geometry/point_math.h"
#include "raster/stroke/stroke_pieces.h"
#include "raster/stroke/wide_line_stroker.h"

namespace vrt {
namespace {

// The longest miter is less than this many half pen widths.
constexpr int64_t kMaxMiterReach = 12;

// Distances from the start of a segment.
struct Stretch {
  int64_t from;
  int64_t to;
};

// The part of `stretch` in which start + distance * slope lies between `low` and `high`. Where there is none, it
// begins at the end.
Stretch ClipToBand(Stretch stretch, int64_t start, int32_t slope, int64_t low, int64_t high) {
  if (slope == 0) return start >= low && start <= high ? stretch : Stretch{stretch.to, stretch.to};
  const int64_t at_low = (low - start) * kSineScale / slope;
  const int64_t at_high = (high - start) * kSineScale / slope;
  const Stretch part{std::max(stretch.from, std::min(at_low, at_high)),
                     std::min(stretch.to, std::max(at_low, at_high))};
  return part.from <= part.to ? part : Stretch{stretch.to, stretch.to};
}

Stretch StretchInside(const IntRect& area, IntPoint start, AngleTenths angle, int32_t length) {
  const Stretch within_x = ClipToBand({0, length}, start.x, CosTenths(angle), area.left, area.right);
  return ClipToBand(within_x, start.y, SinTenths(angle), area.top, area.bottom);
}

}  // namespace

void CWideLineStroker::SetVisibleArea(const IntRect& area) {
  const int32_t reach = SaturateToInt32(kMaxMiterReach * tip_.LargerHalf());
  dash_area_ = InflateIntRect(area, reach, reach);
}

void CWideLineStroker::StrokeDashedPath(PointSpan points, bool closed, bool curves) {
  DashCursor dashes(dash_index_, cap_, tip_.LargerHalf());
  dash_open_ = false;
  // Dashes have butt ends, so only the path as a whole gets square caps.
  const bool square_caps = !closed && cap_ == StrokeCap::Square;
  if (square_caps) EmitCap(PathEnd::Start, points, cap_);
  if (curves) {
    StrokePieceStorage storage;
    ForEachBezierPiece(points, 3, [&](PointSpan piece) {
      if (!stopped_) StrokeDashedRun(FlattenCubicForStroke(piece, storage), dashes);
    });
  } else {
    StrokeDashedRun(points, dashes);
  }
  if (square_caps) EmitCap(PathEnd::End, points, cap_);
}

void CWideLineStroker::StrokeDashedRun(PointSpan points, DashCursor& dashes) {
  dash_points_.assign(1, points.front());
  for (size_t i = 1; i < points.size() && !stopped_; ++i) StrokeDashedSegment(points[i - 1], points[i], dashes);
  if (dashes.pen_down()) StrokeDash();
}

void CWideLineStroker::StrokeDashedSegment(IntPoint from, IntPoint to, DashCursor& dashes) {
  const IntPoint vector = SubtractSaturated(to, from);
  const int32_t length = ComputePointDistance({}, vector);
  if (length == 0) return;
  const AngleTenths angle = PointAngleTenths(vector);
  const auto point_at = [&](int64_t distance) {
    return AddSaturated(from, PointAtAngle({}, angle, static_cast<int32_t>(distance), static_cast<int32_t>(distance)));
  };
  const Stretch visible = dash_area_ ? StretchInside(*dash_area_, from, angle, length) : Stretch{0, length};

  int64_t done = 0;
  while (!stopped_ && dashes.run_left() < length - done) {
    done += dashes.run_left();
    if (dashes.pen_down()) {
      dash_points_.push_back(point_at(done));
      StrokeDash();
      FinishDash();
    }
    dashes.AdvanceDash();
    if (dash_count_ >= kMaxDashes) dashes.BecomeSolid();

    // Whole periods of the pattern can be passed over without changing its phase.
    const int64_t unseen = (done > visible.to ? length : visible.from) - done - 1;
    if (unseen > 0) done += unseen - unseen % dashes.period();
    dash_points_.assign(1, point_at(done));
  }
  dashes.Consume(length - done);
  if (dashes.pen_down()) dash_points_.push_back(to);
}

void CWideLineStroker::StrokeDash() {
  const IntRect extent = ComputePointBounds(dash_points_);
  if (dash_area_ && !dash_area_->Overlaps(extent)) return FinishDash();
  if (output_ == StrokeOutput::DashPaths) {
    stopped_ = stopped_ || !EmitDashPath(dash_points_);
    ++dash_count_;
    return;
  }
  if (dash_open_) {
    // The dash goes on from the previous piece of the chain. Flat ends are linked; round ones cover the joint anyway.
    if (extent.TopLeft() == extent.BottomRight()) return;
    if (cap_ == StrokeCap::Round) FinishDash();
  }
  StrokeSolidPolyline(dash_points_, /*closed=*/false, cap_ == StrokeCap::Round ? cap_ : StrokeCap::Butt);
  dash_open_ = true;
  ++dash_count_;
}

void CWideLineStroker::FinishDash() {
  FinishStroke(/*close=*/false);
  dash_open_ = false;
}

}  // namespace vrt
