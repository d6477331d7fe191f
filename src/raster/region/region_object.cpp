/*
 * Collects shapes, each with an optional transform, into sub-paths and turns every sub-path that
 * has shapes into one polyline or Bezier shape. Begin and end calls nest, and new shapes go to the
 * sub-path that is current at the time. Transforms stay beside their shapes until they are applied
 * in place or a conversion maps copies. Ended sub-paths stay in the list, since the conversions
 * walk all of them in order of creation.
 */
#include "raster/region/region_object.h"

#include <algorithm>
#include <span>
#include <utility>

#include "geometry/bezier_builders.h"
#include "geometry/point_merge.h"

namespace vrt {
namespace {

using ShapeCopies = std::span<const RegionShapeCopy>;

void AddShapeCopy(RegionSubPath& sub_path, const ShapeRecord& shape, const Transform* transform) {
  sub_path.shapes.push_back({shape, transform ? std::optional(*transform) : std::nullopt});
}

// Hands each shape to `append`, mapped by its transform if the conversion asks for that.
template <typename Append>
bool AppendEach(ShapeCopies copies, const RegionConversion& conversion, Append append) {
  return std::ranges::all_of(copies, [&](const RegionShapeCopy& copy) {
    if (!conversion.apply_transforms || !copy.transform) return append(copy.shape);
    // Mapping a copy leaves the stored shape as it was for later conversions.
    ShapeRecord mapped = copy.shape;
    TransformShape(mapped, *copy.transform);
    return append(mapped);
  });
}

std::optional<ShapeRecord> ToPolylineForm(ShapeCopies copies, bool closed, const RegionConversion& conversion) {
  PointBuffer points;
  const auto append = [&](const ShapeRecord& shape) { return AppendShapePolygon(shape, points, conversion.tolerance); };
  if (!AppendEach(copies, conversion, append)) return std::nullopt;

  if (closed && points.size() > 2 && points.back() != points.front()) {
    // A copy, because a reference to the first point could dangle once the buffer grows.
    const IntPoint first = points.front();
    AppendPointsMerged(points, {&first, 1});
  }
  // A closed outline with three different corners has four points, the first being repeated. The
  // sizes are read again below because this may shorten the list.
  if (points.size() < 4) RemoveDuplicatePoints(points);
  ShapeRecord result;
  // Fewer than two points leave a default record, which still counts as success and reaches the
  // output.
  if (points.size() > 1) SetPolygonShape(result, points, closed && points.size() > 2);
  return result;
}

// Where the Bezier form of a shape begins; nothing when it has none.
std::optional<IntPoint> FindBezierStart(const ShapeRecord& shape) {
  PointBuffer alone;
  if (!AppendShapeBeziers(shape, alone) || alone.empty()) return std::nullopt;
  return alone.front();
}

// Leads the chain in `points` to the start of `next` by a straight piece, unless that shape's builder does so itself.
void AppendJoiningPiece(PointBuffer& points, const ShapeRecord& next) {
  if (points.empty()) return;
  // Two control points on the old end make a cubic piece straight: from (10, 0) to an arc that
  // starts at (20, 0) it adds (10, 0), (10, 0), (20, 0). Pieces add three points each, which keeps
  // the chain in step.
  const IntPoint last = points.back();
  switch (next.kind) {
    case ShapeKind::Bezier:
      // Its own first point completes the piece.
      if (!next.points.empty()) points.insert(points.end(), {last, last});
      break;
    case ShapeKind::Arc: points.insert(points.end(), {last, last, next.start}); break;
    case ShapeKind::Rectangle: points.insert(points.end(), {last, last, next.rect.Normalized().TopLeft()}); break;
    case ShapeKind::Ellipse:
    case ShapeKind::RoundRect:
      if (const auto start = FindBezierStart(next)) points.insert(points.end(), {last, last, *start});
      break;
    case ShapeKind::Spline:
    case ShapeKind::Polygon:
    case ShapeKind::ParabolaSpline: break;
  }
}

std::optional<ShapeRecord> ToBezierForm(ShapeCopies copies, bool closed, const RegionConversion& conversion) {
  PointBuffer points;
  const auto append = [&points](const ShapeRecord& shape) {
    // Has to come first, as it starts from the end of the chain before the shape's own points are
    // added.
    AppendJoiningPiece(points, shape);
    return AppendShapeBeziers(shape, points);
  };
  if (!AppendEach(copies, conversion, append)) return std::nullopt;

  if (closed && !points.empty() && points.back() != points.front()) AppendLineToPoint(points, points.front());
  return InitShape(ShapeKind::Bezier, points, closed);
}

}  // namespace

// Goes straight to the given sub-path, so closed shapes are not set apart here whatever the
// region's flags.
void AddShapeListToSubPath(RegionSubPath& sub_path, const ShapeList& shapes, const Transform* transform) {
  for (const ShapeRecord& shape : shapes) AddShapeCopy(sub_path, shape, transform);
}

RegionObject::RegionObject(Flags<RegionFlag> flags, RegionMode mode) : flags_(flags), mode_(mode) {
  // Opens sub-path 0, so that shapes can be added without an explicit begin.
  BeginRegionPath(true);
}

void RegionObject::BeginRegionPath(bool force) {
  if (force) {
    // Saves where to return to, so it must run before the index and the count change. Without
    // `force` only the count grows and the current sub-path goes on.
    sub_paths_.push_back({current_, nesting_, {}});
    current_ = sub_paths_.size() - 1;
    nesting_ = 0;
  }
  ++nesting_;
  ++depth_;
}

uint32_t RegionObject::EndRegionPath() {
  if (depth_ == 0) return 0;
  // If a forced begin came at a count of 2, its end brings the inner count from 1 to 0 and
  // restores the parent with 2.
  if (--nesting_ == 0) {
    const RegionSubPath& ended = sub_paths_[current_];
    current_ = ended.parent;
    nesting_ = ended.parent_nesting;
  }
  // The depth still open; 0 comes back both for the last end and for one too many.
  return --depth_;
}

void RegionObject::AddShapesToRegion(const ShapeList& shapes, const Transform* transform) {
  for (const ShapeRecord& shape : shapes) {
    const bool alone = shape.closed && flags_.Has(RegionFlag::SeparateShapes);
    if (alone) BeginRegionPath(true);
    // Looked up after the begin, which can move the sub-paths in memory and change the current
    // one.
    AddShapeCopy(sub_paths_[current_], shape, transform);
    if (alone) EndRegionPath();
  }
}

void RegionObject::ApplyRegionTransforms() {
  for (RegionSubPath& sub_path : sub_paths_) {
    for (auto& [shape, transform] : sub_path.shapes) {
      if (transform) TransformShape(shape, *transform);
      // Cleared so that neither a second call nor a later conversion applies it again.
      transform.reset();
    }
  }
}

bool RegionObject::RegionToPointShapes(ShapeList& out, const RegionConversion& conversion) const {
  for (size_t index = 0; index < sub_paths_.size(); ++index) {
    // On failure the shapes of earlier sub-paths remain in `out`.
    if (!AppendSubPathShape(index, conversion, out)) return false;
  }
  return true;
}

bool RegionObject::RegionToPointShapesIfBezier(ShapeList& out, const RegionConversion& conversion) const {
  const auto is_bezier = [](const RegionShapeCopy& copy) { return copy.shape.kind == ShapeKind::Bezier; };
  for (size_t index = 0; index < sub_paths_.size(); ++index) {
    // A fresh copy each time, so that one sub-path's change to polylines does not carry over to
    // the next.
    RegionConversion chosen = conversion;
    if (!std::ranges::all_of(sub_paths_[index].shapes, is_bezier)) chosen.form = RegionForm::Polylines;
    if (!AppendSubPathShape(index, chosen, out)) return false;
  }
  return true;
}

bool RegionObject::AppendSubPathShape(size_t index, const RegionConversion& conversion, ShapeList& out) const {
  const ShapeCopies copies = sub_paths_[index].shapes;
  if (copies.empty()) return true;
  // Sub-path 0 is closed only if the flag says so, every later one regardless.
  const bool closed = index > 0 || flags_.Has(RegionFlag::Closed);
  std::optional<ShapeRecord> shape = conversion.form == RegionForm::Beziers
                                         ? ToBezierForm(copies, closed, conversion)
                                         : ToPolylineForm(copies, closed, conversion);
  if (shape) out.push_back(std::move(*shape));
  return shape.has_value();
}

}  // namespace vrt
