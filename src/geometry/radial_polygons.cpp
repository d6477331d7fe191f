/*
 * Builds outlines by repeating a small motif around a centre. The generators turn their input
 * points into angles and distances, and AppendRepeats writes the motif once for each step of a
 * TurnDivision before closing the outline. With fewer than three repeats the polygon and the star
 * fall back to a line, while rotated copies are refused.
 */
#include "geometry/radial_polygons.h"

#include <algorithm>
#include <vector>

#include "geometry/angles.h"
#include "geometry/distance.h"
#include "geometry/point_merge.h"

namespace vrt {
namespace {

constexpr int32_t kMinRepeats = 3;

// A full turn cut into whole tenths; the tenths left over go to the first steps, one each.
struct TurnDivision {
  // Seven repeats give a step of 514 with 2 left over, so the copies start at 0, 515, 1030, 1544
  // and so on. `repeats` must not be 0, and `count` must stay declared first because the other two
  // are computed from it.
  explicit TurnDivision(int32_t repeats)
      : count(std::min(repeats, kFullTurn + 1)), step(kFullTurn / count), leftover(kFullTurn % count) {}

  int AngleOf(int index) const { return index * step + std::min(index, leftover); }

  int count;
  int step;
  int leftover;
};

struct PolarPoint {
  PolarPoint(int angle, int32_t radius) : angle(angle), radius(radius) {}
  PolarPoint(IntPoint centre, IntPoint point)
      : PolarPoint(PointAngleTenths(point - centre), ComputePointDistance(centre, point)) {}

  int angle;
  int32_t radius;
};

// This looks at the whole buffer, so points from before the call decide where the outline closes.
void CloseOutline(PointBuffer& buffer) {
  if (buffer.size() >= 3 && buffer.back() != buffer.front()) AppendPointMerged(buffer, buffer.front());
}

// Nothing is merged here, which keeps the number of points equal to CountRepeatedPoints, apart
// from the closing one.
void AppendRepeats(PointBuffer& buffer, IntPoint centre, std::span<const PolarPoint> motif, const TurnDivision& turn) {
  for (int i = 0; i < turn.count; ++i) {
    for (const auto& [angle, radius] : motif) {
      buffer.push_back(PointAtAngle(centre, static_cast<AngleTenths>(angle + turn.AngleOf(i)), radius, radius));
    }
  }
  CloseOutline(buffer);
}

void AppendSpoke(PointBuffer& buffer, IntPoint centre, IntPoint point) {
  AppendPointMerged(buffer, centre);
  AppendPointMerged(buffer, point);
  CloseOutline(buffer);
}

}  // namespace

void AppendRegularPolygon(PointBuffer& buffer, IntPoint centre, IntPoint point, int32_t vertices, bool point_on_side) {
  if (vertices < kMinRepeats || point == centre) return AppendSpoke(buffer, centre, point);
  const TurnDivision turn(vertices);
  PolarPoint vertex(centre, point);
  if (point_on_side) {
    // The given radius reaches only the middle of a side, so dividing by the cosine of half a step
    // gives the corner's: 866 becomes 1000 for a hexagon.
    vertex.radius = MulDivRound(vertex.radius, kSineScale, CosTenths(static_cast<AngleTenths>(kHalfTurn / vertices)));
    vertex.angle += turn.step / 2;
  }
  AppendRepeats(buffer, centre, {&vertex, 1}, turn);
}

void AppendStarPolygon(PointBuffer& buffer, IntPoint centre, IntPoint point, int32_t tips, int32_t inner_radius) {
  if (tips < kMinRepeats || point == centre) return AppendSpoke(buffer, centre, point);
  const TurnDivision turn(tips);
  const PolarPoint tip(centre, point);
  const PolarPoint motif[] = {tip, {tip.angle + turn.step / 2, inner_radius}};
  AppendRepeats(buffer, centre, motif, turn);
}

size_t CountRepeatedPoints(size_t motif_points, int32_t repeats) {
  return repeats < kMinRepeats ? 0 : motif_points * TurnDivision(repeats).count;
}

bool AppendRotatedCopies(PointBuffer& buffer, PointSpan source, IntPoint centre, int32_t copies) {
  if (copies < kMinRepeats || source.empty()) return false;
  const TurnDivision turn(copies);
  // Dividing the limit avoids a product that could overflow; three copies allow 21845 source
  // points.
  if (source.size() > kMaxRotatedPoints / turn.count) return false;

  std::vector<PolarPoint> motif;
  motif.reserve(source.size());
  // The source is read completely before the buffer grows, so it may lie inside the buffer.
  for (const IntPoint point : source) motif.emplace_back(centre, point);
  AppendRepeats(buffer, centre, motif, turn);
  return true;
}

}  // namespace vrt
