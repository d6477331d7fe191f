// The rectangular gradient: square rings about a centre. Ring 0 is the innermost and has the start colour.
#include <algorithm>
#include <array>
#include <vector>

#include "geometry/edge_span.h"
#include "raster/gradients/gradient_filler.h"

namespace vrt {
namespace {

constexpr int64_t kMaxRings = 255;

// Top left, bottom left, bottom right, top right. Turned by less than a right angle they are the leftmost, the lowest,
// the rightmost and the highest.
using Corners = std::array<IntPoint, 4>;

Corners TurnedCorners(const IntRect& rect, IntPoint centre, int32_t angle, RotationAspect aspect) {
  Corners corners{rect.TopLeft(), {rect.left, rect.bottom}, rect.BottomRight(), {rect.right, rect.top}};
  RotatePointsTenths(corners, centre, angle, aspect);
  return corners;
}

// The inside of the ring is beyond all four.
std::array<DividingLine, 4> SidesOf(const Corners& ring) {
  return {{{ring[1], ring[0]}, {ring[2], ring[1]}, {ring[3], ring[2]}, {ring[0], ring[3]}}};
}

bool Misses(const Corners& ring, const IntRect& area) {
  return !ComputePointBounds(ring).Overlaps(area) ||
         std::ranges::any_of(SidesOf(ring), [&](const DividingLine& side) { return side.IsWhollyBefore(area); });
}

bool Encloses(const Corners& ring, const IntRect& area) {
  return std::ranges::all_of(SidesOf(ring), [&](const DividingLine& side) { return side.IsWhollyBeyond(area); });
}

// The part of a one-row rectangle that lies inside a turned ring.
IntRect RowInRectRing(const Corners& ring, const IntRect& row) {
  const auto [leftmost, lowest, rightmost, highest] = ring;
  const int32_t y = row.top;
  if (y < highest.y || y > lowest.y) return kEmptyIntRect;
  const int32_t left = GetEdgeRowSpan(leftmost, leftmost.y < y ? lowest : highest, y, /*crossing_only=*/false).x1;
  const int32_t right = GetEdgeRowSpan(rightmost, rightmost.y < y ? lowest : highest, y, /*crossing_only=*/false).x2;
  return {std::max(left, row.left), y, std::min(right, row.right), y};
}

struct RingLayout {
  explicit RingLayout(const GradientJob& job) {
    const IntRect box = job.MeasureTurnedBounds(job.extra_angle);
    const IntPoint unturned = job.CentreIn(box);
    centre = RotatePointTenths(unturned, job.bounds.Centre(), job.extra_angle, job.aspect);

    const Corners corners = TurnedCorners(box, unturned, -(job.data.angle % kQuarterTurn), job.aspect);
    const Reach reach(ComputePointBounds(corners), unturned);
    extent = std::max(reach.x, reach.y);

    const int64_t length = extent + job.band_size / 2;
    count = static_cast<int32_t>(std::clamp<int64_t>((length + job.band_size - 1) / job.band_size, 1, kMaxRings));
    step_x = std::max<int64_t>((length + count - 1) / count, 1);
    step_y = std::max<int64_t>(job.ToYUnits(step_x), 1);
  }

  // Before it is turned.
  IntRect RingRect(int64_t ring) const {
    return RectAround(centre, step_x * ring + step_x / 2, step_y * ring + step_y / 2);
  }

  IntPoint centre;
  int64_t extent;  // of the shapes, along the sides of the rings
  int32_t count;
  int64_t step_x;
  int64_t step_y;
};

class CRectGradientFiller final : public CGradientFiller {
 public:
  CRectGradientFiller(CRenderState& state, const GradientJob& job)
      : CGradientFiller(state, job, kBandPiecesPerCheck),
        angle_(AngleModulo(job.data.angle + job.extra_angle, kQuarterTurn)),
        layout_(job),
        ramp_(job.data, layout_.count) {
    rings_.reserve(layout_.count);
    for (int32_t ring = 0; ring + 1 < layout_.count; ++ring) rings_.push_back(Turned(layout_.RingRect(ring)));
    // The outermost ring takes all that is left, with room for rounding.
    const int64_t reach = std::max(layout_.extent, job.ToXUnits(layout_.extent)) + layout_.step_x + 2;
    const IntRect all = RectAround(layout_.centre, reach, job.ToYUnits(reach));
    rings_.push_back(Turned(UnionIntRect(all, layout_.RingRect(layout_.count))));
  }

  bool PaintPolygons() {
    for (int32_t done = 0; done < layout_.count; ++done) {
      PaintFrame(layout_.count - 1 - done);
      if (!FinishBand(done)) return false;
    }
    return true;
  }

  bool PaintDirect() { return ScanShapes(); }

 private:
  Corners Turned(const IntRect& rect) const { return TurnedCorners(rect, layout_.centre, angle_, job_.aspect); }

  // One polygon: the ring, and the next smaller one as its hole.
  void PaintFrame(int32_t ring) {
    const Corners& outer = rings_[ring];
    if (Misses(outer, job_.visible)) return;
    if (ring == 0) return PaintBandPolygon(state_, outer, ramp_[ring]);
    const Corners& inner = rings_[ring - 1];
    if (Encloses(inner, job_.visible)) return;
    PaintBandPolygon(state_,
                     std::array{outer[0], outer[1], outer[2], outer[3], outer[0],  //
                                inner[0], inner[1], inner[2], inner[3], inner[0]},
                     ramp_[ring]);
  }

  bool EmitRect(const IntRect& rect) override {
    if (angle_ == 0) {
      const Reach reach(rect, layout_.centre);
      const int64_t ring = (layout_.step_x / 2 + std::max(reach.x, job_.ToXUnits(reach.y))) / layout_.step_x;
      return PaintInward(rect, ring, [&](int32_t inner) { return IntersectIntRect(rect, layout_.RingRect(inner)); });
    }
    for (int32_t y = rect.top; y <= rect.bottom; ++y) {
      const IntRect row{rect.left, y, rect.right, y};
      const int64_t ring = std::max(RectRingOfPoint(row.TopLeft()), RectRingOfPoint(row.BottomRight()));
      if (!PaintInward(row, ring, [&](int32_t inner) { return RowInRectRing(rings_[inner], row); })) return false;
    }
    return true;
  }

  // Paints all of `piece` as part of `outermost`, and each smaller ring's part over it.
  bool PaintInward(IntRect piece, int64_t outermost, const auto& part_in_ring) {
    for (auto ring = static_cast<int32_t>(std::min<int64_t>(outermost, layout_.count - 1)); !piece.IsEmpty();) {
      if (!PaintGradientPiece(piece, ramp_[ring])) return false;
      piece = --ring >= 0 ? part_in_ring(ring) : kEmptyIntRect;
    }
    return true;
  }

  int64_t RectRingOfPoint(IntPoint point) const {
    const auto [x, y] = RotatePointTenths(point, layout_.centre, kFullTurn - angle_, job_.aspect);
    const Reach reach({x, y, x, y}, layout_.centre);
    return (layout_.step_y / 2 + std::max(job_.ToYUnits(reach.x), reach.y)) / layout_.step_y;
  }

  const int32_t angle_;  // 0..899
  const RingLayout layout_;
  const GradientRamp ramp_;
  std::vector<Corners> rings_;
};

}  // namespace

bool RenderRectGradient(CRenderState& state, const GradientJob& job, GradientPaintMode mode) {
  CRectGradientFiller filler(state, job);
  return mode == GradientPaintMode::Direct ? filler.PaintDirect() : filler.PaintPolygons();
}

}  // namespace vrt
