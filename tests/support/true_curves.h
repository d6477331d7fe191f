// Curves and distances in doubles, written apart from the engine, to judge its integer results by.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "geometry/point_buffer.h"

namespace vrt::test {

using TruePath = std::vector<DoublePoint>;

inline TruePath ToTruePath(PointSpan points) {
  TruePath path;
  for (const IntPoint point : points) path.push_back(ToDoublePoint(point));
  return path;
}

// curve(t) for t from 0 to 1.
inline TruePath Sample(const std::function<DoublePoint(double)>& curve, int steps = 400) {
  TruePath path;
  // Gives `steps` + 1 points, with both ends included.
  for (int i = 0; i <= steps; ++i) path.push_back(curve(static_cast<double>(i) / steps));
  return path;
}

// Blends neighbours in place and drops the last point until one is left. For x values 0, 10, 20 at
// t = 0.5 the passes give 5, 15 and then 10. `piece` must not be empty.
inline DoublePoint DeCasteljau(PointSpan piece, double t) {
  TruePath level = ToTruePath(piece);
  for (; level.size() > 1; level.pop_back()) {
    for (size_t i = 0; i + 1 < level.size(); ++i) level[i] = level[i] * (1 - t) + level[i + 1] * t;
  }
  return level[0];
}

// Neighbouring pieces share an end point, so 7 points of degree 3 give pieces from 0 and 3, and
// the joint appears twice. Points that do not fill a piece are left out.
inline TruePath TraceChain(PointSpan chain, size_t degree = 3, int steps = 200) {
  TruePath path;
  for (size_t i = 0; i + degree < chain.size(); i += degree) {
    const TruePath piece = Sample([&](double t) { return DeCasteljau(chain.subspan(i, degree + 1), t); }, steps);
    path.insert(path.end(), piece.begin(), piece.end());
  }
  return path;
}

inline double Length(DoublePoint v) { return std::sqrt(v.x * v.x + v.y * v.y); }

inline double DistanceToPath(DoublePoint point, const TruePath& path) {
  double nearest = Length(point - path.at(0));
  for (size_t i = 1; i < path.size(); ++i) {
    const DoublePoint leg = path[i] - path[i - 1];
    const DoublePoint v = point - path[i - 1];
    const double squared = leg.x * leg.x + leg.y * leg.y;
    // Clamping keeps the nearest point on the leg itself, and a leg of no length counts as its
    // start.
    const double t = squared == 0 ? 0 : std::clamp((v.x * leg.x + v.y * leg.y) / squared, 0.0, 1.0);
    nearest = std::min(nearest, Length(v - leg * t));
  }
  return nearest;
}

// The farthest that a vertex of either path lies from the other, or that their starts or ends lie apart.
inline double PathGap(const TruePath& a, const TruePath& b) {
  // An infinite gap fails any finite tolerance, so a missing path cannot pass as a match.
  if (a.empty() || b.empty()) return std::numeric_limits<double>::infinity();
  // Comparing the ends tells a path from its reverse, whose vertices all lie on it.
  double gap = std::max(Length(a.front() - b.front()), Length(a.back() - b.back()));
  for (const DoublePoint point : a) gap = std::max(gap, DistanceToPath(point, b));
  for (const DoublePoint point : b) gap = std::max(gap, DistanceToPath(point, a));
  return gap;
}

}  // namespace vrt::test
