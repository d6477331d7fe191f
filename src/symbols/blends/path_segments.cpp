/*
 * Turns a path into a list of lines and cubics, measures and cuts those segments, and turns the
 * list back into a path. SplinesToBeziers has to run first on a path with spline points, because
 * PathToSegments tells only control points from others and would take a spline point for the end
 * of a line. Neighbouring segments each store the point they share, so both splitting functions
 * write the same cut into the two pieces.
 */
#include "symbols/blends/path_segments.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "geometry/flatten.h"
#include "geometry/point_math.h"
#include "geometry/splines.h"
#include "symbols/blends/blend_shape.h"

namespace vrt {
namespace {

// Curves are measured to one unit, or to this many bits of their size where that is coarser (above half a metre).
constexpr int kLengthPrecisionBits = 18;

// Appends the run in cubics, without its last point.
void SplineRunToBeziers(CPathGeometry& out, PathFlag kind, PointSpan run, bool whole_closed) {
  PointBuffer chain;
  if (kind == kPathParabola) {
    AppendClosedSplineBeziers(chain, run, whole_closed);
  } else {
    AppendBSplineBeziers(chain, run);
  }
  // Each cubic contributes its start and two control points. A chain of 7 points yields 6 here,
  // and the seventh is left for the caller, which copies it with the points that follow.
  for (size_t i = 0; i + 3 < chain.size(); i += 3) {
    AppendPathPoint(out, chain[i], i > 0 || whole_closed ? kPathSmooth : kPathPlain);
    out.InsertPathPoints(out.GetPathPointCount(), kPathControl, PointSpan(chain).subspan(i + 1, 2));
  }
}

double Distance(IntPoint a, IntPoint b) {
  const DoublePoint leg = ToDoublePoint(b) - ToDoublePoint(a);
  return std::sqrt(leg.x * leg.x + leg.y * leg.y);
}

double SegmentLength(const PathSegment& segment, PointBuffer& chords) {
  if (!segment.cubic) return Distance(segment.start(), segment.end());
  const IntSize size = PixelSizeOf(ComputePointBounds(segment.points));
  // An extent of 2^20 units gives a tolerance of 4; anything below 2^19 gets the minimum of 1.
  const int32_t tolerance = std::max(std::max(size.width, size.height) >> kLengthPrecisionBits, 1);
  chords.clear();
  FlattenBezierPoints(chords, segment.points, /*degree=*/3, {.tolerance = static_cast<uint32_t>(tolerance)});
  double length = 0;
  for (size_t i = 1; i < chords.size(); ++i) length += Distance(chords[i - 1], chords[i]);
  return length;
}

DoublePoint Between(DoublePoint a, DoublePoint b, double t) { return a * (1 - t) + b * t; }

IntPoint PointOnLine(const PathSegment& segment, double t) {
  return TruncatePoint(Between(ToDoublePoint(segment.start()), ToDoublePoint(segment.end()), t));
}

}  // namespace

void SplinesToBeziers(CPathGeometry& path) {
  const bool closed = path.IsGeometryClosed();
  const std::span<PathFlag> flags = path.flags();
  const size_t last = flags.size() - 1;
  CPathGeometry converted;
  size_t done = 0;
  for (size_t i = 0; i < last; ++i) {
    const PathFlag kind = flags[i];
    if (kind != kPathParabola && kind != kPathSpline) continue;
    // The points on either side belong to the run.
    const size_t first = i == 0 ? 0 : i - 1;
    while (i < last && flags[i] == kind) ++i;
    AppendPathRange(converted, path, done, first);
    const PointSpan run = path.points().subspan(first, i - first + 1);
    SplineRunToBeziers(converted, kind, run, closed && run.size() == flags.size());
    // The end point now closes a cubic, so it must not keep a spline flag. It is copied later,
    // from `done` on, and may also be the first point of a following run of the other kind.
    flags[i] = kPathPlain;
    done = i;
  }
  AppendPathRange(converted, path, done, flags.size());
  // A run that reaches the last point has overwritten its closing flag with a plain one, so the
  // flag is set again.
  if (closed) converted.flags().back() = kPathClosed;
  path = std::move(converted);
}

std::optional<SegmentList> PathToSegments(const CPathGeometry& path) {
  const PointSpan points = path.points();
  const std::span<const PathFlag> flags = path.flags();
  SegmentList segments;
  for (size_t i = 0; i + 1 < points.size();) {
    const bool cubic = flags[i + 1] == kPathControl;
    const size_t end = i + (cubic ? 3 : 1);
    // The range test comes first, since it guards the reads of flags[i + 2] and flags[end].
    if (cubic && (end >= points.size() || flags[i + 2] != kPathControl || flags[end] == kPathControl)) {
      return std::nullopt;
    }
    segments.push_back({{points[i], points[i + 1], points[end - 1], points[end]}, cubic, flags[end]});
    i = end;
  }
  return segments;
}

CPathGeometry SegmentsToPath(PathFlag first_flag, SegmentSpan segments) {
  CPathGeometry path;
  // Only the first segment's start is written; every later one is taken to equal the end before
  // it.
  AppendPathPoint(path, segments.front().start(), first_flag);
  for (const PathSegment& segment : segments) {
    if (segment.cubic) {
      path.InsertPathPoints(path.GetPathPointCount(), kPathControl, PointSpan(segment.points).subspan(1, 2));
    }
    AppendPathPoint(path, segment.end(), segment.end_flag);
  }
  return path;
}

std::vector<double> SegmentLengthTable(SegmentSpan segments) {
  std::vector<double> table;
  table.reserve(segments.size());
  PointBuffer chords;
  double total = 0;
  // Running totals are stored first and scaled afterwards: lengths of 30 and 10 give 30 and 40,
  // then 0.75 and 1.
  for (const PathSegment& segment : segments) table.push_back(total += SegmentLength(segment, chords));
  if (total > DBL_EPSILON) {
    for (double& length : table) length /= total;
  }
  return table;
}

// With its controls at the thirds a cubic moves along the line at even speed, so a given `t` still
// marks the same place, apart from rounding.
void LineToCurveThirds(PathSegment& segment) {
  segment.points[1] = PointOnLine(segment, 1.0 / 3);
  segment.points[2] = PointOnLine(segment, 2.0 / 3);
  segment.cubic = true;
}

PathSegment SplitLineAt(PathSegment& segment, double t) {
  PathSegment head{segment.points, /*cubic=*/false, kPathPlain};
  head.points.back() = segment.points.front() = PointOnLine(segment, t);
  return head;
}

PathSegment SplitCurveAt(PathSegment& segment, double t, PathFlag flag) {
  // The points are copied, as segment.points is overwritten below while p0 and p3 are still
  // needed. Repeated halfway steps in doubles, truncated only at the end, find the cut: 0, 10, 20,
  // 30 at 0.5 split into 0, 5, 10, 15 and 15, 20, 25, 30.
  const auto [p0, p1, p2, p3] = segment.points;
  const DoublePoint q1 = Between(ToDoublePoint(p0), ToDoublePoint(p1), t);
  const DoublePoint q2 = Between(ToDoublePoint(p1), ToDoublePoint(p2), t);
  const DoublePoint q3 = Between(ToDoublePoint(p2), ToDoublePoint(p3), t);
  const DoublePoint r1 = Between(q1, q2, t);
  const DoublePoint r2 = Between(q2, q3, t);
  const IntPoint cut = TruncatePoint(Between(r1, r2, t));
  segment.points = {cut, TruncatePoint(r2), TruncatePoint(q3), p3};
  return {{p0, TruncatePoint(q1), TruncatePoint(r1), cut}, /*cubic=*/true, flag};
}

}  // namespace vrt
