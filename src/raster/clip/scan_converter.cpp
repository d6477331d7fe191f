/*
 * Turns one outline at a time into runs of pixels, cuts away what the clip and the kept shapes
 * hide, and passes the rest to the segment buffer. PrepareScan sets the shape and picks the
 * regions that may hide it. Each output pass then goes through SweepLines, which calls back for a
 * line's runs, pays for the work and writes them. FinishScan releases the shape, so passes and
 * bounds() are valid only between the two.
 */
#include "raster/clip/scan_converter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/engine_settings.h"
#include "render/device/work_allowance.h"

namespace vrt {
namespace {

constexpr IntRect kReach{-kMaxSinkCoordinate, -kMaxSinkCoordinate, kMaxSinkCoordinate, kMaxSinkCoordinate};

// Pieces are cut a little outside the visible area, because devices leave out the last pixel of a polyline.
constexpr int32_t kVisibleMargin = 2;

// Widened first, because the span from -2147483648 to 2147483647 is 4294967295 and would overflow
// 32 bits.
int64_t Distance(int32_t a, int32_t b) { return std::abs(int64_t{b} - a); }

}  // namespace

Orientation ChooseOrientation(const IntRect& bounds) {
  const bool tall = Distance(bounds.top, bounds.bottom) > Distance(bounds.left, bounds.right);
  return tall && Settings().allow_vertical_scans ? Orientation::Columns : Orientation::Rows;
}

ScanOrder SegmentScanSetup(IntPoint from, IntPoint to) {
  // A tie counts as steep, unlike in ChooseOrientation. The segment from (0,0) to (3,10) is
  // scanned in 4 columns instead of 11 rows, which gives fewer and longer runs.
  const bool steep = Distance(from.y, to.y) >= Distance(from.x, to.x);
  const Orientation orientation = steep && Settings().allow_vertical_scans ? Orientation::Columns : Orientation::Rows;
  const IntPoint a = Oriented(from, orientation);
  const IntPoint b = Oriented(to, orientation);
  // From (5,0) to (2,9) in columns, a is (0,5) and b is (9,2): crossings go forward and lines
  // backward, from column 5 to column 2.
  return {.orientation = orientation, .backward_crossings = b.x <= a.x, .backward_lines = b.y <= a.y};
}

ScanConverter::ScanConverter(SinkOutput& output, const DeviceRecord& device, const IntRect& visible)
    : device_(device),
      visible_(IntersectIntRect(InflateIntRect(visible, kVisibleMargin, kVisibleMargin), kReach)),
      segments_(output) {}

bool ScanConverter::PrepareScan(std::optional<StoredOutline> outline, KeepDrawn keep_drawn,
                                const ScanShapeOptions& options) {
  shape_.reset();
  segments_.Discard();
  stopped_ = false;
  // Until the end of this method shape_ is empty, so after false the caller must not start a pass
  // or ask for bounds().
  if (!outline || !ScopedWorkAllowance::SpendOnClippedShape()) return false;

  const IntRect bounds = options.bounds.value_or(outline->bounds());
  std::optional<StoredOutline> hatch;
  if (options.hatch != SinkHatchKind::None) {
    if (const auto ends = MakeHatchLines(bounds, options.hatch, device_)) hatch = StoredOutline::StoreHatchLines(*ends);
    if (!hatch) return false;
  }
  shape_.emplace(RegionStoreRecord{bounds, std::move(*outline), std::move(hatch), options.interior_covered});
  keep_drawn_ = keep_drawn;
  // The shape itself enters the store only in FinishScan, so it cannot hide its own pixels. The
  // pointers stay valid because a multimap does not move its nodes.
  hiding_ = painted_.FindRegionRecords(bounds);
  return true;
}

bool ScanConverter::IsAnythingHidden(Flags<FillKind> kind) {
  // A shape that reaches past the sink's coordinates counts as cut, so that it goes out in pieces
  // within the visible area and not whole.
  if (!kReach.Contains(bounds())) return true;
  const Orientation orientation = ChooseOrientation(bounds());
  const IntRect box = Oriented(bounds(), orientation);
  RunList drawn;
  for (int32_t line = box.top; line <= box.bottom; ++line) {
    ScanShapeLine(*shape_, kind, orientation, line, drawn);
    // The whole shape is tested, also where it lies outside the visible area. A copy goes through
    // RemoveHidden, and a difference means that something was cut.
    runs_ = drawn;
    runs_found_ = drawn.size();
    RemoveHidden(orientation, line);
    // A stopped operation draws nothing more, cut or not.
    if (runs_ != drawn || !SpendOnLine()) return true;
  }
  return false;
}

// For each line that can show anything, has `find_runs` put the pixels to draw into `runs_`, and writes them.
template <typename FindRuns>
bool ScanConverter::SweepLines(const IntRect& bounds, const ScanOrder& order, FindRuns find_runs) {
  const IntRect shown = clip_.HasClip() ? IntersectIntRect(visible_, clip_.bounds()) : visible_;
  const IntRect lines = Oriented(IntersectIntRect(bounds, shown), order.orientation);
  if (lines.IsEmpty()) return false;
  const IntRect whole = Oriented(bounds, order.orientation);
  const IntRect window = Oriented(shown, order.orientation);
  const int32_t first_line = order.backward_lines ? whole.bottom : whole.top;

  bool wrote = false;
  for (int32_t i = 0; i <= lines.Height() && !stopped(); ++i) {
    const int32_t line = order.backward_lines ? lines.bottom - i : lines.top + i;
    find_runs(line, PixelRun{window.left, window.right});
    // Paid before writing, so a line that the allowance does not cover is not drawn.
    if (!SpendOnLine()) break;
    const bool flipped = order.alternate && Distance(first_line, line) % 2 != 0;
    WriteRuns(line, order.backward_crossings != flipped);
    wrote |= !runs_.empty();
  }
  return wrote;
}

bool ScanConverter::SpendOnLine() {
  // Once stopped, nothing more is charged until PrepareScan starts the next operation.
  stopped_ = stopped_ || !ScopedWorkAllowance::SpendOnSweptLine(clip_nodes_, regions_, runs_found_, checked_pixels_);
  clip_nodes_ = regions_ = runs_found_ = checked_pixels_ = 0;
  return !stopped_;
}

bool ScanConverter::StartScanConversion(Flags<FillKind> kind, const ScanOrder& order, const PieceFormat& format) {
  segments_.SetFormat(format, order.orientation, GetPolylineFinish(false));
  return SweepLines(bounds(), order, [&](int32_t line, PixelRun window) {
    ScanShapeLine(*shape_, kind, order.orientation, line, runs_);
    // Cutting to the window comes first, so that clip and regions are not evaluated for pixels out
    // of sight.
    CutTo(window);
    RemoveHidden(order.orientation, line);
  });
}

bool ScanConverter::StrokePolygonSegments() {
  stroked_.Clear();
  bool wrote = false;
  for (const auto& [from, to] : shape_->outline.segments()) {
    // Edges share their corner pixels, and skipping stroked ones keeps a corner from being written
    // twice.
    wrote |= StrokeSegment(from, to, SegmentSource::Outline, true);
  }
  return wrote;
}

bool ScanConverter::StrokePolylineSegments() {
  stroked_.Clear();
  bool wrote = false;
  for (const auto& [from, to] : shape_->outline.segments()) {
    wrote = StrokeSegment(from, to, SegmentSource::Outline, keep_drawn_ == KeepDrawn::Everything);
  }
  return wrote;
}

bool ScanConverter::StrokeShapeHatchLines() {
  if (!shape_->hatch) return false;
  stroked_.Clear();
  bool wrote = false;
  // Back and forth, which saves a plotter's pen the way home.
  size_t number = shape_->outline.segments().size();
  for (auto [from, to] : shape_->hatch->segments()) {
    if (number++ % 2 != 0) std::swap(from, to);
    wrote = StrokeSegment(from, to, SegmentSource::Hatch, keep_drawn_ == KeepDrawn::Everything);
  }
  return wrote;
}

bool ScanConverter::FinishScan(bool keep) {
  const bool stored = !keep || painted_.InsertRegionRecord(std::move(*shape_));
  shape_.reset();
  stroked_.Clear();
  return stored;
}

// With `skip_stroked`, pixels that an earlier segment has drawn are left out.
bool ScanConverter::StrokeSegment(IntPoint from, IntPoint to, SegmentSource source, bool skip_stroked) {
  if (skip_stroked && from == to) return false;
  const ScanOrder order = SegmentScanSetup(from, to);
  const Orientation orientation = order.orientation;
  // Runs of the segment before may still be in the buffer under another orientation. That does no
  // harm to polylines, whose points are already turned back to device coordinates.
  segments_.SetFormat({}, orientation, GetPolylineFinish(source == SegmentSource::Outline));
  return SweepLines(IntRect{from.x, from.y, to.x, to.y}.Normalized(), order, [&](int32_t line, PixelRun window) {
    runs_.assign(1, GetEdgeRun(Oriented(from, orientation), Oriented(to, orientation), line));
    CutTo(window);
    if (source == SegmentSource::Hatch) {
      shape_->outline.ScanLine(orientation, line, OutlinePart::Interior, part_);
      runs_found_ += part_.size();
      Combine(runs_, part_, RegionSetOp::And);
    }
    RemoveHidden(orientation, line);
    // This comes last because it records what is left as drawn, and a hidden pixel must not be
    // recorded.
    if (skip_stroked) RemoveStroked(orientation, line);
  });
}

void ScanConverter::ScanShapeLine(RegionStoreRecord& shape, Flags<FillKind> kind, Orientation orientation, int32_t line,
                                  RunList& out) {
  StoredOutline& outline = shape.outline;
  const bool edges = kind.Has(FillKind::Outline);
  out.clear();
  if (kind.Has(FillKind::Interior)) {
    outline.ScanLine(orientation, line, edges ? OutlinePart::Whole : OutlinePart::Interior, out);
    return;
  }
  if (edges) outline.ScanLine(orientation, line, OutlinePart::Edges, out);
  if (kind.Has(FillKind::Hatch) && shape.hatch) {
    // hatch_ and part_ are scratch space here, so neither may be passed as `out`.
    shape.hatch->ScanLine(orientation, line, OutlinePart::Edges, hatch_);
    outline.ScanLine(orientation, line, OutlinePart::Interior, part_);
    Combine(hatch_, part_, RegionSetOp::And);
    Combine(out, hatch_, RegionSetOp::Or);
  }
}

// Each line's runs pass here as they are found, before anything is cut from them.
void ScanConverter::CutTo(PixelRun window) {
  runs_found_ = runs_.size();
  // Runs are in ascending order, so the outer two tell whether anything sticks out. In a window
  // from 0 to 99, a run from 90 to 120 becomes 90 to 99.
  if (!runs_.empty() && (runs_.front().start < window.start || runs_.back().end > window.end)) {
    Combine(runs_, {&window, 1}, RegionSetOp::And);
  }
}

void ScanConverter::RemoveHidden(Orientation orientation, int32_t line) {
  if (runs_.empty()) return;
  if (clip_.HasClip()) {
    Combine(runs_, clip_.EvaluateClipAt(orientation, line, {runs_.front().start, runs_.back().end}), RegionSetOp::And);
    clip_nodes_ += clip_.evaluated_nodes();
  }
  for (RegionStoreRecord* region : hiding_) {
    if (runs_.empty()) return;
    ++regions_;
    const FillKind inside = region->interior_covered ? FillKind::Interior : FillKind::Hatch;
    ScanShapeLine(*region, FillKind::Outline | inside, orientation, line, covered_);
    // Runs 10 to 50 less 20 to 30 leave 10 to 19 and 31 to 50.
    Combine(runs_, covered_, RegionSetOp::Diff);
  }
}

void ScanConverter::RemoveStroked(Orientation orientation, int32_t line) {
  combined_.clear();
  for (const PixelRun run : runs_) {
    checked_pixels_ += static_cast<size_t>(int64_t{run.end} - run.start + 1);
    for (int32_t at = run.start; at <= run.end; ++at) {
      // The set holds device coordinates, so that a pixel met in a row by one segment and in a
      // column by another is recognised as the same.
      if (stroked_.Insert(Oriented(IntPoint{at, line}, orientation))) AppendRun(combined_, {at, at});
    }
  }
  runs_.swap(combined_);
}

void ScanConverter::Combine(RunList& runs, RunSpan other, RegionSetOp op) {
  CombineRuns(runs, other, op, combined_);
  runs.swap(combined_);
}

void ScanConverter::WriteRuns(int32_t line, bool backward) {
  if (backward) {
    // Both the runs and their ends are reversed: 2 to 4 and 8 to 9 are written as 9 to 8, then 4
    // to 2.
    for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) segments_.WriteSegment(line, run->end, run->start);
  } else {
    for (const PixelRun run : runs_) segments_.WriteSegment(line, run.start, run.end);
  }
}

PolylineFinish ScanConverter::GetPolylineFinish(bool follows_outline) const {
  if (device_.device_class == DeviceClass::Display) return PolylineFinish::Lengthen;
  return follows_outline && device_.device_class == DeviceClass::Plotter ? PolylineFinish::Thin : PolylineFinish::None;
}

}  // namespace vrt
