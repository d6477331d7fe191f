// One function for each kind of shape that a render state can draw. They take symbol coordinates, draw with the
// current attributes, and answer like CRenderState::RenderShapeList.
#pragma once

#include <cstdint>

#include "geometry/three_point_arc.h"
#include "render/state/render_state.h"

namespace vrt {

// A drawing unit is a micrometre.
inline constexpr int32_t kDrawingUnitsPerInch = 25400;

// How an arc is drawn; without any, it is an open curve that runs counter-clockwise.
struct ArcStyle {
  bool closed = false;
  bool clockwise = false;
  bool pie = false;
};

// `start` and `end` lie on rays from the centre of the ellipse in `rect`.
bool DrawArcShape(CRenderState& state, const IntRect& rect, IntPoint start, IntPoint end, ArcStyle style = {});
bool DrawArcThroughPointsShape(CRenderState& state, const ThreePointArc& arc);

bool DrawLineSegment(CRenderState& state, IntPoint from, IntPoint to);
bool DrawPolygonShape(CRenderState& state, PointSpan points, bool closed);
bool DrawBezierShape(CRenderState& state, PointSpan points, bool closed, uint32_t order = kCubicOrder);
bool DrawSplineShape(CRenderState& state, PointSpan points, bool closed, SplineEndMode spline_mode);
// The spline of blended parabolas, which runs through its points.
bool DrawClosedSplineShape(CRenderState& state, PointSpan points, bool closed, SplineEndMode spline_mode);

// See geometry/radial_polygons.h for the arguments.
bool DrawRotatedCopiesShape(CRenderState& state, IntPoint centre, PointSpan points, int32_t copies, bool smooth);
bool DrawRegularPolygonShape(CRenderState& state, IntPoint centre, IntPoint point, int32_t sides, bool point_on_side);
bool DrawStarShape(CRenderState& state, IntPoint centre, IntPoint point, int32_t tips, int32_t inner_radius);

bool DrawRectShape(CRenderState& state, const IntRect& rect);
bool DrawRoundRectShape(CRenderState& state, const IntRect& rect, IntSize corner);
// The square about `centre` that has `point` on its outline.
bool DrawSquareShape(CRenderState& state, IntPoint centre, IntPoint point);

bool DrawEllipseShape(CRenderState& state, const IntRect& rect);
bool DrawCircleAroundPoint(CRenderState& state, IntPoint centre, int32_t radius);
// The circle on the diameter from `a` to `b`.
bool DrawCircleShape(CRenderState& state, IntPoint a, IntPoint b);
bool DrawCircleThroughPoints(CRenderState& state, IntPoint start, IntPoint end, IntPoint through);

// Without an outline; null keeps the current fill.
bool DrawRectWithFill(CRenderState& state, const IntRect& rect, const CFill* fill);

// Feedback drawing: a second call takes it away again.
void DrawInvertedPolygon(CRenderState& state, PointSpan points, bool closed);
void DrawInvertedRect(CRenderState& state, const IntRect& rect);

// Plays the metafile, neither turned nor mirrored, inside the mapped bounds of `rect`. With `units_per_inch` its window
// is `rect` converted from drawing units to those; with 0 it is the device rectangle. Where the device leaves out
// something that could be seen, `drew_all` becomes false, and the answer stays true so that the drawing goes on.
bool PlayMetafileInRect(CRenderState& state, HMETAFILE metafile, const IntRect& rect, uint32_t units_per_inch);

}  // namespace vrt
