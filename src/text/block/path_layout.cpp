/*
 * Turns a shape into a chain of straight segments and places glyphs along it, with one matrix for
 * each advance. Preparation flattens the path, measures its segments and picks a starting place;
 * the advances then yield the anchor glyph or the spacing, and computing the matrices walks the
 * path from there. Preparation therefore comes first, then an optional start point, then the
 * advances. Except in the Spread mode, a glyph's start and end are found as the crossings of a
 * circle with the path, so an advance is measured straight across bends and not along them.
 */
#include "text/block/path_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/checked.h"
#include "geometry/point_math.h"
#include "render/shapes/shape_warp.h"

namespace vrt {
namespace {

// A glyph without width still needs a direction, which it takes from this far ahead.
constexpr double kRadiusOfEmptyGlyph = 100;

double PathDistance(IntPoint a, IntPoint b) {
  const DoublePoint d = ToDoublePoint(b) - ToDoublePoint(a);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Decides every search for a segment.
int64_t ApproxPathDistance(IntPoint a, IntPoint b) {
  // The longer side plus half the shorter: sides 3 and 4 give 4 + 1 = 5, and 10 and 10 give 15 for
  // a true 14.1. This avoids the square root, and the excess is at most about 12 percent.
  const int64_t dx = std::abs(int64_t{a.x} - b.x), dy = std::abs(int64_t{a.y} - b.y);
  return std::max(dx, dy) + std::min(dx, dy) / 2;
}

// `t` is not limited to 0 to 1; values outside go on along the same line. Coordinates lose their
// fractions.
IntPoint PointAlong(IntPoint from, IntPoint to, double t) {
  return TruncatePoint(ToDoublePoint(from) + (ToDoublePoint(to) - ToDoublePoint(from)) * t);
}

// The later of the two crossings with the line from `from` to `to`, or its nearest point when the circle misses it.
IntPoint IntersectCircleWithSegment(IntPoint centre, double radius, IntPoint from, IntPoint to) {
  // Without this, `a` would be 0 and the division below would fail.
  if (from == to) return from;
  if (radius <= 0) radius = kRadiusOfEmptyGlyph;
  const DoublePoint d = ToDoublePoint(to) - ToDoublePoint(from), f = ToDoublePoint(centre) - ToDoublePoint(from);
  const double a = d.x * d.x + d.y * d.y;
  const double b = -2 * (f.x * d.x + f.y * d.y);
  const double c = f.x * f.x + f.y * f.y - radius * radius;
  // The larger root of a*t*t + b*t + c = 0, with the root's argument held at 0 when the circle
  // misses the line. From (0, 0) to (10, 0) with the centre at the start and radius 25, a = 100, b
  // = 0 and c = -625, so t = 500 / 200 = 2.5 and the point is (25, 0), beyond the segment.
  return PointAlong(from, to, (-b + std::sqrt(std::max(b * b - 4 * a * c, 0.0))) / (2 * a));
}

}  // namespace

TextPathLayout::TextPathLayout(ShapeRecord path, uint32_t placement_word, int32_t offset)
    : placement(placement_word), baseline_offset(offset), path_(std::move(path)) {
  PreparePathLayout();
}

// Works on path_ in place, so a further call with an entry maps points that may have been mapped
// before. On failure no segment lengths are left. The mode at this time decides the starting
// segment.
bool TextPathLayout::PreparePathLayout(const TransformEntry* entry) {
  anchor_offset_ = 0;
  start_offset_ = 0;
  start_segment_ = 0;
  path_length_ = 0;
  segment_lengths_.clear();
  if (path_.kind != ShapeKind::Polygon && !FlattenShape(path_)) return false;
  if (entry && (!IsIdentityTransform(entry->transform) || entry->HasWarps())) MapShapeThroughEntry(path_, *entry, true);
  const PointBuffer& points = path_.points;
  if (points.size() < 2) return false;

  for (size_t i = 1; i < points.size(); ++i) {
    segment_lengths_.push_back(PathDistance(points[i - 1], points[i]));
    path_length_ += segment_lengths_.back();
  }
  if (mode() == PathPlacementMode::Backward) {
    start_segment_ = last_segment();
  } else if (mode() == PathPlacementMode::Centred) {
    // Halfway by length along the path: segments of 30 and 50 have their middle at 40, which is
    // segment 1 with an offset of 10.
    double length_before = 0;
    const IntPoint middle = PathPointAtArcLength(start_segment_, length_before, path_length_ / 2);
    start_offset_ = PathDistance(points[start_segment_], middle);
  }
  return true;
}

void TextPathLayout::SetPathStartPoint(IntPoint point) {
  if (point == kUnsetPathStart || !prepared()) return;
  const PointBuffer& points = path_.points;
  int64_t least = INT64_MAX;
  for (size_t i = 0; i <= last_segment(); ++i) {
    // How much longer the way between the segment's ends becomes when it passes through the point;
    // it is near 0 for a point on the segment. On a tie the earlier segment wins.
    const int64_t detour = ApproxPathDistance(points[i], point) + ApproxPathDistance(points[i + 1], point) -
                           ApproxPathDistance(points[i], points[i + 1]);
    if (detour < least) {
      least = detour;
      start_segment_ = i;
    }
  }
  start_point_set_ = true;
  start_offset_ = PathDistance(points[start_segment_], point);
}

void TextPathLayout::SetGlyphAdvances(std::span<const int32_t> advances) {
  advances_.assign(advances.begin(), advances.end());
  anchor_glyph_ = 0;
  spacing_ = 0;
  if (advances.empty()) return;
  const size_t last = advances.size() - 1;

  if (mode() == PathPlacementMode::Centred) {
    // Finds the glyph that holds the middle of the text, and how far before the middle it starts.
    // Advances 10, 20 and 30 give half 30; the first glyph takes off 10, and 20 < 20 ends the loop
    // with glyph 1 and offset 20.
    anchor_offset_ = std::accumulate(advances.begin(), advances.end(), int64_t{0}) / 2;
    while (anchor_glyph_ < last && advances[anchor_glyph_] < anchor_offset_)
      anchor_offset_ -= advances[anchor_glyph_++];
  } else if (mode() == PathPlacementMode::Spread && last > 0) {
    // Glyph starts are spaced evenly. Four advances of 10 on a path of 160 give (160 - 10) / 3 =
    // 50, so the last glyph starts at 150 and ends with the path. A single glyph keeps spacing 0
    // and stands at the start.
    const int64_t ends = (int64_t{advances.front()} + advances.back()) / 2;
    spacing_ = (path_length_ - static_cast<double>(ends)) / static_cast<double>(last);
  }
}

std::optional<std::vector<Transform>> TextPathLayout::ComputeGlyphMatrices() const {
  if (!prepared() || advances_.size() > kMaxPathGlyphs) return std::nullopt;
  std::vector<Transform> matrices(advances_.size());
  switch (mode()) {
    case PathPlacementMode::Forward: PlaceGlyphsForward(matrices, 0); break;
    case PathPlacementMode::Backward: PlaceGlyphsBackward(matrices); break;
    case PathPlacementMode::Centred:
      // The glyphs before the anchor are laid back from its start and the rest forward from the
      // same place, so rounding errors grow outwards from the middle.
      PlaceGlyphsBackward(std::span(matrices).first(anchor_glyph_));
      PlaceGlyphsForward(matrices, anchor_glyph_);
      break;
    case PathPlacementMode::Spread: PlaceGlyphsEvenly(matrices); break;
  }
  return matrices;
}

// Beyond either end of the path, its outermost segment goes on in a straight line.
TextPathLayout::Cursor TextPathLayout::FindPathPointForward(Cursor from, double distance) const {
  const PointBuffer& points = path_.points;
  const int32_t reach = TruncateToInt32(distance);
  size_t segment = from.segment;
  while (segment < last_segment() && ApproxPathDistance(from.point, points[segment + 1]) < reach) ++segment;
  // A path whose last point is repeated ends in a segment without direction, so the one before it
  // supplies the line. The cursor still keeps the segment it reached.
  const bool repeated_end = segment == last_segment() && segment > 0 && points[segment] == points[segment + 1];
  const size_t used = repeated_end ? segment - 1 : segment;
  return {IntersectCircleWithSegment(from.point, distance, points[used], points[used + 1]), segment};
}

TextPathLayout::Cursor TextPathLayout::FindPathPointBackward(Cursor from, double distance) const {
  const PointBuffer& points = path_.points;
  const int32_t reach = TruncateToInt32(distance);
  size_t segment = from.segment;
  while (segment > 0 && ApproxPathDistance(from.point, points[segment]) < reach) --segment;
  // The ends are passed in reverse, so that the later crossing is the one nearer the start of the
  // path.
  return {IntersectCircleWithSegment(from.point, distance, points[segment + 1], points[segment]), segment};
}

// Moves `segment` on to the one that holds the point; `length_before` is the length of the path up to that segment.
IntPoint TextPathLayout::PathPointAtArcLength(size_t& segment, double& length_before, double target) const {
  // `segment` and `length_before` carry over between calls, so targets must not fall back into an
  // earlier segment. A target past the end lies on the extended last segment.
  while (segment < last_segment() && length_before + segment_lengths_[segment] < target) {
    length_before += segment_lengths_[segment++];
  }
  const double length = segment_lengths_[segment];
  return PointAlong(path_.points[segment], path_.points[segment + 1],
                    length > 0 ? (target - length_before) / length : 0);
}

Transform TextPathLayout::OrientGlyphMatrix(IntPoint start, IntPoint end) const {
  Transform matrix = Transform::Translation(start.x, start.y);
  DoublePoint chord = ToDoublePoint(end) - ToDoublePoint(start);
  // Keeps the length above 0 when both points coincide, which then gives a level glyph. A vertical
  // chord of 100 becomes (1, 100), very slightly off the vertical.
  if (start.x == end.x) chord.x = 1;
  const double length = std::sqrt(chord.x * chord.x + chord.y * chord.y);
  const double ux = chord.x / length, uy = chord.y / length;
  switch (GlyphOrientationOf(placement)) {
    case GlyphOrientation::Upright: break;
    case GlyphOrientation::Rotated: matrix = {ux, uy, -uy, ux, matrix.dx, matrix.dy}; break;
    case GlyphOrientation::SlopedBaseline: matrix.m12 = uy; break;
    case GlyphOrientation::TiltedStems: matrix.m21 = -uy; break;
  }
  // Shifts at right angles to the chord, whatever the orientation. For a chord of (30, 40), ux is
  // 0.6 and uy 0.8, so an offset of 10 moves the glyph by (-8, 6).
  matrix.dx -= baseline_offset * uy;
  matrix.dy += baseline_offset * ux;
  return matrix;
}

void TextPathLayout::PlaceGlyphsForward(std::span<Transform> matrices, size_t first) const {
  const bool centred = mode() == PathPlacementMode::Centred;
  Cursor at{path_.points[start_segment_], start_segment_};
  if (centred || start_point_set_) at = FindPathPointForward(at, start_offset_);
  // From the middle of the path back to where the anchor glyph starts.
  if (centred) at = FindPathPointBackward(at, static_cast<double>(anchor_offset_));
  for (size_t i = first; i < matrices.size(); ++i) {
    const Cursor end = FindPathPointForward(at, advances_[i]);
    matrices[i] = OrientGlyphMatrix(at.point, end.point);
    at = end;
  }
}

void TextPathLayout::PlaceGlyphsBackward(std::span<Transform> matrices) const {
  const bool centred = mode() == PathPlacementMode::Centred;
  Cursor at{path_.points[start_segment_ + 1], start_segment_};
  // The cursor stands at the end of the segment, so the way back is the rest of its length: 40 for
  // a segment of 50 with a start offset of 10.
  if (centred || start_point_set_) at = FindPathPointBackward(at, segment_lengths_[start_segment_] - start_offset_);
  if (centred) at = FindPathPointBackward(at, static_cast<double>(anchor_offset_));
  for (size_t i = matrices.size(); i-- > 0;) {
    const Cursor start = FindPathPointBackward(at, advances_[i]);
    // Glyphs are placed from the last to the first, but the chord still runs from start to end, so
    // they face along the path.
    matrices[i] = OrientGlyphMatrix(start.point, at.point);
    at = start;
  }
}

void TextPathLayout::PlaceGlyphsEvenly(std::span<Transform> matrices) const {
  size_t segment = 0;
  double length_before = 0;
  for (size_t i = 0; i < matrices.size(); ++i) {
    // Each start is measured from the beginning of the path by length, so errors do not add up
    // from glyph to glyph. The advance only supplies the direction.
    const IntPoint start = PathPointAtArcLength(segment, length_before, static_cast<double>(i) * spacing_);
    matrices[i] = OrientGlyphMatrix(start, FindPathPointForward({start, segment}, advances_[i]).point);
  }
}

}  // namespace vrt
