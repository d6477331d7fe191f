// A path as a list of straight and cubic segments, the form in which two paths are cut to match.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "geometry/bezier.h"
#include "symbols/outlines/path_geometry.h"

namespace vrt {

struct PathSegment {
  IntPoint start() const { return points.front(); }
  IntPoint end() const { return points.back(); }

  Cubic points;  // the inner two count only when `cubic`
  bool cubic;
  PathFlag end_flag;
};

using SegmentList = std::vector<PathSegment>;
using SegmentSpan = std::span<const PathSegment>;

// Replaces the runs of B-spline and parabola points by cubics. The path has two points or more.
void SplinesToBeziers(CPathGeometry& path);

// Nothing when a cubic lacks its second control point or its end.
std::optional<SegmentList> PathToSegments(const CPathGeometry& path);
// `segments` is not empty.
CPathGeometry SegmentsToPath(PathFlag first_flag, SegmentSpan segments);

// The share of the whole length that is covered at the end of each segment; all 0 when there is no length.
std::vector<double> SegmentLengthTable(SegmentSpan segments);

// Makes a straight segment a cubic of the same shape.
void LineToCurveThirds(PathSegment& segment);

// These cut off and answer the part before `t`, and leave the rest. The cut in a line is always a plain point.
PathSegment SplitLineAt(PathSegment& segment, double t);
PathSegment SplitCurveAt(PathSegment& segment, double t, PathFlag flag);

}  // namespace vrt
