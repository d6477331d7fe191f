/*
 * Stacks rectangles into bands, each kept as a left and a right chain of corners, and sends a band
 * out as one closed outline. AddRectToBands first joins the bands that end where the new box
 * begins, or else looks for a free slot, and only then appends the box. Column-wise input is
 * transposed on entry and swapped back in Emit, so the code between knows only downward growth.
 */
#include "raster/scan/band_merger.h"

#include <algorithm>
#include <utility>

#include "geometry/polyline_reduction.h"

namespace vrt {
namespace {

constexpr size_t kMaxBands = 64;
constexpr size_t kMaxBandPoints = 4096;

void AppendReversed(PointBuffer& chain, const PointBuffer& points) {
  chain.insert(chain.end(), points.rbegin(), points.rend());
}

}  // namespace

// A shared corner is enough: a band whose bottom runs from x 0 to 5 takes a box from 5 to 8. Its
// bottom then moves down, so a second box at the same level starts a band of its own.
bool CBandMerger::MonotoneBand::Touches(const IntRect& box) const {
  return Bottom() == box.top && left.back().x <= box.right && right.back().x >= box.left;
}

void CBandMerger::MonotoneBand::Add(const IntRect& box) {
  left.insert(left.end(), {{box.left, box.top}, {box.left, box.bottom}});
  right.insert(right.end(), {{box.right, box.top}, {box.right, box.bottom}});
}

// The nearer chain makes a detour up and down around the other band.
void CBandMerger::MonotoneBand::Absorb(MonotoneBand& other) {
  // Both bands touch the same box, so their bottoms are level. The extended chain must end at the
  // outer bottom corner, because Touches reads it there.
  if (other.left.back().x < left.back().x) {
    AppendReversed(left, other.right);
    AppendPoints(left, other.left);
  } else {
    AppendReversed(right, other.left);
    AppendPoints(right, other.right);
  }
  other.Free();
}

void CBandMerger::MonotoneBand::Free() {
  left.clear();
  right.clear();
}

bool CBandMerger::AddRectToBands(const IntRect& rect, int32_t limit) {
  const IntRect corners = WithoutFarSides(rect);
  const IntRect box = column_wise_ ? IntRect{corners.top, corners.left, corners.bottom, corners.right} : corners;
  MonotoneBand* band = JoinBandsAbove(box);
  if (!band && bands_.size() < kMaxBands) band = &bands_.emplace_back();
  if (!band) {
    const auto finished = std::ranges::find_if(bands_, [limit](const auto& other) { return other.Bottom() < limit; });
    if (finished == bands_.end()) {
      const IntPoint lower_left{corners.left, corners.bottom};
      const IntPoint upper_right{corners.right, corners.top};
      // The corners go round in the same direction as the outlines that Emit builds.
      const IntPoint alone[] = {corners.TopLeft(), column_wise_ ? upper_right : lower_left, corners.BottomRight(),
                                column_wise_ ? lower_left : upper_right};
      return EmitBand(alone);
    }
    band = &*finished;
    if (!Emit(*band)) return false;
  }
  band->Add(box);
  // Each box adds four points, so a band of 1024 boxes stays open and the next box sends it out.
  return band->left.size() + band->right.size() <= kMaxBandPoints || Emit(*band);
}

void CBandMerger::FlushBands() {
  for (MonotoneBand& band : bands_) {
    if (!band.IsFree()) Emit(band);
  }
}

// Merges the bands that `box` continues into the first of them. Without any, offers the last free band.
CBandMerger::MonotoneBand* CBandMerger::JoinBandsAbove(const IntRect& box) {
  MonotoneBand* target = nullptr;
  MonotoneBand* last_free = nullptr;
  for (MonotoneBand& band : bands_) {
    if (band.IsFree()) {
      last_free = &band;
    } else if (band.Touches(box)) {
      if (target) {
        target->Absorb(band);
      } else {
        target = &band;
      }
    }
  }
  return target ? target : last_free;
}

bool CBandMerger::Emit(MonotoneBand& band) {
  // The outline reuses the storage of the left chain, so its points last only until Free.
  PointBuffer& outline = band.left;
  AppendReversed(outline, band.right);
  if (column_wise_) {
    for (IntPoint& point : outline) std::swap(point.x, point.y);
  }
  if (!MayThinBand(outline.size())) {
    band.Free();
    return false;
  }
  ReducePolyline(outline, ReduceMode::Lattice, 1);
  ReducePolyline(outline, ReduceMode::Vertices, 1);
  const bool go_on = EmitBand(outline);
  band.Free();
  return go_on;
}

}  // namespace vrt
