/*
 * Grows, copies and transforms point arrays. Changes made to one point at a time go through
 * MapEveryPoint, and all bounds come from ExtendBoundsByPoints, which grows whatever rectangle it
 * is given. The functions that append points or whole lists also work when the source lies inside
 * the array being extended.
 */
#include "geometry/point_buffer.h"

#include <algorithm>
#include <utility>

namespace vrt {
namespace {

template <typename Map>
void MapEveryPoint(PolylineList& list, Map map) {
  for (Polyline& polyline : list) {
    for (IntPoint& point : polyline) point = map(point);
  }
}

}  // namespace

void AppendPoints(PointBuffer& buffer, PointSpan points) {
  const size_t old_size = buffer.size();
  const size_t new_size = old_size + points.size();
  PointBuffer outgrown;  // Keeps `points` alive when they lie in the old block.
  if (new_size > buffer.capacity()) {
    // At least doubling keeps a run of small appends cheap: four points plus one reserve eight.
    outgrown.reserve(std::max(new_size, 2 * old_size));
    outgrown.assign(buffer.begin(), buffer.end());
    buffer.swap(outgrown);
  }
  // The room is already there, so no push_back moves the block being read, and the span's fixed
  // length keeps the new points out of the loop.
  for (const IntPoint point : points) buffer.push_back(point);
}

void ReversePoints(std::span<IntPoint> points) { std::ranges::reverse(points); }

void ExtendBoundsByPoints(IntRect& bounds, PointSpan points) {
  IntRect grown = bounds;
  for (const IntPoint point : points) grown.Extend(point);
  bounds = grown;
}

IntRect ComputePointBounds(PointSpan points) {
  IntRect bounds = kEmptyIntRect;
  ExtendBoundsByPoints(bounds, points);
  return bounds;
}

void AppendPolylineCopy(PolylineList& list, PointSpan points) {
  if (!points.empty()) list.emplace_back(points.begin(), points.end());
}

// The count is taken once, so a list appended to itself ends after its old polylines. Growing the
// outer array moves the polylines without moving their points, so the span being copied stays
// valid.
void AppendPolylineListCopy(PolylineList& list, const PolylineList& other) {
  // By index, as `other` may be `list` itself.
  for (size_t i = 0, count = other.size(); i < count; ++i) AppendPolylineCopy(list, other[i]);
}

// Swapping copies no points, but the buffer loses its capacity too. It must not be an element of
// `list`, since emplace_back may relocate those.
void AdoptPolyline(PolylineList& list, PointBuffer& buffer) { list.emplace_back().swap(buffer); }

void OffsetPolylineList(PolylineList& list, IntPoint offset) {
  MapEveryPoint(list, [offset](IntPoint p) { return p + offset; });
}

void OffsetPolylineListXY(PolylineList& list, int32_t dx, int32_t dy) { OffsetPolylineList(list, {dx, dy}); }

void SubtractPolylineListOffset(PolylineList& list, IntPoint offset) { OffsetPolylineList(list, -offset); }

// This mirrors the shape, so a clockwise outline becomes counter-clockwise; ReversePolylineList
// turns it back.
void SwapPolylineListXY(PolylineList& list) {
  MapEveryPoint(list, [](IntPoint p) { return IntPoint{p.y, p.x}; });
}

void ScalePolylineList(PolylineList& list, int32_t factor) {
  MapEveryPoint(list, [factor](IntPoint p) { return IntPoint{p.x * factor, p.y * factor}; });
}

void DividePolylineList(PolylineList& list, int32_t divisor) {
  if (divisor == 0) return;
  // In 64 bits, because INT32_MIN / -1 traps.
  const auto divide = [divisor](int64_t value) { return static_cast<int32_t>(value / divisor); };
  // -7 divided by 2 gives -3. INT32_MIN divided by -1 gives 2^31, which the cast wraps back to
  // INT32_MIN.
  MapEveryPoint(list, [&](IntPoint p) { return IntPoint{divide(p.x), divide(p.y)}; });
}

void ReversePolylineList(PolylineList& list) {
  for (Polyline& polyline : list) ReversePoints(polyline);
}

// For the bounds of the list alone, start from kEmptyIntRect, as ComputePointBounds does.
void GetPolylineListBounds(const PolylineList& list, IntRect& bounds) {
  for (const Polyline& polyline : list) ExtendBoundsByPoints(bounds, polyline);
}

}  // namespace vrt
