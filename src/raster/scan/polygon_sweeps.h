// Cuts filled polygons into pieces that any device can draw: rectangles, or simple polygons.
#pragma once

#include <functional>
#include <span>

#include "geometry/point_buffer.h"
#include "raster/scan/polygon_scanner.h"

namespace vrt {

// A false answer stops the sweep, which then answers false itself.
// All four sides of the rectangle are covered.
using RectCallback = std::function<bool(const IntRect& rect)>;
// A closed polygon, to be filled without its right and bottom edges.
using BandCallback = std::function<bool(PointSpan points)>;

bool ScanPolygonListSpans(std::span<const Polyline> polygons, const RectCallback& callback, const ScanOptions& options);
bool ScanPolylineSpans(const Polyline& polygon, const RectCallback& callback, const ScanOptions& options);

// The answers to the bands still open when the sweep ends are not looked at.
bool DecomposePolygonList(std::span<const Polyline> polygons, const BandCallback& callback, const ScanOptions& options);
bool DecomposePolyline(const Polyline& polygon, const BandCallback& callback, const ScanOptions& options);

}  // namespace vrt
