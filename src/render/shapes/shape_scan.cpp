/*
 * Runs scans over the flattened outlines of shape lists and builds hit tests on them. The walk,
 * the span scan and the decomposition share one flattening step and pass on the callback's answer.
 * A hit test flattens the list in place, rejects by bounds, and then scans with a callback that
 * stops at the first overlap.
 */
#include "render/shapes/shape_scan.h"

namespace vrt {
namespace {

// Hands `visit` the flattened outlines; a single polygon, the common case, is not copied.
template <typename Visit>
bool WithPolylines(const ShapeList& shapes, Visit visit) {
  // The span refers to the list's own points. An empty polygon takes the general path below.
  if (shapes.size() == 1 && shapes.front().kind == ShapeKind::Polygon && !shapes.front().points.empty()) {
    return visit(std::span(&shapes.front().points, 1));
  }
  PolylineList polylines;
  ShapeListToPolylines(shapes, polylines);
  return visit(std::span<const Polyline>(polylines));
}

// For a vertical run `fixed` is x, otherwise y. A run may go backward: vertical at 5 from 9 to 3
// gives {5, 9, 5, 3}, which normalizes to {5, 3, 5, 9}.
IntRect ExtentOf(const LineRun& run) {
  const IntRect extent =
      run.vertical ? IntRect{run.fixed, run.from, run.fixed, run.to} : IntRect{run.from, run.fixed, run.to, run.fixed};
  return extent.Normalized();
}

bool AreaMeets(const ShapeList& shapes, const IntRect& target, FillRule rule) {
  const ScanOptions options{.winding = rule == FillRule::Winding, .first_row = target.top, .last_row = target.bottom};
  // The callback returns false on an overlap, which ends the scan with false; hence the negation
  // below. Only the rows of the target are scanned.
  const RectCallback misses = [&](const IntRect& span) { return !span.Overlaps(target); };
  return !ScanShapeListSpans(shapes, misses, options);
}

bool OutlineMeets(const ShapeList& shapes, const IntRect& target) {
  const RunCallback misses = [&](const LineRun& run) { return !ExtentOf(run).Overlaps(target); };
  return !WalkShapeListRuns(shapes, misses, {.visible = target});
}

}  // namespace

bool WalkShapeListRuns(const ShapeList& shapes, const RunCallback& callback, const WalkWindow& window) {
  return WithPolylines(shapes, [&](auto polylines) { return WalkPolylineListRuns(polylines, callback, window); });
}

bool ScanShapeListSpans(const ShapeList& shapes, const RectCallback& callback, const ScanOptions& options) {
  return WithPolylines(shapes, [&](auto polygons) { return ScanPolygonListSpans(polygons, callback, options); });
}

bool DecomposeShapeList(const ShapeList& shapes, const BandCallback& callback, const ScanOptions& options) {
  return WithPolylines(shapes, [&](auto polygons) { return DecomposePolygonList(polygons, callback, options); });
}

bool HitTestShapeList(ShapeList& shapes, IntPoint point, ShapeHitMode mode, FillRule rule, int32_t tolerance) {
  // Point (10, 20) with tolerance 3 gives {7, 17, 13, 23}.
  const IntRect target = InflateIntRect({point.x, point.y, point.x, point.y}, tolerance, tolerance);
  // Done before the bounds test, so that the bounds and the scan see the same outlines.
  if (mode != ShapeHitMode::Bounds) FlattenShapeList(shapes);
  if (!GetShapeListBounds(shapes).Overlaps(target)) return false;
  switch (mode) {
    case ShapeHitMode::Bounds: return true;
    case ShapeHitMode::Area: return AreaMeets(shapes, target, rule);
    case ShapeHitMode::Outline: return OutlineMeets(shapes, target);
  }
  return false;
}

}  // namespace vrt
