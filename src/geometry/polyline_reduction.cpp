#include "geometry/polyline_reduction.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace vrt {
namespace {

// Longer legs are jumped even in the lattice mode.
constexpr int64_t kMaxWalkedLeg = 17;
// Offsets and tolerances up to this size keep every cross product within 64 bits.
constexpr int32_t kMaxReach = 1 << 29;

// A cursor over the positions that the reduction may keep.
class ReduceWalker {
 public:
  ReduceWalker(PointSpan points, ReduceMode mode) : points_(points), mode_(mode), position_(points.front()) {
    if (mode_ != ReduceMode::Vertices) SetupReduceSegment();
  }

  IntPoint position() const { return position_; }
  bool AtEnd() const { return index_ + 1 == points_.size(); }

  // Only before the end.
  void Advance() {
    if (mode_ == ReduceMode::Vertices) {
      do {
        ++index_;
      } while (!AtEnd() && points_[index_] == position_);
      position_ = points_[index_];
    } else if (steps_left_ > 0) {
      position_ += step_;
      --steps_left_;
    } else {
      position_ = points_[++index_];
      if (!AtEnd()) SetupReduceSegment();
    }
  }

 private:
  void SetupReduceSegment() {
    const int64_t dx = int64_t{points_[index_ + 1].x} - position_.x;
    const int64_t dy = int64_t{points_[index_ + 1].y} - position_.y;
    const int64_t length = std::max(std::abs(dx), std::abs(dy));
    const bool on_lattice = dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy);
    step_ = {(dx > 0) - (dx < 0), (dy > 0) - (dy < 0)};
    steps_left_ = on_lattice && length > 0 && length <= kMaxWalkedLeg ? static_cast<int>(length) - 1 : 0;
  }

  PointSpan points_;
  ReduceMode mode_;
  size_t index_ = 0;  // Of the vertex at or before the position.
  IntPoint position_;
  IntPoint step_;
  int steps_left_ = 0;  // Lattice points before the next vertex.
};

// An offset from the anchor, in half units.
struct Offset {
  int64_t SquaredLength() const { return x * x + y * y; }

  int64_t x;
  int64_t y;
};

int64_t Cross(Offset u, Offset v) { return u.x * v.y - u.y * v.x; }

std::optional<Offset> OffsetWithinReach(IntPoint anchor, IntPoint point) {
  const int64_t dx = int64_t{point.x} - anchor.x;
  const int64_t dy = int64_t{point.y} - anchor.y;
  if (std::max(std::abs(dx), std::abs(dy)) > kMaxReach) return std::nullopt;
  return Offset{2 * dx, 2 * dy};
}

// The directions from the anchor that pass close enough to every position seen so far.
struct Cone {
  bool Contains(Offset v) const { return Cross(second, v) < 0 && Cross(first, v) >= 0; }

  // True when an edge of `other` lay inside and was taken.
  bool NarrowTo(const Cone& other) {
    const bool takes_first = Contains(other.first);
    if (takes_first) first = other.first;
    const bool takes_second = Contains(other.second);
    if (takes_second) second = other.second;
    return takes_first || takes_second;
  }

  Offset first;
  Offset second;
};

// The edges lie to either side of `d` by the signs of its coordinates, which is cheaper than a true perpendicular.
Cone MakeToleranceCone(Offset d, int64_t tolerance) {
  const int64_t across_x = d.y > 0 ? tolerance : d.y < 0 ? -tolerance : 0;
  const int64_t across_y = d.x > 0 ? -tolerance : d.x < 0 ? tolerance : 0;
  return {{d.x + across_x, d.y + across_y}, {d.x - across_x, d.y - across_y}};
}

// Moves the walker on to the last position that one straight leg from the anchor can reach.
void ScanReduceCone(ReduceWalker& walker, IntPoint anchor, int32_t tolerance) {
  std::optional<Offset> previous = OffsetWithinReach(anchor, walker.position());
  if (!previous) return;
  Cone cone = MakeToleranceCone(*previous, tolerance);

  for (ReduceWalker scout = walker; !scout.AtEnd();) {
    scout.Advance();
    const std::optional<Offset> offset = OffsetWithinReach(anchor, scout.position());
    if (!offset) return;
    const bool inside = previous->SquaredLength() <= offset->SquaredLength() && cone.Contains(*offset);
    if (inside) walker = scout;
    const bool narrowed = cone.NarrowTo(MakeToleranceCone(*offset, tolerance));
    if (!inside && !narrowed) return;
    previous = offset;
  }
}

}  // namespace

void ReducePolyline(Polyline& points, ReduceMode mode, int32_t tolerance) {
  if (points.size() < 3) return;
  tolerance = std::clamp(tolerance, -kMaxReach, kMaxReach);

  Polyline kept{points.front()};
  for (ReduceWalker walker(points, mode); !walker.AtEnd();) {
    // Walking the lattice with a tight tolerance can keep more points than there were.
    if (kept.size() == points.size()) return;
    walker.Advance();
    ScanReduceCone(walker, kept.back(), tolerance);
    kept.push_back(walker.position());
  }
  points.assign(kept.begin(), kept.end());
}

void ReducePolylineList(PolylineList& list, ReduceMode mode, int32_t tolerance) {
  for (Polyline& polyline : list) ReducePolyline(polyline, mode, tolerance);
}

PointBuffer CreateReducedPointBuffer(PointSpan points, int32_t tolerance) {
  PointBuffer reduced(points.begin(), points.end());
  ReducePolyline(reduced, ReduceMode::Vertices, 1);
  ReducePolyline(reduced, ReduceMode::Vertices, 1);
  if (tolerance != 0) ReducePolyline(reduced, ReduceMode::Vertices, 2 * std::clamp(tolerance, -kMaxReach, kMaxReach));
  return reduced;
}

}  // namespace vrt
