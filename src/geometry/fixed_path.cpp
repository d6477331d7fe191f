#include "geometry/fixed_path.h"

#include <algorithm>
#include <array>

namespace vrt {
namespace {

using PathSpan = std::span<const FixedPathPoint>;
using Weights = std::array<int64_t, 4>;

constexpr int kFractionBits = 16;
constexpr int kSteps = 16;

// The Bernstein weights in 16.16 at t = 1/16 to 15/16. They are exact, and each row adds up to 1.
constexpr auto kBernsteinWeights16 = [] {
  constexpr int kScale = (1 << kFractionBits) / (kSteps * kSteps * kSteps);
  std::array<Weights, kSteps - 1> rows{};
  for (int t = 1; t < kSteps; ++t) {
    const int s = kSteps - t;
    rows[t - 1] = {kScale * s * s * s, kScale * 3 * t * s * s, kScale * 3 * t * t * s, kScale * t * t * t};
  }
  return rows;
}();

// Drops the fractions of the cubic's points and of the results, rounding down.
void FlattenFixedCubic(FixedPath& out, std::span<const FixedPathPoint, 4> cubic) {
  for (const Weights& weights : kBernsteinWeights16) {
    const auto evaluate = [&](int32_t FixedPathPoint::*coordinate) {
      int64_t sum = 0;
      for (size_t i = 0; i < cubic.size(); ++i) sum += weights[i] * (cubic[i].*coordinate >> kFractionBits);
      return static_cast<int32_t>(sum >> kFractionBits << kFractionBits);
    };
    out.push_back({evaluate(&FixedPathPoint::x), evaluate(&FixedPathPoint::y), FixedPointType::Line});
  }
}

// Hands each pair of control points, with the points around it, to `on_cubic`, and every other point to `on_point`.
template <typename OnPoint, typename OnCubic>
void WalkFixedPath(PathSpan path, OnPoint on_point, OnCubic on_cubic) {
  path = path.first(CountFixedPathPoints(path));
  for (size_t i = 0; i < path.size(); ++i) {
    const bool pair =
        i + 2 < path.size() && path[i].type == FixedPointType::Control && path[i + 1].type == FixedPointType::Control;
    if (pair && i > 0) {
      on_cubic(path.subspan(i - 1).first<4>());
      ++i;
    } else {
      on_point(path[i]);
      if (pair) on_point(path[++i]);  // A leading pair has no point to start from.
    }
  }
}

}  // namespace

size_t CountFixedPathPoints(PathSpan path) {
  const auto end = std::ranges::find(path, FixedPointType::End, &FixedPathPoint::type);
  return end == path.end() ? path.size() : static_cast<size_t>(end - path.begin()) + 1;
}

size_t CountFixedPathCubics(PathSpan path) {
  size_t cubics = 0;
  WalkFixedPath(
      path, [](const FixedPathPoint&) {}, [&](PathSpan) { ++cubics; });
  return cubics;
}

std::optional<FixedPath> FlattenFixedPath(PathSpan path) {
  const size_t cubics = CountFixedPathCubics(path);
  if (cubics == 0) return std::nullopt;
  FixedPath flat;
  flat.reserve(path.size() + cubics * kBernsteinWeights16.size());
  WalkFixedPath(
      path, [&](const FixedPathPoint& point) { flat.push_back(point); },
      [&](std::span<const FixedPathPoint, 4> cubic) { FlattenFixedCubic(flat, cubic); });
  return flat;
}

}  // namespace vrt
