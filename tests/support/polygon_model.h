// Polygons to try scan converters on, and a brute-force answer to what they enclose.
#pragma once

#include <cstddef>
#include <random>

#include "geometry/point_buffer.h"

namespace vrt::test {

inline Polyline BoxPolygon(const IntRect& box) {
  return {box.TopLeft(), {box.right, box.top}, box.BottomRight(), {box.left, box.bottom}};
}

// One to three self-crossing polygons within 0..size, rich in flat and upright edges and in repeated points.
inline PolylineList RandomPolygons(std::mt19937& random, int size) {
  const auto coordinate = [&] { return static_cast<int>(random() % (size + 1u)); };
  PolylineList polygons(1 + random() % 3);
  for (Polyline& polygon : polygons) {
    IntPoint point{coordinate(), coordinate()};
    for (auto count = 3 + random() % 7; count > 0; --count) {
      polygon.push_back(point);
      if (random() % 4 != 0) point.x = coordinate();
      if (random() % 4 != 0) point.y = coordinate();
    }
  }
  return polygons;
}

// By casting a ray to the right. Undecided for a point on an edge.
inline bool IsEnclosed(const PolylineList& polygons, double x, double y, bool winding) {
  int sum = 0;
  for (const Polyline& polygon : polygons) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      const DoublePoint a = ToDoublePoint(polygon[i]);
      const DoublePoint b = ToDoublePoint(polygon[(i + 1) % polygon.size()]);
      if ((a.y <= y) != (b.y <= y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) sum += b.y > a.y ? 1 : -1;
    }
  }
  return winding ? sum != 0 : sum % 2 != 0;
}

}  // namespace vrt::test
