#include "render/gdi/gdi_shape_output.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/engine_settings.h"
#include "base/scope.h"
#include "geometry/polyline_reduction.h"
#include "render/dc/device_query.h"
#include "render/device/work_allowance.h"
#include "render/gdi/safe_box.h"

namespace vrt {
namespace {

// Both leave room for the pixels that are added to the right and bottom sides.
constexpr int32_t kMetafileCoordinateLimit = INT16_MAX - 2;
constexpr int32_t kGdiCoordinateLimit = 1 << 26;

// GDI may spend time and memory in proportion to a curve's size, visible or not. Larger ones are flattened here.
constexpr int32_t kMaxGdiCurveSize = UINT16_MAX;

// A figure that reaches both is thinned out and drawn as a path.
constexpr size_t kLargeFigurePolygons = 101;
constexpr size_t kLargeFigurePoints = 20001;

// Of a chain of cubics, which a record must hold whole: one point and then three for each.
constexpr size_t kMetafileRecordCubicPoints = 1 + (kMetafileRecordPoints - 1) / 3 * 3;

// The value of the SET_POLY_MODE escape under which a polygon's points are those of cubics.
constexpr int32_t kBezierPolyMode = 2;

int CountOf(PointSpan points) { return static_cast<int>(points.size()); }

bool IsLargeFigure(size_t polygons, size_t points) {
  return polygons >= kLargeFigurePolygons && points >= kLargeFigurePoints;
}

// Only a device that scans the polygon itself can be stalled by it.
bool CanAffordPolygon(const DeviceRecord& device, PointSpan points) {
  return device.device_class == DeviceClass::Metafile || ScopedWorkAllowance::SpendOnTangle(points);
}

// In runs of at most `most` points that share their ends.
template <class Draw>
void DrawInPieces(PointSpan points, size_t most, Draw draw) {
  if (points.size() <= most) {
    draw(points);
    return;
  }
  for (size_t first = 0; first + 1 < points.size(); first += most - 1)
    draw(points.subspan(first, std::min(most, points.size() - first)));
}

IntPoint ThirdOfTheWay(IntPoint from, IntPoint to) {
  return {static_cast<int32_t>(from.x + (int64_t{to.x} - from.x) / 3),
          static_cast<int32_t>(from.y + (int64_t{to.y} - from.y) / 3)};
}

}  // namespace

void CompleteLastCubic(PointBuffer& points) {
  const size_t extra = points.empty() ? 0 : (points.size() - 1) % 3;
  if (extra == 0) return;
  const size_t anchor_index = points.size() - 1 - extra;
  const IntPoint anchor = points[anchor_index];
  const IntPoint control = points[anchor_index + 1];
  const IntPoint end = points.back();
  points.resize(anchor_index + 1);
  if (extra == 1) {
    points.insert(points.end(), {anchor, end, end});
  } else {
    points.insert(points.end(), {ThirdOfTheWay(control, anchor), ThirdOfTheWay(control, end), end});
  }
}

bool GdiShapeOutput::DrawGdiShapeList(const ShapeList& shapes) {
  if (shapes.size() > 1 && std::ranges::all_of(shapes, &ShapeRecord::closed)) return DrawGdiPolyPolygon(shapes);
  return std::ranges::all_of(shapes, [this](const ShapeRecord& shape) { return DrawGdiShape(shape); });
}

bool GdiShapeOutput::DrawGdiShape(const ShapeRecord& shape) {
  switch (shape.kind) {
    case ShapeKind::Arc: return DrawGdiArc(shape);
    case ShapeKind::Bezier:
    case ShapeKind::Spline:
    case ShapeKind::ParabolaSpline: return DrawCurve(shape);
    case ShapeKind::Ellipse:
    case ShapeKind::Rectangle:
    case ShapeKind::RoundRect: return DrawGdiRectShape(shape) || DrawCurve(shape);
    case ShapeKind::Polygon: return DrawGdiPolygon(shape.points, shape.closed);
  }
  return true;
}

bool GdiShapeOutput::DrawGdiPolygon(PointSpan points, bool closed) {
  staging_.clear();
  const size_t count = ClipPolygonToSafeBox(staging_, points, closed ? OutlineClosure::Closed : OutlineClosure::Open);
  if (!closed) {
    if (count > 1) DrawGdiPolyline(staging_);
    return true;
  }
  if (count < 3) return true;
  if (!ThinForRecord(staging_) || !CanAffordPolygon(*record_, staging_)) return false;
  Polygon(dc_, AsGdiPoints(staging_), CountOf(staging_));
  return true;
}

// What a metafile cannot take in one record, even thinned, goes in pieces that share their ends.
void GdiShapeOutput::DrawGdiPolyline(PointBuffer& points) {
  ThinForRecord(points);
  DrawInPieces(points, RecordPoints(kMetafileRecordPoints),
               [this](PointSpan piece) { ::Polyline(dc_, AsGdiPoints(piece), CountOf(piece)); });
}

bool GdiShapeOutput::FitsRecord(size_t points) const { return points <= RecordPoints(kMetafileRecordPoints); }

bool GdiShapeOutput::ThinForRecord(PointBuffer& points) const {
  if (FitsRecord(points)) return true;
  ReducePolyline(points, ReduceMode::Vertices, 1);
  return FitsRecord(points);
}

size_t GdiShapeOutput::RecordPoints(size_t most) const {
  return record_->device_class == DeviceClass::Metafile ? most : SIZE_MAX;
}

IntRect GdiShapeOutput::ClampToRange(const IntRect& rect) const {
  const int32_t limit = record_->device_class == DeviceClass::Metafile ? kMetafileCoordinateLimit : kGdiCoordinateLimit;
  const auto clamp = [limit](int32_t value) { return std::clamp(value, -limit, limit); };
  return {clamp(rect.left), clamp(rect.top), clamp(rect.right), clamp(rect.bottom)};
}

bool GdiShapeOutput::SuitsGdi(const IntRect& bounds) const {
  return ClampToRange(bounds) == bounds && bounds.Normalized().Width() <= kMaxGdiCurveSize &&
         bounds.Normalized().Height() <= kMaxGdiCurveSize;
}

bool GdiShapeOutput::DrawGdiArc(const ShapeRecord& arc) {
  if ((arc.pie && record_->device_class == DeviceClass::Display) || !SuitsGdi(arc.rect)) return DrawFlattened(arc);
  const IntPoint start = arc.clockwise ? arc.end : arc.start;
  const IntPoint end = arc.clockwise ? arc.start : arc.end;
  const auto draw = arc.pie ? Pie : arc.closed ? Chord : Arc;
  // The shape gives its sweep, whichever way the host left its DC to turn.
  const int direction = SetArcDirection(dc_, AD_COUNTERCLOCKWISE);
  const ScopeExit restore([&] {
    if (direction == AD_CLOCKWISE) SetArcDirection(dc_, direction);
  });
  draw(dc_, arc.rect.left, arc.rect.top, arc.rect.right + 1, arc.rect.bottom + 1, start.x, start.y, end.x, end.y);
  return true;
}

// False when the shape is still to be drawn.
bool GdiShapeOutput::DrawGdiRectShape(const ShapeRecord& shape) {
  if (shape.kind != ShapeKind::Rectangle && !SuitsGdi(shape.rect)) return false;
  // GDI leaves out the right and bottom sides, and draws nothing of a shape less than two pixels across.
  IntRect rect = ClampToRange(shape.rect);
  rect.right += rect.right == rect.left ? 2 : 1;
  rect.bottom += rect.bottom == rect.top ? 2 : 1;
  if (shape.kind == ShapeKind::RoundRect) {
    return RoundRect(dc_, rect.left, rect.top, rect.right, rect.bottom, shape.corner.width, shape.corner.height);
  }
  const auto draw = shape.kind == ShapeKind::Ellipse ? Ellipse : Rectangle;
  return draw(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

bool GdiShapeOutput::DrawCurve(const ShapeRecord& shape) {
  if (!record_->caps.Has(DeviceCaps::BezierPolygons) && (shape.closed || !Settings().enable_poly_bezier)) {
    return DrawFlattened(shape);
  }
  ShapeRecord bezier = shape;
  if (!ShapeToBeziers(bezier)) return false;
  // A closed chain cannot be cut into records.
  if (!SuitsGdi(ComputePointBounds(bezier.points)) || (bezier.closed && !FitsRecord(bezier.points)))
    return DrawFlattened(shape);
  DrawGdiBezierShape(bezier);
  return true;
}

bool GdiShapeOutput::DrawFlattened(const ShapeRecord& shape) {
  // Only FlattenShape heeds a spline's end mode. The other kinds come out the same without being copied.
  if (shape.kind == ShapeKind::Spline || shape.kind == ShapeKind::ParabolaSpline) {
    ShapeRecord polygon = shape;
    return FlattenShape(polygon) && DrawGdiShape(polygon);
  }
  flattened_.clear();
  return AppendShapePolygon(shape, flattened_, 1) && DrawGdiPolygon(flattened_, shape.closed);
}

void GdiShapeOutput::DrawGdiBezierShape(ShapeRecord& bezier) {
  PointBuffer& points = bezier.points;
  if (points.size() < (bezier.closed ? 3u : 2u)) return;
  CompleteLastCubic(points);
  if (!bezier.closed) {
    DrawInPieces(points, RecordPoints(kMetafileRecordCubicPoints),
                 [this](PointSpan piece) { PolyBezier(dc_, AsGdiPoints(piece), CountOf(piece)); });
    return;
  }
  const int32_t earlier_mode = SendEscape(dc_, SET_POLY_MODE, kBezierPolyMode);
  Polygon(dc_, AsGdiPoints(points), CountOf(points));
  SendEscape(dc_, SET_POLY_MODE, earlier_mode);
}

bool GdiShapeOutput::DrawGdiPolyPolygon(const ShapeList& shapes) {
  PolylineList polygons;
  if (!ShapeListToPolylines(shapes, polygons)) return false;
  size_t points = 0;
  for (const Polyline& polygon : polygons) points += polygon.size();
  const bool large = IsLargeFigure(polygons.size(), points);
  const bool thinned = large || !FitsRecord(points);

  staging_.clear();
  std::vector<INT> counts;
  for (const Polyline& polygon : polygons) {
    flattened_.clear();
    const size_t count = ClipPolygonToSafeBox(flattened_, polygon, OutlineClosure::ClosedByDrawing);
    if (count == 2) ::Polyline(dc_, AsGdiPoints(flattened_), 2);
    if (count < 3) continue;
    if (thinned) ReducePolyline(flattened_, ReduceMode::Vertices, 1);
    // GDI refuses the whole figure for the sake of one polygon that has shrunk to a point.
    if (flattened_.size() < 2) continue;
    AppendPoints(staging_, flattened_);
    counts.push_back(CountOf(flattened_));
  }

  if (!FitsRecord(staging_) || !CanAffordPolygon(*record_, staging_)) return false;
  if (counts.size() == 1) Polygon(dc_, AsGdiPoints(staging_), counts.front());
  if (counts.size() < 2) return true;
  const bool as_path = large && BeginPath(dc_);
  PolyPolygon(dc_, AsGdiPoints(staging_), counts.data(), static_cast<int>(counts.size()));
  if (as_path && EndPath(dc_)) StrokeAndFillPath(dc_);
  return true;
}

}  // namespace vrt
