// Point arrays: the buffer that every curve builder appends to, and lists of polylines.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "geometry/rect.h"

namespace vrt {

using PointBuffer = std::vector<IntPoint>;
using Polyline = PointBuffer;
using PolylineList = std::vector<Polyline>;
// What read-only users take.
using PointSpan = std::span<const IntPoint>;

// `points` may lie inside `buffer`.
void AppendPoints(PointBuffer& buffer, PointSpan points);
void ReversePoints(std::span<IntPoint> points);

// Grows `bounds` to hold the points.
void ExtendBoundsByPoints(IntRect& bounds, PointSpan points);
// The empty rectangle for no points.
IntRect ComputePointBounds(PointSpan points);

// Appends a copy of the points as one polyline; no points append nothing.
void AppendPolylineCopy(PolylineList& list, PointSpan points);
// Appends copies of the polylines of `other` that hold points.
void AppendPolylineListCopy(PolylineList& list, const PolylineList& other);
// Moves the buffer's points, even none, into a new last polyline and leaves the buffer empty.
void AdoptPolyline(PolylineList& list, PointBuffer& buffer);

// These change every point of the list, in 32-bit arithmetic that wraps around.
void OffsetPolylineList(PolylineList& list, IntPoint offset);
void OffsetPolylineListXY(PolylineList& list, int32_t dx, int32_t dy);
void SubtractPolylineListOffset(PolylineList& list, IntPoint offset);
void SwapPolylineListXY(PolylineList& list);
void ScalePolylineList(PolylineList& list, int32_t factor);
// Truncates toward zero; a divisor of 0 changes nothing.
void DividePolylineList(PolylineList& list, int32_t divisor);
// Reverses the points of each polyline, not the order of the polylines.
void ReversePolylineList(PolylineList& list);

// Grows `bounds` to hold every point of the list.
void GetPolylineListBounds(const PolylineList& list, IntRect& bounds);

}  // namespace vrt
