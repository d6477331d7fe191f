// Adding points to a polyline so that repeated points and points in the middle of a straight run are left out.
#pragma once

#include <cstddef>
#include <span>

#include "geometry/point_buffer.h"

namespace vrt {

// Whether `next` can replace `last`: the step repeats the one before, or both run the same way along an axis.
bool ContinuesSegment(IntPoint before_last, IntPoint last, IntPoint next);

// A point equal to the last is dropped, and one that continues the last segment replaces the last point.
void AppendPointMerged(PointBuffer& buffer, IntPoint point);
// `points` must not lie inside `buffer`.
void AppendPointsMerged(PointBuffer& buffer, PointSpan points);

// The same for `count` points at the start of fixed storage, which has room for one more. Returns the new count.
[[nodiscard]] size_t AppendPointMerged(std::span<IntPoint> storage, size_t count, IntPoint point);
// The same for points stored from the end of `storage` toward its start.
[[nodiscard]] size_t PrependPointMerged(std::span<IntPoint> storage, size_t count, IntPoint point);

// Keeps one of each run of equal neighbours.
void RemoveDuplicatePoints(PointBuffer& points);

// Where the curve steppers put their points.
struct SteppingContext {
  PointBuffer& buffer;
  bool raw = false;  // Keep every point instead of merging.
};

void AppendSteppedPoint(SteppingContext context, IntPoint point);

}  // namespace vrt
