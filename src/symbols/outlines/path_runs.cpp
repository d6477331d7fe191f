// A path is drawn and converted in runs: stretches of one kind of segment, each starting where the last one ended.
#include <algorithm>
#include <optional>

#include "geometry/bezier_builders.h"
#include "geometry/flatten.h"
#include "geometry/splines.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "symbols/outlines/path_geometry.h"

namespace vrt {
namespace {

using FlagSpan = std::span<const PathFlag>;

enum class RunKind { Polyline, Bezier, Spline, Parabola };
enum class RunUse { Drawing, Conversion };

// The most cubics that go into one drawing call.
constexpr size_t kMaxDrawnCubics = 28;
// How many neighbours on either side shape a spline.
constexpr size_t kSplineReach = 2;

struct Run {
  size_t size() const { return last - first + 1; }
  PointSpan Of(PointSpan points) const { return points.subspan(first, size()); }

  RunKind kind;
  size_t first;
  size_t last;
  SplineEndMode ends = SplineEndMode::BothKept;
};

RunKind ChooseRunKind(PathFlag here, PathFlag next, RunUse use) {
  const bool drawing = use == RunUse::Drawing;
  if (IsParabolaFlag(here) || (IsParabolaFlag(next) && (!drawing || here == kPathPlain))) return RunKind::Parabola;
  if (drawing && IsSplineFlag(here) && (next & kPathControl) == 0) return RunKind::Spline;
  if (IsControlFlag(next)) return RunKind::Bezier;
  return IsSplineFlag(next) ? RunKind::Spline : RunKind::Polyline;
}

bool ContinuesSpline(RunKind kind, PathFlag flag) {
  return kind == RunKind::Parabola ? IsParabolaFlag(flag) : IsSplineFlag(flag);
}

bool ContinuesPolyline(PathFlag flag) { return (flag & kPathOffCurveBits) == 0 && !IsParabolaFlag(flag); }

// Control points at the end that make no whole cubic are joined by lines.
Run FindBezierRun(FlagSpan flags, size_t first, RunUse use) {
  const size_t most = use == RunUse::Drawing ? kMaxDrawnCubics * kCubicOrder : flags.size();
  size_t last = first;
  while (last + kCubicOrder < flags.size() && IsControlFlag(flags[last + 1]) && last - first < most) {
    last += kCubicOrder;
  }
  return last > first ? Run{RunKind::Bezier, first, last} : Run{RunKind::Polyline, first, flags.size() - 1};
}

// At least one segment long; `first` must not be the last index.
Run FindRun(FlagSpan flags, size_t first, RunUse use) {
  const RunKind kind = ChooseRunKind(flags[first], flags[first + 1], use);
  if (kind == RunKind::Bezier) return FindBezierRun(flags, first, use);
  size_t last = first + 1;
  while (last + 1 < flags.size() &&
         (kind == RunKind::Polyline ? ContinuesPolyline(flags[last + 1]) : ContinuesSpline(kind, flags[last]))) {
    ++last;
  }
  return {kind, first, last};
}

// --- Drawing ---

// Moves the run's start back over its neighbours, and answers whether the spline begins there.
bool TakeEarlierPoints(Run& run, FlagSpan flags) {
  if (!ContinuesSpline(run.kind, flags[run.first])) return true;
  for (size_t step = 0; step < kSplineReach; ++step, --run.first) {
    if (run.first == 0) return true;
    const PathFlag before = flags[run.first - 1];
    if (ContinuesSpline(run.kind, before)) continue;
    if (before == kPathPlain) --run.first;
    return true;
  }
  return false;
}

// The same for the end.
bool TakeLaterPoints(Run& run, FlagSpan flags) {
  const auto at_end = [&] { return run.last + 1 == flags.size() || !ContinuesSpline(run.kind, flags[run.last]); };
  for (size_t step = 0; step < kSplineReach && !at_end(); ++step) ++run.last;
  return at_end();
}

// A piece cut from a spline keeps its shape only with its neighbours, at which its ends float.
void AddSplineContext(Run& run, FlagSpan flags) {
  const bool starts = TakeEarlierPoints(run, flags);
  const bool ends = TakeLaterPoints(run, flags);
  if (starts) {
    run.ends = ends ? SplineEndMode::BothKept : SplineEndMode::FloatingEnd;
  } else {
    run.ends = ends ? SplineEndMode::FloatingStart : SplineEndMode::BothFloating;
  }
}

// Whether a piece of a closed parabola spline has neighbours across the seam. `range_first` is where drawing began.
bool ReachesSeam(const Run& run, FlagSpan flags, size_t range_first) {
  // In a ring this short, a small piece and its neighbours can span all the points.
  constexpr size_t kShortRing = 7;
  if (run.kind != RunKind::Parabola || flags.size() < 4 || !IsClosingFlag(flags.back())) return false;
  if (run.first != 0 && run.last + 1 != flags.size()) return false;
  if (run.size() == flags.size() && (range_first == 0 || flags.size() > kShortRing)) return false;
  return std::ranges::all_of(flags.subspan(1), IsParabolaFlag);
}

bool DrawAcrossSeam(CRenderState& state, const Run& run, PointSpan points) {
  constexpr size_t kBorrowed = 3;
  const PointSpan ring = points.first(points.size() - 1);  // without the repeated first point
  PointBuffer joined;
  if (run.first == 0) {
    AppendPoints(joined, ring.last(kBorrowed));
    AppendPoints(joined, ring.first(std::min(run.size(), ring.size())));
  } else {
    AppendPoints(joined, ring.subspan(run.first));
    AppendPoints(joined, ring.first(kBorrowed));
  }
  return DrawClosedSplineShape(state, joined, /*closed=*/false, SplineEndMode::BothFloating);
}

PointSpan WithoutRepeatedEnd(PointSpan points) {
  if (points.back() == points[points.size() - 2]) return points.first(points.size() - 1);
  return points[0] == points[1] ? points.subspan(1) : points;
}

bool DrawRun(CRenderState& state, const Run& run, PointSpan points, bool closed) {
  switch (run.kind) {
    case RunKind::Bezier: return DrawBezierShape(state, points, closed);
    case RunKind::Spline: return DrawSplineShape(state, points, closed, run.ends);
    case RunKind::Parabola: return DrawClosedSplineShape(state, WithoutRepeatedEnd(points), closed, run.ends);
    case RunKind::Polyline: break;
  }
  return DrawPolygonShape(state, points, closed);
}

// --- Conversion ---

PointBuffer RunToBeziers(RunKind kind, PointSpan points) {
  PointBuffer chain;
  switch (kind) {
    case RunKind::Polyline: AppendPolylineBeziers(chain, points); break;
    case RunKind::Bezier: AppendPoints(chain, points); break;
    case RunKind::Spline: AppendBSplineBeziers(chain, points); break;
    case RunKind::Parabola: AppendClosedSplineBeziers(chain, points, /*closed=*/false); break;
  }
  return chain;
}

void AppendRunBeziers(PointBuffer& out, RunKind kind, PointSpan points) {
  const PointBuffer chain = RunToBeziers(kind, points);
  AppendPoints(out, PointSpan(chain).subspan(out.empty() || chain.empty() ? 0 : 1));
}

void AppendRunPolyline(PointBuffer& out, RunKind kind, PointSpan points, uint32_t tolerance) {
  switch (kind) {
    case RunKind::Polyline: return AppendPoints(out, points);
    case RunKind::Parabola: return AppendClosedSpline(out, points, /*raw=*/false, SplineEndMode::BothKept);
    case RunKind::Bezier:
    case RunKind::Spline:
      return FlattenBezierPoints(out, RunToBeziers(kind, points), kCubicOrder, {.tolerance = tolerance});
  }
}

}  // namespace

bool CPathGeometry::DrawPathRange(CRenderState& state, size_t first, size_t count) const {
  if (first >= points_.size()) return true;
  const FlagSpan range = flags().first(first + std::min(count, points_.size() - first));
  const bool whole = first == 0 && count >= points_.size();
  const bool closed = whole && EndsWithClosingFlag();

  const ScopedOutputFlags line_ends(state, RenderOutput::LineEnds);
  std::optional<ScopedRegionCapture> figure;  // joins the runs when there are several
  for (size_t next = first; next + 1 < range.size();) {
    Run run = FindRun(range, next, RunUse::Drawing);
    if (run.kind == RunKind::Spline || run.kind == RunKind::Parabola) AddSplineContext(run, flags_);
    if (!figure && ReachesSeam(run, flags_, first)) return DrawAcrossSeam(state, run, points_);
    if (!figure && whole && run.last + 1 < range.size()) figure.emplace(state, closed ? kClosedRegion : kOpenRegion);
    if (!DrawRun(state, run, run.Of(points_), closed && !figure)) return false;
    next = run.last;
  }
  return !figure || figure->End();
}

bool CPathGeometry::AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t tolerance) const {
  if (points_.empty()) return false;
  const bool as_beziers = form == OutlineForm::Beziers;
  ShapeRecord shape = InitShape(as_beziers ? ShapeKind::Bezier : ShapeKind::Polygon, {}, EndsWithClosingFlag());
  PointBuffer& out = shape.points;
  for (size_t next = 0; next + 1 < points_.size();) {
    const Run run = FindRun(flags_, next, RunUse::Conversion);
    if (as_beziers) {
      AppendRunBeziers(out, run.kind, run.Of(points_));
    } else {
      AppendRunPolyline(out, run.kind, run.Of(points_), tolerance);
    }
    next = run.last;
  }
  if (shape.closed && !out.empty() && out.back() != out.front()) out.push_back(out.front());
  shapes.push_back(std::move(shape));
  return true;
}

}  // namespace vrt
