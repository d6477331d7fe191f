/*
 * Puts a content's text on the first outline of a geometry and keeps where its glyphs were drawn.
 * BuildTextPathLayout stores the settings, has the outline mapped, flattened, oriented and turned
 * to its start vertex, and then builds the layout and fits the frame. Orientation has to come
 * before the layout, which takes the side that it settles. All steps share `content.path`. An
 * old-form path also sets the content's origin mode to pending, and the first
 * StorePathGlyphPlacement with glyphs then derives the start point and ends that mode.
 */
#include "text/block/text_path.h"

#include <algorithm>

#include "base/checked.h"
#include "base/handler_registry.h"
#include "geometry/point_math.h"
#include "render/shapes/shape_warp.h"
#include "render/state/render_state.h"
#include "text/block/char_style.h"
#include "text/block/frame_binding.h"
#include "text/block/text_content.h"

namespace vrt {
namespace {

// Codes from here on mean the far side: 130 decodes to an offset of 30, while 30 decodes to -30.
constexpr int32_t kFarSideCode = 100;
// The bits of a stored direction that the preparation of the path reads.
constexpr int32_t kPathDirectionBits = 0x3;

bool RunsBackward(const TextPath& path) { return path.direction != PathDirection::Forward; }

// `toggle` also turns the direction round.
void DecodeLegacyPathOffset(TextPath& path, bool toggle, bool closed) {
  // Read before the last line of the function can turn the direction round; every choice below
  // depends on the old one.
  const bool backward = RunsBackward(path);
  bool below = false;
  if (path.offset_code >= kFarSideCode) {
    path.offset = path.offset_code - kFarSideCode;
    below = toggle == backward;
  } else {
    path.offset = -path.offset_code;
    // For a forward path with code 0 and no toggle, a closed outline gives Below and an open one
    // Above.
    below = closed ? toggle || backward == (path.offset != 0) : toggle != backward;
  }
  path.side = below ? PathSide::Below : PathSide::Above;
  if (toggle) path.direction = backward ? PathDirection::Forward : PathDirection::Backward;
}

// Derives the side in use and the offset code from the settings. Answers whether the points are to be reversed.
bool OrientPath(TextPath& path, PathOrientation orientation, bool closed) {
  const bool reversed = orientation == PathOrientation::Reversed;
  // Must come before `backward` and `above` are read, since decoding can change both the direction
  // and the side.
  if (path.orientation == PathOrientation::OldForm) DecodeLegacyPathOffset(path, reversed, closed);
  path.orientation = orientation;

  const bool backward = RunsBackward(path), above = path.side == PathSide::Above;
  // Baseline, Offset and unknown values keep the side in use that they came with, and the plain
  // offset serves as the code.
  if (!above && path.side != PathSide::Below) {
    path.offset_code = path.offset;
  } else if (path.offset != 0) {
    path.side_in_use = PathSide::Offset;
    // An offset of 30 becomes -30 for Above on a forward path and for Below on a backward one; the
    // other two pairings give 130.
    path.offset_code = above != backward ? -path.offset : path.offset + kFarSideCode;
  } else if (!backward) {
    // Without an offset a forward path swaps the sides, so Above ends up as Below. A backward path
    // keeps the side from the settings.
    path.side_in_use = above ? PathSide::Below : PathSide::Above;
  }
  // Two reversals cancel out. An old-form forward path on a reversed outline has just become
  // Backward, so its points stay in order.
  return reversed != backward;
}

// The last point repeats the first.
bool IsPolygonAreaNonNegative(PointSpan points) {
  const size_t count = points.size() - 1;
  double twice_area = 0;
  for (size_t i = 0; i < count; ++i) {
    // The index wraps at `count`, which leaves out the repeated point, so the last edge leads back
    // to the first vertex.
    const DoublePoint a = ToDoublePoint(points[i]), b = ToDoublePoint(points[(i + 1) % count]);
    twice_area += a.x * b.y - b.x * a.y;
  }
  // An outline without area counts as non-negative too. With y growing downwards, a positive sum
  // means clockwise on the screen.
  return twice_area >= 0;
}

// Roughly how far the point is from the device's origin; unlike a true distance it falls with negative coordinates.
int64_t DeviceReach(IntPoint point) {
  // Without a shared render state the drawing coordinates are compared as they are.
  if (const CRenderState* state = GetSharedRenderState())
    point = TransformPoint(state->GetDrawingToDeviceMatrix(), point);
  const int64_t smaller = std::min(point.x, point.y);
  // Adds 7/16 of the smaller coordinate to the larger one: (300, 400) gives 400 + 150 - 18 = 532,
  // where the true distance is 500.
  return std::max(point.x, point.y) + (smaller >> 1) - (smaller >> 4);
}

PathOrientation ChoosePathOrientation(const ShapeRecord& shape, GeometryType type) {
  const bool drawn_by_hand = type == GeometryType::Path || type == GeometryType::Compound;
  // A closed outline is reversed only if it is a path or compound with non-negative area. An open
  // one is reversed when its first point is nearer to the origin than its last.
  const bool reversed = shape.closed ? drawn_by_hand && IsPolygonAreaNonNegative(shape.points)
                                     : DeviceReach(shape.points.front()) < DeviceReach(shape.points.back());
  return reversed ? PathOrientation::Reversed : PathOrientation::Forward;
}

// No effect on an open shape, or for a vertex that it does not have.
void RotateClosedPolyline(ShapeRecord& shape, int64_t first) {
  PointBuffer& points = shape.points;
  if (!shape.closed || first <= 0 || first >= std::ssize(points)) return;
  // The first point stays out of the rotation because it duplicates the last, and is then copied
  // from the new last one. For A B C D A and vertex 2, the tail B C D A becomes D A B C, and the
  // result is C D A B C.
  std::rotate(points.begin() + 1, points.begin() + static_cast<ptrdiff_t>(first) + 1, points.end());
  points.front() = points.back();
}

void StartShapeAtVertex(ShapeRecord& shape, PathDirection direction, int64_t vertex, bool reverse) {
  const int64_t count = std::ssize(shape.points), mirrored = count - vertex;
  // The mask leaves 0 to 3, so each stored value meets one of the four cases; 6, for example, acts
  // as FromOppositeVertex.
  switch (PathDirection{ToNumber(direction) & kPathDirectionBits}) {
    case PathDirection::Forward:
      if (!reverse) return RotateClosedPolyline(shape, vertex);
      ReversePoints(shape.points);
      return RotateClosedPolyline(shape, mirrored == 1 ? count - 1 : mirrored - 2);
    case PathDirection::Backward:
      // The vertex after the last distinct one would be the closing point, which is the same as
      // vertex 0, so it wraps to 0.
      if (!reverse) return RotateClosedPolyline(shape, mirrored == 2 ? 0 : vertex + 1);
      ReversePoints(shape.points);
      // Reversing moves vertex v to count - 1 - v: with five points, vertex 1 is found at index 3.
      return RotateClosedPolyline(shape, vertex == 0 ? 1 : mirrored - 1);
    case PathDirection::FromOppositeVertex: {
      const int64_t half = (count + 1) / 2;
      RotateClosedPolyline(shape, half <= vertex ? vertex - half : vertex + half);
      // Reversed only after the rotation; a closed outline begins and ends at the same point, so
      // the chosen start survives.
      if (reverse) ReversePoints(shape.points);
      return;
    }
    // Leaves the points alone even where a reversal was asked for.
    case PathDirection::AsDrawn: return;
  }
}

std::optional<ShapeRecord> PreparePathShape(TextContent& content, const CGeometry& geometry,
                                            const PathSettings& settings) {
  ShapeList shapes = ShapesOfFrameGeometry(geometry);
  if (shapes.empty()) return std::nullopt;
  ShapeRecord shape = std::move(shapes.front());
  MapShapeThroughEntry(shape, content.frame_transform, true);
  // The orientation and the start point below read the first and the last point, so a shape with
  // fewer than two is refused.
  if (!FlattenShape(shape, true) || shape.points.size() < 2) return std::nullopt;

  TextPath& path = content.path;
  // Has to be noted before OrientPath, which overwrites the orientation.
  if (path.orientation == PathOrientation::OldForm) content.origin_mode = TextOriginMode::PathStartPending;
  // For a fixed path OrientPath does not run, so the side in use and the offset code stay as
  // BuildTextPathLayout set them.
  const bool reverse = path.orientation != PathOrientation::Fixed &&
                       OrientPath(path, ChoosePathOrientation(shape, geometry.type()), geometry.IsGeometryClosed());
  StartShapeAtVertex(shape, settings.direction, settings.start_vertex, reverse);
  if (settings.placement != 0) path.start = shape.points.front();
  return shape;
}

// The frame only has to hold the one line whose advances the path takes.
void FitFrameToPathText(TextContent& content, TextHost& host, bool keep_height) {
  IntRect rect = GetFrameRect(*content.frame_binding);
  if (!keep_height) {
    int64_t tallest = 0;
    for (const RefPtr<CCharStyle>& style : content.char_styles)
      tallest = std::max<int64_t>(tallest, style->font.height);
    const int64_t own_height = content.FontOrStock().height;
    // Without character styles the content's own font counts, but only if the frame is lower than
    // that font; a taller frame keeps its height.
    if (tallest == 0 && int64_t{rect.bottom} - rect.top < own_height) tallest = own_height;
    if (tallest != 0) rect.bottom = SaturateToInt32(rect.top + 2 * tallest);
  }
  SetFrameShape(*content.frame_binding, host, InitRectShape(ShapeKind::Rectangle, rect), {});
}

}  // namespace

// With the matrices gone, the next StorePathGlyphPlacement counts as a first drawing again.
void TextPath::DropLayout() {
  layout.reset();
  glyph_matrices.clear();
  glyph_advances.clear();
}

bool BuildTextPathLayout(TextContent& content, TextHost& host, RefPtr<CGeometry> geometry, PathSettings settings,
                         bool keep_height) {
  TextPath& path = content.path;
  // Assigns the settings part only; the orientation, the start point and the glyph placement of
  // the path remain.
  static_cast<PathSettings&>(path) = settings;
  path.side_in_use = settings.side;
  path.offset_code = settings.offset;
  // Dropped before the checks, so that each failure below leaves the text on no path.
  path.layout.reset();
  if (!geometry || !content.frame_binding) return false;

  std::optional<ShapeRecord> shape = PreparePathShape(content, *geometry, settings);
  if (!shape) return false;
  // PreparePathShape must have run by now, because it may change `side_in_use`.
  path.layout = std::make_unique<TextPathLayout>(std::move(*shape), settings.placement, ToNumber(path.side_in_use));
  FitFrameToPathText(content, host, keep_height);
  content.frame_geometry = std::move(geometry);
  return true;
}

void RestorePathStart(TextPath& path, IntPoint start) {
  if (!path.layout || start == kUnsetPathStart) return;
  path.start = start;
  path.layout->SetPathStartPoint(start);
}

void StorePathGlyphPlacement(TextContent& content, std::vector<Transform> matrices, std::vector<int32_t> advances,
                             std::span<const IntPoint> offsets) {
  TextPath& path = content.path;
  const bool first_drawing = path.glyph_matrices.empty() && !matrices.empty();
  if (first_drawing && path.layout && content.origin_mode == TextOriginMode::PathStartPending) {
    size_t glyph = 0;
    // The glyph that anchors the text depends on the placement: the last one for Backward, the
    // middle one for Centred (index 2 of 5), otherwise the first.
    if (PlacementModeOf(path.placement) == PathPlacementMode::Backward) glyph = matrices.size() - 1;
    if (PlacementModeOf(path.placement) == PathPlacementMode::Centred) glyph = matrices.size() / 2;
    const IntPoint cell_corner = TransformPoint(matrices[glyph], offsets[glyph]);
    // For a matrix that only moves, this is the movement itself: an offset of (10, 20) that lands
    // on (310, 420) gives the start (300, 400).
    path.start = SubtractSaturated(cell_corner, offsets[glyph]);
    path.layout->SetPathStartPoint(path.start);
    // Ends the pending state, so later drawings do not move the start point again.
    content.origin_mode = TextOriginMode::FromMetrics;
  }
  path.glyph_matrices = std::move(matrices);
  path.glyph_advances = std::move(advances);
}

}  // namespace vrt
