/*
 * Builds the outline of a single picture element. The element type picks a builder, which takes
 * the matching data from the element, scales it by `factor` and wraps it in a geometry. The data
 * is used without a null test, so an element's type and the kind of data it holds have to agree.
 * The element's position plays no part here; the caller applies it through the symbol's transform.
 */
#include "import/legacy_geometry.h"

#include <utility>

#include "import/legacy_transform.h"
#include "import/picture_element.h"
#include "symbols/outlines/arc_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/path_geometry.h"
#include "symbols/outlines/rect_geometry.h"

namespace vrt {
namespace {

// Works on a copy, so the element keeps its file units and can be converted again.
PointBuffer ScalePoints(PointSpan points, double factor) {
  PointBuffer scaled(points.begin(), points.end());
  for (IntPoint& point : scaled) point = ScaleLegacyPoint(point, factor);
  return scaled;
}

RefPtr<CGeometry> BuildArc(const PictureElement& element, ArcMode mode, double factor) {
  const ArcData& arc = *element.As<ArcData>();
  return MakeRef<CArcGeometry>(ScaleLegacyRect(arc.rect, factor), ScaleLegacyPoint(arc.start, factor),
                               ScaleLegacyPoint(arc.end, factor), mode);
}

RefPtr<CGeometry> BuildBox(const PictureElement& element, double factor) {
  const BoxData& box = *element.As<BoxData>();
  const IntRect rect = ScaleLegacyRect(box.rect, factor);
  // An ellipse is an arc geometry made from the rectangle alone, without start, end or mode.
  if (element.type == ElementType::Ellipse) return MakeRef<CArcGeometry>(rect);
  const bool rounded = element.type == ElementType::RoundedRectangle;
  return MakeRef<CRectGeometry>(rect, rounded ? ScaleLegacyLength(box.corner_radius, factor) : 0);
}

RefPtr<CGeometry> BuildLine(const LineData& line, double factor) {
  // The second point is passed ahead of the first, so the order is the reverse of that in the
  // element.
  return MakeRef<CLineGeometry>(ScaleLegacyPoint(line.second, factor), ScaleLegacyPoint(line.first, factor));
}

RefPtr<CGeometry> BuildLegacyPath(const PictureElement& element, PathFlag pattern, double factor) {
  PointBuffer points = ScalePoints(element.As<PathData>()->points, factor);
  // An empty buffer has to leave here, because the code below reads its last point and `size() -
  // 1` would wrap. A control path is then padded with its last point until the count is one more
  // than a multiple of the cubic order: with order 3, six points become seven.
  if (points.empty()) return nullptr;
  while (pattern == kPathControl && (points.size() - 1) % kCubicOrder != 0) points.push_back(points.back());

  // The type alone says whether the path is closed, wherever it ends.
  RefPtr<CPathGeometry> path = MakeRef<CPathGeometry>(pattern, std::move(points));
  // Only the closing bit of the last flag changes; its other bits stay as the constructor set
  // them.
  PathFlag& last = path->flags().back();
  last = ElementIsFilledShape(element.type) ? last | kPathClosed : last & ~kPathClosed;
  return path;
}

RefPtr<CGeometry> BuildThreePointPath(const PictureElement& element, double factor) {
  return MakeRef<CPathGeometry>(kPathParabola, ScalePoints(element.As<ThreePointData>()->points, factor),
                                ElementIsFilledShape(element.type));
}

}  // namespace

RefPtr<CGeometry> ConvertLegacyGeometry(const PictureElement& element, double factor) {
  using enum ElementType;
  switch (element.type) {
    case Arc: return BuildArc(element, ArcMode::Arc, factor);
    case ReversedArc: return BuildArc(element, ArcMode::ClockwiseArc, factor);
    case Chord: return BuildArc(element, ArcMode::Chord, factor);
    case Pie: return BuildArc(element, ArcMode::Pie, factor);
    case Ellipse:
    case Rectangle:
    case RoundedRectangle: return BuildBox(element, factor);
    case Line: return BuildLine(*element.As<LineData>(), factor);
    // Closed and open variants share a case, since the builders ask ElementIsFilledShape which of
    // the two they have.
    case Polygon:
    case Polyline: return BuildLegacyPath(element, kPathPlain, factor);
    case ClosedSpline:
    case Spline: return BuildLegacyPath(element, kPathParabola, factor);
    case ClosedBezier:
    case Bezier: return BuildLegacyPath(element, kPathControl, factor);
    case ClosedParabola:
    case Parabola: return BuildThreePointPath(element, factor);
    default: return nullptr;
  }
}

}  // namespace vrt
