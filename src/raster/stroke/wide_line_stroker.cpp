/*
 * Walks a path and gives the outline buffer the points of its right and left edges, cap by cap and
 * join by join. StrokeWidePolyline resets the state, chooses between dashes, curves and straight
 * lines, and lets FinishStroke send off what is still buffered. Outline points pass through
 * EmitOffsetPoint, which places them, extends the bounds and buffers them if outlines are wanted.
 * Once stopped_ is set, it drops further points, and the loops may end early.
 */
#include "raster/stroke/wide_line_stroker.h"

#include <algorithm>
#include <iterator>
#include <ranges>

#include "geometry/bezier.h"
#include "raster/stroke/stroke_pieces.h"

namespace vrt {
namespace {

// Between the points of round caps and joins, in tenths of a degree.
constexpr AngleTenths kArcStep = 150;

// The first point that differs from the first of all, or that one when there is none.
template <typename Points>
IntPoint NeighbourOfFirst(const Points& points) {
  const IntPoint first = points.front();
  const auto found = std::ranges::find_if(points, [first](IntPoint point) { return point != first; });
  return found == points.end() ? first : *found;
}

IntPoint NeighbourOfLast(PointSpan points) { return NeighbourOfFirst(std::views::reverse(points)); }

bool IsOnePoint(PointSpan points) { return NeighbourOfFirst(points) == points.front(); }

void CopyWithoutRepeats(PointSpan points, PointBuffer& copy) {
  copy.clear();
  std::ranges::unique_copy(points, std::back_inserter(copy));
}

}  // namespace

CWideLineStroker::CWideLineStroker(const StrokeStyle& style, StrokeOutput output)
    : tip_(style),
      cap_(style.cap > StrokeCap::Square ? StrokeCap::Round : style.cap),
      join_(style.join > StrokeJoin::Miter ? StrokeJoin::Round : style.join),
      dash_index_(style.dash_index),
      output_(output) {}

bool CWideLineStroker::StrokeWidePolyline(PointSpan points, bool closed, bool curves) {
  bounds_ = kEmptyIntRect;
  stopped_ = false;
  // A stroke that was stopped may have left points behind. dash_count_ is not reset, so the limit
  // on dashes counts across the strokes of one object.
  DiscardOutline();
  if (points.empty()) return true;

  // A single repeated point goes to the polyline, whose caps make it visible even when the path is
  // closed.
  curves = curves && points.size() >= 3 && !IsOnePoint(points);
  const bool dashed = DashCursor::HasPattern(dash_index_);
  if (dashed) {
    StrokeDashedPath(points, closed, curves);
  } else if (curves) {
    StrokeSolidBezierChain(points, closed);
  } else {
    StrokeSolidPolyline(points, closed, cap_);
  }
  // The last dash may still be open in the buffer. Dashes have ends, so they are not closed into a
  // ring.
  FinishStroke(closed && !dashed);
  return !stopped_;
}

void CWideLineStroker::EmitOffsetPoint(OutlineSide side, IntPoint centre, IntPoint offset) {
  if (stopped_) return;
  const IntPoint point = tip_.Place(centre, offset);
  bounds_.Extend(point);
  if (output_ == StrokeOutput::Outlines) stopped_ = !AddOutlinePoint(side, point);
}

// The right side is passed counter-clockwise, the left side clockwise.
void CWideLineStroker::EmitPenArc(OutlineSide side, IntPoint centre, RimAngles arc) {
  const int sense = side == OutlineSide::Right ? 1 : -1;
  // On the right side 2700 to 0 gives a sweep of 900, and so does 900 to 0 on the left. The end is
  // emitted after the loop, so it is exact even when the sweep is no multiple of the step.
  const int sweep = (sense * (arc.to - arc.from) + kFullTurn) % kFullTurn;
  for (int done = 0; done < sweep; done += kArcStep) {
    EmitOffsetPoint(side, centre, tip_.Offset(AddAnglesTenths(arc.from, static_cast<AngleTenths>(sense * done))));
  }
  EmitOffsetPoint(side, centre, tip_.Offset(arc.to));
}

void CWideLineStroker::EmitCap(PathEnd which, PointSpan path, StrokeCap cap) {
  const bool at_start = which == PathEnd::Start;
  IntPoint end = at_start ? path.front() : path.back();
  const IntPoint neighbour = at_start ? NeighbourOfFirst(path) : NeighbourOfLast(path);

  RimAngles rim = tip_.CapAngles(end, neighbour);
  if (neighbour == end) {
    // A single point counts as a line to the right; between butt caps it is one unit long, so that it shows.
    constexpr AngleTenths kDown = kFullTurn - kQuarterTurn;
    rim = at_start ? RimAngles{kQuarterTurn, kDown} : RimAngles{kDown, kQuarterTurn};
    if (!at_start && cap == StrokeCap::Butt && end.x < INT32_MAX) ++end.x;
  }
  // The whole arc goes to the right side: at the start it comes from the left edge round the back,
  // at the end it runs round the front to the left edge. Closing the polygon joins it to the left
  // side.
  if (cap == StrokeCap::Round) return EmitPenArc(OutlineSide::Right, end, rim);

  // A quarter turn on from rim.from leads away from the path: at the start of a line to the right,
  // 900 becomes 1800.
  const IntPoint beyond = cap == StrokeCap::Square ? tip_.Offset(AddAnglesTenths(rim.from, kQuarterTurn)) : IntPoint{};
  // The angles are taken looking from the end into the path, which at the last point is against
  // the travel, so the sides swap.
  EmitOffsetPoint(at_start ? OutlineSide::Left : OutlineSide::Right, end, tip_.Offset(rim.from) + beyond);
  EmitOffsetPoint(at_start ? OutlineSide::Right : OutlineSide::Left, end, tip_.Offset(rim.to) + beyond);
}

void CWideLineStroker::EmitJoin(IntPoint previous, IntPoint vertex, IntPoint next, StrokeJoin join) {
  const std::optional<PathTurn> turn = tip_.MeasureTurn(previous, vertex, next);
  if (!turn) return;
  const RimAngles rim = tip_.ComputeJoinOffsetAngles(*turn);
  const IntPoint before = tip_.Offset(rim.from);
  const IntPoint after = tip_.Offset(rim.to);

  // The inner edges are left to cross; the winding rule fills the loop that they make.
  EmitOffsetPoint(turn->InnerSide(), vertex, -before);
  EmitOffsetPoint(turn->InnerSide(), vertex, -after);

  if (join == StrokeJoin::Round) return EmitPenArc(turn->OuterSide(), vertex, rim);
  if (join == StrokeJoin::Miter) {
    if (const std::optional<IntPoint> miter = tip_.ComputeMiterPoint(*turn)) {
      return EmitOffsetPoint(turn->OuterSide(), vertex, *miter);
    }
  }
  EmitOffsetPoint(turn->OuterSide(), vertex, before);
  EmitOffsetPoint(turn->OuterSide(), vertex, after);
}

// Within a curve the turns are slight, and one offset across the bisector serves both sides of a round pen.
void CWideLineStroker::EmitSmoothJoin(IntPoint previous, IntPoint vertex, IntPoint next) {
  if (!tip_.IsRound()) return EmitJoin(previous, vertex, next, StrokeJoin::Bevel);
  const std::optional<PathTurn> turn = tip_.MeasureTurn(previous, vertex, next);
  if (!turn) return;
  const int amount = turn->Amount();
  // Halfway between the two directions: 0 to 100 gives 50, and so does 100 to 0, where Amount is
  // 3500.
  const int heading = amount <= kHalfTurn ? turn->incoming + amount / 2 : turn->outgoing + (kFullTurn - amount) / 2;
  const IntPoint offset = tip_.Offset(AddAnglesTenths(static_cast<AngleTenths>(heading), -kQuarterTurn));
  EmitOffsetPoint(OutlineSide::Right, vertex, offset);
  EmitOffsetPoint(OutlineSide::Left, vertex, -offset);
}

void CWideLineStroker::FinishStroke(bool close) {
  if (!stopped_) stopped_ = !FinishOutline(close);
}

void CWideLineStroker::StrokeSolidPolyline(PointSpan points, bool closed, StrokeCap cap) {
  CopyWithoutRepeats(points, vertices_);
  if (closed && vertices_.size() > 1) {
    // The wrapped neighbours below must differ from their vertex, or a join would have no
    // direction. At least two vertices remain.
    if (vertices_.back() == vertices_.front()) vertices_.pop_back();
    const size_t count = vertices_.size();
    for (size_t i = 0; i < count && !stopped_; ++i) {
      EmitJoin(vertices_[(i + count - 1) % count], vertices_[i], vertices_[(i + 1) % count], join_);
    }
    return;
  }
  EmitCap(PathEnd::Start, vertices_, cap);
  for (size_t i = 1; i + 1 < vertices_.size() && !stopped_; ++i) {
    EmitJoin(vertices_[i - 1], vertices_[i], vertices_[i + 1], join_);
  }
  EmitCap(PathEnd::End, vertices_, cap);
}

// A handle that lies on its end point has no direction, so caps and joins look to the nearest point that differs.
void CWideLineStroker::StrokeSolidBezierChain(PointSpan points, bool closed) {
  if (!closed) EmitCap(PathEnd::Start, points, cap_);
  StrokePieceStorage storage;
  PointSpan previous_piece;
  ForEachBezierPiece(points, 3, [&](PointSpan piece) {
    // A piece without length has no direction, so the next join looks back past it to the last
    // piece that was drawn.
    if (stopped_ || IsOnePoint(piece)) return;
    if (!previous_piece.empty()) {
      EmitJoin(NeighbourOfLast(previous_piece), piece.front(), NeighbourOfFirst(piece), join_);
    }
    StrokeSmoothRun(FlattenCubicForStroke(piece, storage));
    // This keeps the control points, not the flattened ones, because the next piece may overwrite
    // storage.
    previous_piece = piece;
  });
  if (!closed) EmitCap(PathEnd::End, points, cap_);
}

void CWideLineStroker::StrokeSmoothRun(PointSpan points) {
  CopyWithoutRepeats(points, vertices_);
  // Butt ends put a point on each side, square to the curve, where the run meets the joins between
  // pieces or the path's own caps.
  EmitCap(PathEnd::Start, vertices_, StrokeCap::Butt);
  for (size_t i = 1; i + 1 < vertices_.size(); ++i) EmitSmoothJoin(vertices_[i - 1], vertices_[i], vertices_[i + 1]);
  EmitCap(PathEnd::End, vertices_, StrokeCap::Butt);
}

}  // namespace vrt
