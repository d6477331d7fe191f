// Carries points through the patches of a warp.
#include <algorithm>
#include <array>

#include "geometry/bezier.h"
#include "geometry/warp.h"

namespace vrt {
namespace {

// Where a coordinate falls along one axis of the grid.
struct PatchPlace {
  size_t first_control;  // The patch's first column or row.
  CurveT1024 t;
};

// `patches` must not be 0, as Locate divides by it; WarpPointsWithRecord turns away records whose
// points do not match their patch counts.
struct GridAxis {
  PatchPlace Locate(int32_t coordinate) const {
    const int64_t offset = int64_t{coordinate} - origin;
    // Dividing by one more than the extent keeps the far border in the last patch: with 2 patches
    // over an extent of 100, offset 100 gives 200 / 101 = 1, not a patch 2 that has no control
    // points.
    const int64_t patch = patches * std::clamp<int64_t>(offset, 0, extent) / (extent + 1);
    const int64_t patch_extent = extent / patches;
    // With 2 patches over an extent of 101, patch 1 starts at 50, so offset 101 lies 51 within it
    // and is cut to the patch extent of 50.
    const int64_t within = std::clamp<int64_t>(offset - extent * patch / patches, 0, patch_extent);
    // An area with fewer units than patches has a patch extent of 0, which must not become the
    // divisor.
    const int64_t t = patch_extent == 0 ? 0 : (patch_extent / 2 + kCurveEnd * within) / patch_extent;
    return {static_cast<size_t>(patch * stride), static_cast<CurveT1024>(t)};
  }

  int32_t origin;
  int64_t extent;
  int64_t patches;
  int64_t stride;
};

IntPoint LerpPoint1024(IntPoint from, IntPoint to, CurveT1024 t) {
  const auto lerp = [t](int64_t p, int64_t q) {
    return static_cast<int32_t>(p + ((q - p) * t + kCurveMiddle) / kCurveEnd);
  };
  return {lerp(from.x, to.x), lerp(from.y, to.y)};
}

IntPoint EvaluateCurve(const std::array<IntPoint, 2>& line, CurveT1024 t) { return LerpPoint1024(line[0], line[1], t); }

IntPoint EvaluateCurve(const Cubic& cubic, CurveT1024 t) { return EvaluateBezierAt(cubic, t); }

// A patch has kSide by kSide control points. Each column is evaluated at y, then the curve through the results at x.
template <size_t kSide>
void WarpThroughPatches(const WarpRecord& record, std::span<IntPoint> points, const Transform& matrix) {
  const GridAxis x_axis{record.origin.x, static_cast<uint32_t>(record.size.width), record.patches_x, kSide - 1};
  const GridAxis y_axis{record.origin.y, static_cast<uint32_t>(record.size.height), record.patches_y, kSide - 1};
  const auto columns = static_cast<size_t>(record.Columns());
  const bool map_controls = !IsIdentityTransform(matrix);

  for (IntPoint& point : points) {
    const PatchPlace x = x_axis.Locate(point.x);
    const PatchPlace y = y_axis.Locate(point.y);
    std::array<IntPoint, kSide> across;
    for (size_t i = 0; i < kSide; ++i) {
      std::array<IntPoint, kSide> column;
      // In a cubic grid 2 patches wide there are 7 columns; for the second patch of the top row, j
      // = 2 and i = 1 pick point 2 * 7 + 3 + 1 = 18.
      for (size_t j = 0; j < kSide; ++j)
        column[j] = record.points[(y.first_control + j) * columns + x.first_control + i];
      // This maps a copy, so the record keeps its own control points.
      if (map_controls) TransformPoints(matrix, column);
      across[i] = EvaluateCurve(column, y.t);
    }
    point = EvaluateCurve(across, x.t);
  }
}

}  // namespace

void WarpPointsWithRecord(const WarpRecord& record, std::span<IntPoint> points, const Transform& matrix) {
  // A missing count differs from every size, so oversized grids end here too, before anything
  // indexes the points.
  if (record.points.empty() || CountWarpControlPoints(record) != record.points.size()) {
    TransformPoints(matrix, points);
  } else if (record.mode == WarpMode::Cubic) {
    WarpThroughPatches<4>(record, points, matrix);
  } else {
    WarpThroughPatches<2>(record, points, matrix);
  }
}

void WarpPoints(const WarpArray& warps, std::span<IntPoint> points, const Transform& matrix) {
  if (warps.empty()) TransformPoints(matrix, points);
  // Each record takes the points as the one after it in the array left them.
  for (auto record = warps.rbegin(); record != warps.rend(); ++record) WarpPointsWithRecord(*record, points, matrix);
}

}  // namespace vrt
