/*
 * Collects pixel runs as segments in device coordinates and lengthens the last one while new runs
 * carry straight on from it. A flush then chains the batch into polylines or stacks it into
 * rectangles for the output. Only a full batch flushes by itself, so a pass must end with
 * FlushSegments. When the output refuses a piece, later segments are dropped until Discard.
 */
#include "raster/clip/segment_buffer.h"

#include <cstdlib>

#include "geometry/polyline_reduction.h"
#include "render/device/work_allowance.h"

namespace vrt {
namespace {

constexpr size_t kBatchSize = 512;
constexpr IntPoint kNoStep{};

IntPoint UnitStep(IntPoint from, IntPoint to) {
  return {(to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y)};
}

bool AreNeighbours(IntPoint a, IntPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// Both in (cross, scan) coordinates.
bool FormOneRectangle(const IntRect& a, const IntRect& b) {
  // Tested both ways, because a backward pass brings the lines from the bottom up.
  return a.left == b.left && a.right == b.right && b.top <= a.bottom + 1 && a.top <= b.bottom + 1;
}

}  // namespace

void SegmentBuffer::SetFormat(const PieceFormat& format, Orientation orientation, PolylineFinish finish) {
  format_ = format;
  orientation_ = orientation;
  finish_ = finish;
}

void SegmentBuffer::WriteSegment(int32_t line, int32_t from, int32_t to) {
  if (stopped_) return;
  const Segment segment{Oriented(IntPoint{from, line}, orientation_), Oriented(IntPoint{to, line}, orientation_)};
  const IntPoint step = UnitStep(segment.from, segment.to);
  if (!segments_.empty() && JoinToLast(segment, step)) return;
  if (segments_.size() == kBatchSize) FlushSegments();
  segments_.push_back(segment);
  last_step_ = step;
}

void SegmentBuffer::FlushSegments() {
  if (stopped_) segments_.clear();
  if (segments_.empty()) return;
  if (format_.kind == OutputKind::Polylines) {
    FlushPolylines();
  } else {
    FlushRectangles();
  }
  segments_.clear();
}

// Lengthens the last segment when the new one carries straight on from it. Only polylines can run diagonally.
bool SegmentBuffer::JoinToLast(const Segment& segment, IntPoint step) {
  Segment& last = segments_.back();
  IntPoint joined = last_step_ != kNoStep ? last_step_ : step;
  // Two single pixels take their direction from each other: (3,3) and then (4,4) give (1,1). The
  // next pixel must then be (5,5) to join.
  if (joined == kNoStep) joined = UnitStep(last.to, segment.from);
  if ((step != kNoStep && step != joined) || segment.from != last.to + joined) return false;
  // A box around (0,0) and (1,1) would also cover the two pixels beside the diagonal.
  if (format_.kind != OutputKind::Polylines && joined.x != 0 && joined.y != 0) return false;
  last.to = segment.to;
  last_step_ = joined;
  return true;
}

void SegmentBuffer::FlushPolylines() {
  polyline_.clear();
  for (const Segment& segment : segments_) {
    // A zigzag fill gives 0 to 4 on one line and 4 to 0 on the next. The second starts one pixel
    // from the end of the first, so both go into one polyline.
    if (!polyline_.empty() && !AreNeighbours(polyline_.back(), segment.from)) EmitPolyline();
    if (stopped_) return;
    polyline_.push_back(segment.from);
    polyline_.push_back(segment.to);
  }
  EmitPolyline();
}

void SegmentBuffer::EmitPolyline() {
  if (finish_ == PolylineFinish::Lengthen) {
    // Each segment adds two points, so there are at least two here. A single pixel has both the
    // same and is lengthened to the right.
    const IntPoint step = UnitStep(polyline_[polyline_.size() - 2], polyline_.back());
    polyline_.back() += step == kNoStep ? IntPoint{1, 0} : step;
  } else if (finish_ == PolylineFinish::Thin) {
    // Without allowance for the reduction the polyline is dropped, not drawn unreduced.
    GoOnIf(ScopedWorkAllowance::SpendOnReduction(polyline_.size()));
    if (stopped_) {
      polyline_.clear();
      return;
    }
    ReducePolyline(polyline_, ReduceMode::Lattice, 1);
    ReducePolyline(polyline_, ReduceMode::Vertices, 1);
  }
  GoOnIf(output_.DrawPolygon(polyline_, false));
  polyline_.clear();
}

void SegmentBuffer::FlushRectangles() {
  const auto box_of = [this](const Segment& segment) {
    return Oriented(IntRect{segment.from.x, segment.from.y, segment.to.x, segment.to.y}.Normalized(), orientation_);
  };
  IntRect pending = box_of(segments_.front());
  for (const Segment& segment : std::span(segments_).subspan(1)) {
    if (stopped_) return;
    const IntRect box = box_of(segment);
    if (FormOneRectangle(pending, box)) {
      pending = UnionIntRect(pending, box);
    } else {
      EmitRectangle(Oriented(pending, orientation_));
      pending = box;
    }
  }
  EmitRectangle(Oriented(pending, orientation_));
}

void SegmentBuffer::EmitRectangle(const IntRect& rect) {
  switch (format_.kind) {
    case OutputKind::Bands: GoOnIf(format_.bands->AddRectToBands(rect, Oriented(rect, orientation_).bottom)); break;
    case OutputKind::PatternRects: GoOnIf(output_.FillRectPiece(rect)); break;
    case OutputKind::BlitRects:
      // With an offset of (90,40) the piece at (12,10) is read from (102,50).
      GoOnIf(output_.BlitRect(rect, rect.TopLeft() + format_.source_offset, format_.rop));
      break;
    case OutputKind::RectShapes: GoOnIf(output_.DrawRectPiece(WithoutFarSides(rect))); break;
    case OutputKind::StretchRects: GoOnIf(output_.StretchRect(rect, format_.rop)); break;
    case OutputKind::Polylines: break;
  }
}

}  // namespace vrt
