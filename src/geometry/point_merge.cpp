/*
 * Adds points to an outline while dropping those that a straight run does not need. MergedIndex
 * decides whether a new point takes the place of the last one or follows it, and the appending and
 * prepending functions store it accordingly. Only the last two points are looked at, so the result
 * depends on the order of arrival.
 */
#include "geometry/point_merge.h"

#include <algorithm>
#include <cstdint>

namespace vrt {
namespace {

// A step of 0 agrees with either sign.
bool SameWay(int64_t a, int64_t b) { return a == 0 || b == 0 || (a < 0) == (b < 0); }

// Where `point` belongs among the `count` points from `first`: in the last one's place, or after it.
template <typename Iterator>
size_t MergedIndex(Iterator first, size_t count, IntPoint point) {
  if (count == 0) return 0;
  const Iterator last = first + static_cast<ptrdiff_t>(count - 1);
  // The count test comes first because last[-1] exists only from two points on. With reverse
  // iterators it is the neighbour further inside the outline.
  const bool replaces = *last == point || (count > 1 && ContinuesSegment(last[-1], *last, point));
  return replaces ? count - 1 : count;
}

}  // namespace

bool ContinuesSegment(IntPoint before_last, IntPoint last, IntPoint next) {
  const int64_t dx1 = int64_t{last.x} - before_last.x;
  const int64_t dy1 = int64_t{last.y} - before_last.y;
  const int64_t dx2 = int64_t{next.x} - last.x;
  const int64_t dy2 = int64_t{next.y} - last.y;
  if (dx1 == 0 && dx2 == 0) return SameWay(dy1, dy2);
  if (dy1 == 0 && dy2 == 0) return SameWay(dx1, dx2);
  // Sloping steps merge only when equal, so (2, 1) and then (4, 2) stay apart. After (2, 1) twice
  // the merged step is (4, 2), and a third (2, 1) starts a new segment.
  return dx1 == dx2 && dy1 == dy2;
}

void AppendPointMerged(PointBuffer& buffer, IntPoint point) {
  if (MergedIndex(buffer.begin(), buffer.size(), point) == buffer.size()) {
    buffer.push_back(point);
  } else {
    buffer.back() = point;
  }
}

// `points` must not lie in `buffer`, because a push_back may move the block.
void AppendPointsMerged(PointBuffer& buffer, PointSpan points) {
  for (const IntPoint point : points) AppendPointMerged(buffer, point);
}

// Returns the new count. `storage` needs a free place unless the point merges.
size_t AppendPointMerged(std::span<IntPoint> storage, size_t count, IntPoint point) {
  const size_t index = MergedIndex(storage.begin(), count, point);
  storage[index] = point;
  return index + 1;
}

// The outline fills the back of `storage`. With 8 places and 3 points in 5 to 7, a new point goes
// to 4 and a merged one to 5.
size_t PrependPointMerged(std::span<IntPoint> storage, size_t count, IntPoint point) {
  const size_t index = MergedIndex(storage.rbegin(), count, point);
  storage[storage.size() - 1 - index] = point;
  return index + 1;
}

// Only neighbours are compared, so a closing point equal to the first one stays.
void RemoveDuplicatePoints(PointBuffer& points) {
  points.erase(std::unique(points.begin(), points.end()), points.end());
}

void AppendSteppedPoint(SteppingContext context, IntPoint point) {
  if (context.raw) {
    context.buffer.push_back(point);
  } else {
    AppendPointMerged(context.buffer, point);
  }
}

}  // namespace vrt
