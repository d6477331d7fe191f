#include "geometry/curve_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/angles.h"
#include "geometry/bezier_builders.h"
#include "geometry/distance.h"
#include "geometry/handle_fit.h"
#include "geometry/point_math.h"
#include "geometry/polyline_reduction.h"

namespace vrt {
namespace {

// A point is smooth when its legs open wider than the angle and the longer is less than `ratio` times the shorter.
struct CornerLimits {
  AngleTenths angle;
  Fixed16 ratio;
};

constexpr CornerLimits kCurveFitTolerances[kSmoothestFitLevel + 1] = {
    {1800, 65536},  {1400, 192512}, {1380, 200704}, {1357, 208896}, {1331, 217088}, {1301, 225280}, {1268, 233472},
    {1231, 241664}, {1191, 249856}, {1147, 258048}, {1100, 262144}, {1052, 266240}, {998, 274432},  {938, 282624},
    {872, 290816},  {800, 299008},  {722, 307200},  {638, 315392},  {548, 323584},  {452, 331776},  {0, INT32_MAX}};

// Shorter runs are accepted without measuring their error.
constexpr size_t kMinSplitPoints = 8;
// A run that has been split this often is halved from then on, which bounds both the recursion and the work.
constexpr int kMaxUnevenSplits = 64;
constexpr double kSingularRun = 1e-10;

struct Leg {
  AngleTenths angle;
  int64_t length;
};

Leg MeasureLeg(IntPoint from, IntPoint to) {
  return {PointAngleTenths(SubtractSaturated(to, from)), OctagonalDistance(from, to)};
}

// In 0..1800.
int AngleBetweenTenths(int a, int b) {
  const int difference = (b + kFullTurn - a) % kFullTurn;
  return difference > kHalfTurn ? kFullTurn - difference : difference;
}

double ApproxDistance(IntPoint a, IntPoint b) {
  const int64_t dx = std::abs(int64_t{a.x} - b.x);
  const int64_t dy = std::abs(int64_t{a.y} - b.y);
  return static_cast<double>(std::max(dx, dy) + std::min(dx, dy) / 2);
}

DoublePoint Direction(IntPoint from, IntPoint to) { return ToDoublePoint(to) - ToDoublePoint(from); }

bool IsSmooth(IntPoint previous, IntPoint point, IntPoint next, CornerLimits limits) {
  const Leg back = MeasureLeg(point, previous);
  const Leg ahead = MeasureLeg(point, next);
  const auto [shorter, longer] = std::minmax(back.length, ahead.length);
  return AngleBetweenTenths(ahead.angle, back.angle) > limits.angle && longer * kFixed16One < shorter * limits.ratio;
}

// The ends are corners too, unless they meet smoothly.
std::vector<size_t> FindCorners(PointSpan points, CornerLimits limits) {
  const size_t last = points.size() - 1;
  const bool smooth_seam = points[0] == points[last] && IsSmooth(points[last - 1], points[0], points[1], limits);
  std::vector<size_t> corners;
  if (!smooth_seam) corners.push_back(0);
  for (size_t i = 1; i < last; ++i) {
    if (!IsSmooth(points[i - 1], points[i], points[i + 1], limits)) corners.push_back(i);
  }
  if (!smooth_seam) corners.push_back(last);
  return corners;
}

// Calls visit(i, t) for the points between the ends, with t the share of the chord length that lies before point i.
template <typename Visit>
void ForEachInnerPoint(PointSpan run, Visit visit) {
  double total = 0;
  for (size_t i = 1; i < run.size(); ++i) total += ApproxDistance(run[i - 1], run[i]);
  if (total == 0) return;
  double covered = 0;
  for (size_t i = 1; i + 1 < run.size(); ++i) {
    covered += ApproxDistance(run[i - 1], run[i]);
    visit(i, covered / total);
  }
}

// Both directions point forward along the run, here and below.
Cubic GenerateBezier(PointSpan run, DoublePoint start_direction, DoublePoint end_direction) {
  if (run.size() == 2) return CubicAlongChord(run[0], run[1]);
  if (run.size() == 3) {
    // One sample says too little about two handles, so the middles of the legs are added.
    const std::array five{run[0], WeightedAverage(run[0], 1, run[1], 1), run[1], WeightedAverage(run[1], 1, run[2], 1),
                          run[2]};
    return GenerateBezier(five, start_direction, end_direction);
  }
  HandleFit fit(run.front(), start_direction, run.back(), end_direction * -1);
  ForEachInnerPoint(run, [&](size_t i, double t) { fit.AddSample(t, ToDoublePoint(run[i])); });
  return fit.Solve(kSingularRun);
}

struct WorstPoint {
  size_t index = 0;  // 0 when nothing was measured.
  double error = -1;
};

// The two points at each end are not measured.
WorstPoint ComputeMaxError(PointSpan run, const Cubic& cubic) {
  WorstPoint worst;
  ForEachInnerPoint(run, [&](size_t i, double t) {
    if (i < 2 || i + 2 >= run.size()) return;
    const DoublePoint miss = EvaluateBezierDouble(cubic, t) - ToDoublePoint(run[i]);
    const double error = std::sqrt(Dot(miss, miss));
    if (error > worst.error) worst = {i, error};
  });
  return worst;
}

void FitCubicRecursive(PointBuffer& out, PointSpan run, DoublePoint start_direction, DoublePoint end_direction,
                       double max_error, int depth = 0) {
  const Cubic cubic = GenerateBezier(run, start_direction, end_direction);
  const WorstPoint worst = run.size() >= kMinSplitPoints ? ComputeMaxError(run, cubic) : WorstPoint{};
  if (worst.index == 0 || worst.error <= max_error) return AppendBezierPiece(out, cubic);

  const size_t split = depth < kMaxUnevenSplits ? worst.index : run.size() / 2;
  const DoublePoint middle_direction = Direction(run[split - 1], run[split + 1]);
  FitCubicRecursive(out, run.first(split + 1), start_direction, middle_direction, max_error, depth + 1);
  FitCubicRecursive(out, run.subspan(split), middle_direction, end_direction, max_error, depth + 1);
}

// An end that is no corner takes the direction across the seam.
PointBuffer FitSegments(PointSpan points, std::span<const size_t> corners, double max_error) {
  const size_t last = points.size() - 1;
  const DoublePoint across_seam = Direction(points[last - 1], points[1]);
  PointBuffer chain;
  size_t start = 0;
  DoublePoint start_direction = across_seam;
  for (const size_t corner : corners) {
    if (corner > start) {
      FitCubicRecursive(chain, points.subspan(start, corner - start + 1), start_direction,
                        Direction(points[corner - 1], points[corner]), max_error);
    }
    if (corner == last) return chain;
    start = corner;
    start_direction = Direction(points[corner], points[corner + 1]);
  }
  FitCubicRecursive(chain, points.subspan(start), start_direction, across_seam, max_error);
  return chain;
}

PointBuffer PolylineToBeziers(PointSpan points) {
  PointBuffer chain;
  for (size_t i = 1; i < points.size(); ++i) {
    const IntPoint from = points[i - 1];
    const IntPoint to = points[i];
    AppendBezierPiece(chain, {from, WeightedAverage(from, 2, to, 1), WeightedAverage(from, 1, to, 2), to});
  }
  return chain;
}

}  // namespace

PointBuffer FitBeziersToPoints(PointSpan points, uint32_t level, int32_t max_error) {
  if (points.size() < 2) return PointBuffer(points.begin(), points.end());
  if (level == 0) return PolylineToBeziers(points);
  if (points.size() == 2 && points[0] == points[1]) return PointBuffer(4, points[0]);
  if (level >= kSmoothestFitLevel) return FitSegments(points, {}, max_error);
  return FitSegments(points, FindCorners(points, kCurveFitTolerances[level]), max_error);
}

PointBuffer FitBeziersToPolyline(PointSpan points, int32_t reduction_tolerance, uint32_t level, int32_t max_error) {
  return FitBeziersToPoints(CreateReducedPointBuffer(points, reduction_tolerance), level, max_error);
}

void FitSingleCubic(PointBuffer& out, PointSpan points) {
  if (points.size() < 2) return;
  const PointSpan tail = points.last(2);
  AppendPoints(out, GenerateBezier(points, Direction(points[0], points[1]), Direction(tail[0], tail[1])));
}

}  // namespace vrt
