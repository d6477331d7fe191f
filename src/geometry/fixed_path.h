// Paths in 16.16 fixed point, which outline the text engine's wrap regions, and their flattening.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vrt {

// Any other value is a plain vertex too.
enum class FixedPointType : int16_t {
  End = -1,  // The last point of the path.
  ContourStart = 1,
  ContourEnd = 2,
  Line = 3,
  Control = 5,  // Two in a row make a cubic of the points around them.
};

struct FixedPathPoint {
  int32_t x = 0;
  int32_t y = 0;
  FixedPointType type = FixedPointType::Line;

  friend constexpr bool operator==(const FixedPathPoint&, const FixedPathPoint&) = default;
};

using FixedPath = std::vector<FixedPathPoint>;

// Up to and including the first End point; all of them when there is none.
size_t CountFixedPathPoints(std::span<const FixedPathPoint> path);
size_t CountFixedPathCubics(std::span<const FixedPathPoint> path);

// A copy in which each cubic's control points are replaced by 15 Line points without fractions. Nothing when the
// path has no cubic and can be used as it is.
std::optional<FixedPath> FlattenFixedPath(std::span<const FixedPathPoint> path);

}  // namespace vrt
