/*
 * Keeps an ellipse or a part of one as a rectangle, two points and a mode, and derives every other
 * form on demand. Drawing and AppendShapes share the record that ToShape builds, while ToPath
 * makes its own Bézier points. The two points must move with the rectangle, so Offset and
 * Transform treat all three alike.
 */
#include "symbols/outlines/arc_geometry.h"

#include <array>

#include "geometry/bezier_builders.h"
#include "geometry/ellipse_arc.h"
#include "geometry/geometry_io.h"
#include "render/state/render_scopes.h"
#include "symbols/outlines/geometry_readers.h"
#include "symbols/outlines/path_geometry.h"

namespace vrt {
namespace {

constexpr RecordTag kTagArcData = 112;
// The mode takes 2 bytes, the two points 8 each and the rectangle 16: 2 + 8 + 8 + 16 = 34.
constexpr uint32_t kArcDataSize = 34;

IntPoint MiddleOfTop(const IntRect& rect) {
  // The width is taken in 64 bits, since it may not fit in 32: from -2000000000 to 2000000000 it
  // is 4000000000, half of which leads back to 0.
  return {static_cast<int32_t>(rect.left + (int64_t{rect.right} - rect.left) / 2), rect.top};
}

RefPtr<CPathGeometry> EllipseToPath(const IntRect& rect) {
  PointBuffer points;
  AppendEllipseBeziers(points, rect);
  const auto path = MakeRef<CPathGeometry>(kPathControl, std::move(points), /*close=*/true);
  const std::span<PathFlag> flags = path->flags();
  // The path starts with every point marked as a control point. Each kCubicOrder-th one is an
  // anchor and becomes a smooth point here, keeping its closing flag if it has one; the points
  // between stay controls.
  for (size_t anchor = 0; anchor < flags.size(); anchor += kCubicOrder) {
    flags[anchor] = (flags[anchor] & kPathClosed) | kPathSmooth;
  }
  return path;
}

}  // namespace

CArcGeometry::CArcGeometry(const IntRect& rect)
    : CArcGeometry(rect, MiddleOfTop(rect), MiddleOfTop(rect), ArcMode::Ellipse) {}

RefPtr<CGeometry> CArcGeometry::CloneGeometry() const { return MakeRef<CArcGeometry>(*this); }

bool CArcGeometry::IsGeometryClosed() const {
  return mode_ == ArcMode::Ellipse || mode_ == ArcMode::Chord || mode_ == ArcMode::Pie;
}

// The centre of a pie is a third vertex, but it is no handle, because it follows from the
// rectangle.
uint32_t CArcGeometry::CountVertices() const { return mode_ == ArcMode::Pie ? 3 : CountHandles(); }

uint32_t CArcGeometry::CountHandles() const { return mode_ == ArcMode::Ellipse ? 1 : 2; }

size_t CArcGeometry::GetHandles(std::span<IntPoint> out) const {
  const std::array ends{start_, end_};
  // For a whole ellipse only the start is handed out, as CountHandles promises.
  return CopyHandles(PointSpan(ends).first(CountHandles()), out);
}

RefPtr<CPathGeometry> CArcGeometry::ToPath() const {
  if (mode_ == ArcMode::Ellipse) return EllipseToPath(rect_);
  // Catches modes unknown to ArcMode, such as 7. Draw still shows those as an open arc, because
  // ToShape does not refuse them.
  if (mode_ > ArcMode::Pie) return nullptr;
  const EllipseArc arc{.rect = rect_,
                       .start = start_,
                       .end = end_,
                       .pie = mode_ == ArcMode::Pie,
                       .closed = IsGeometryClosed(),
                       .clockwise = mode_ == ArcMode::ClockwiseArc};
  PointBuffer points;
  // A failure here also gives null, so callers must expect it for the known modes too.
  if (!AppendEllipseArcBeziers(points, arc)) return nullptr;
  return MakeRef<CPathGeometry>(kPathControl, std::move(points), arc.closed);
}

ShapeRecord CArcGeometry::ToShape() const {
  if (mode_ == ArcMode::Ellipse) return InitRectShape(ShapeKind::Ellipse, rect_);
  // A chord sets only the closed flag, a pie sets closed and pie, and a plain arc sets none of the
  // three.
  return InitArcShapeRecord(rect_, start_, end_, IsGeometryClosed(), mode_ == ArcMode::ClockwiseArc,
                            mode_ == ArcMode::Pie);
}

bool CArcGeometry::AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t) const {
  AppendConverted(shapes, ToShape(), form);
  return true;
}

void CArcGeometry::Offset(IntPoint delta) {
  rect_ = rect_.Translated(delta);
  start_ += delta;
  end_ += delta;
}

void CArcGeometry::Transform(const vrt::Transform& matrix) {
  rect_ = TransformRect(matrix, rect_);
  start_ = TransformPoint(matrix, start_);
  end_ = TransformPoint(matrix, end_);
}

bool CArcGeometry::Draw(CRenderState& state, DrawFlags) const {
  const ScopedOutputFlags line_ends(state, RenderOutputFlags().With(RenderOutput::LineEnds, !IsGeometryClosed()));
  return state.RenderShape(ToShape());
}

bool CArcGeometry::ReadTagged(CRecordStream& stream) {
  // The mode has two bytes here and one in the positional form; the order of the fields is the
  // same.
  return ReadTaggedGeometryLeaf(stream, *this, kTagArcData, kArcDataSize, As<int16_t>(mode_), start_, end_, rect_);
}

bool CArcGeometry::ReadPositional(CRecordStream& stream, uint32_t) {
  return stream.Read(As<uint8_t>(mode_), start_, end_, rect_);
}

}  // namespace vrt
