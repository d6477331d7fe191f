// The ellipse that a wide pen drags along a path: which points of its rim make the caps and joins.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "geometry/angles.h"
#include "raster/stroke/outline_buffer.h"
#include "raster/stroke/stroke_style.h"

namespace vrt {

// The largest change of direction that gets a miter.
AngleTenths MiterAngleToTenths(int16_t miter_angle);

// Parametric angles of the two rim points between which a cap or the outside of a join runs.
struct RimAngles {
  AngleTenths from = 0;
  AngleTenths to = 0;
};

// A change of direction at a vertex, in the pen's frame.
struct PathTurn {
  IntPoint to_previous;
  IntPoint to_next;
  AngleTenths incoming = 0;
  AngleTenths outgoing = 0;

  // Counter-clockwise, in 0..3599.
  AngleTenths Amount() const { return AddAnglesTenths(outgoing, static_cast<AngleTenths>(-incoming)); }
  bool IsClockwise() const { return Amount() >= kHalfTurn; }
  OutlineSide InnerSide() const { return IsClockwise() ? OutlineSide::Right : OutlineSide::Left; }
  OutlineSide OuterSide() const { return IsClockwise() ? OutlineSide::Left : OutlineSide::Right; }
};

// Offsets and angles are in the pen's frame, in which the ellipse is upright; points are the path's own.
class PenTip {
 public:
  explicit PenTip(const StrokeStyle& style);

  bool IsRound() const { return half_width_ == half_height_; }
  int32_t LargerHalf() const { return std::max(half_width_, half_height_); }

  // From the centre to the rim.
  IntPoint Offset(AngleTenths angle) const;
  // Where an offset lies when the pen stands at `centre`.
  IntPoint Place(IntPoint centre, IntPoint offset) const;

  // Counter-clockwise around a path's end, given another point of the path next to it.
  RimAngles CapAngles(IntPoint end, IntPoint neighbour) const;
  // Nothing where the path runs straight on.
  std::optional<PathTurn> MeasureTurn(IntPoint previous, IntPoint vertex, IntPoint next) const;
  RimAngles ComputeJoinOffsetAngles(const PathTurn& turn) const;
  // The offset at which the outer edges meet; nothing when the turn is too slight or too sharp for a miter.
  std::optional<IntPoint> ComputeMiterPoint(const PathTurn& turn) const;

 private:
  IntPoint VectorInPenFrame(IntPoint from, IntPoint to) const;
  AngleTenths RimAngleFacing(IntPoint normal) const;
  IntPoint RoundMiterPoint(const PathTurn& turn) const;

  int32_t half_width_;
  int32_t half_height_;
  uint16_t angle_;
  AngleTenths miter_threshold_;
};

}  // namespace vrt
