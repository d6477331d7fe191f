// The rings of a radial gradient: circles on the page, so ellipses on a device whose pixels are not square.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "raster/gradients/gradient_filler.h"

namespace vrt {

struct RadialRing {
  int64_t index;  // 0 is the outermost ring, which has the end colour
  int64_t radius_x;
  int64_t radius_y;
  ColourValue colour;
};

class RadialRings {
 public:
  RadialRings(const GradientJob& job, int32_t band_size);

  IntPoint centre() const { return centre_; }
  // From the outside in, and only those that show in the job's visible area: a ring of the same colour as the one
  // around it is left out too. None for shapes without extent.
  std::span<const RadialRing> rings() const { return rings_; }
  // The same for `rect`. The first ring covers all of it; the last ones may miss it.
  std::span<const RadialRing> RingsOver(const IntRect& rect) const;

  IntRect BoundsOf(const RadialRing& ring) const { return RectAround(centre_, ring.radius_x, ring.radius_y); }
  // The pixels of a one-row rectangle that lie within the ring's outer edge.
  IntRect RowInRing(const RadialRing& ring, const IntRect& row) const;

  // The index from which on rings lie wholly inside the shapes.
  int64_t ComputeEllipseStart() const;

 private:
  // Radii and distances are in x units.
  int64_t RadiusOfRing(int64_t index) const;
  int64_t RingOfRadius(int64_t radius) const;
  int64_t DistanceTo(IntPoint point) const;
  int64_t RingAround(const IntRect& rect) const;
  int64_t MeasureRadialExtent() const;

  const GradientJob& job_;
  const IntPoint centre_;
  const int64_t max_radius_;
  const int64_t count_;
  std::vector<RadialRing> rings_;
};

}  // namespace vrt
