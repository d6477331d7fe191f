#include "import/metafile_shapes.h"

#include <algorithm>
#include <cstdlib>

#include "base/checked.h"
#include "geometry/bezier_builders.h"
#include "geometry/rounding.h"

namespace vrt {
namespace {

// The `count` points from word `at` on, which unlike all others are stored with x first.
std::optional<PictureElement> MakePath(HDC dc, ElementType type, const MetafileRecord& record, size_t at,
                                       int32_t count) {
  if (count < 2 || at + 2 * static_cast<size_t>(count) > record.size()) return std::nullopt;
  const auto point = [&](size_t i) { return IntPoint{record[at + 2 * i], record[at + 2 * i + 1]}; };
  if (count == 2) return MakeLineElement(dc, point(0), point(1));

  PictureElement element(type);
  std::vector<IntPoint>& points = element.As<PathData>()->points;
  points.reserve(count);
  for (int32_t i = 0; i < count; ++i) points.push_back(MapToDevice(dc, point(i)));
  return element;
}

}  // namespace

IntRect AreaAt(const MetafileRecord& record, size_t at) {
  const IntPoint corner = PointAt(record, at + 2);
  return {corner.x, corner.y, corner.x + record[at + 1], corner.y + record[at]};
}

IntPoint MapToDevice(HDC dc, IntPoint point) {
  POINT mapped{point.x, point.y};
  LPtoDP(dc, &mapped, 1);
  return {mapped.x, mapped.y};
}

IntRect MapToDevice(HDC dc, const IntRect& rect) {
  const IntPoint first = MapToDevice(dc, rect.TopLeft());
  const IntPoint last = MapToDevice(dc, rect.BottomRight());
  return IntRect{first.x, first.y, last.x, last.y}.Normalized();
}

MappingExtents ExtentsOf(HDC dc) {
  MappingExtents extents;
  GetWindowExtEx(dc, &extents.window);
  GetViewportExtEx(dc, &extents.viewport);
  return extents;
}

IntSize LPtoDPSize(HDC dc, IntSize size) {
  const auto [window, viewport] = ExtentsOf(dc);
  const auto scale = [](int32_t length, double to, double from) {
    return from == 0 ? 0 : TruncateToInt32(std::abs(length * to / from) + 0.5);
  };
  return {scale(size.width, viewport.cx, window.cx), scale(size.height, viewport.cy, window.cy)};
}

IntSize LeftOutEdges(HDC dc, DoublePoint pixel) {
  const auto [window, viewport] = ExtentsOf(dc);
  const auto edge = [&](LONG SIZE::*axis, double pixel_length) {
    const double unit = std::abs(static_cast<double>(viewport.*axis) / (window.*axis == 0 ? 1 : window.*axis));
    return std::max(RoundToInt32(std::min(unit, pixel_length)), 1);
  };
  return {edge(&SIZE::cx, pixel.x), edge(&SIZE::cy, pixel.y)};
}

PictureElement MakeLineElement(HDC dc, IntPoint from, IntPoint to) {
  PictureElement element(ElementType::Line);
  element.position = MapToDevice(dc, from);
  element.As<LineData>()->first = MapToDevice(dc, to) - element.position;
  return element;
}

PictureElement MakeRectElement(HDC dc, ElementType type, const IntRect& rect) {
  return MakeBoxElement(type, MapToDevice(dc, rect));
}

PictureElement MakeBoxElement(ElementType type, const IntRect& box) {
  PictureElement element(type);
  element.position = box.TopLeft();
  element.As<BoxData>()->rect = {0, 0, std::max(box.Width(), 1), std::max(box.Height(), 1)};
  return element;
}

void MoveBoxInside(PictureElement& element, int32_t inset) {
  IntRect& rect = element.As<BoxData>()->rect;
  element.position += IntPoint{inset, inset};
  rect.right = std::max(rect.right - 2 * inset, 1);
  rect.bottom = std::max(rect.bottom - 2 * inset, 1);
}

PictureElement MakeRoundedRectElement(HDC dc, const MetafileRecord& record, int32_t inset, IntSize left_out) {
  const IntSize corner = LPtoDPSize(dc, {record[1], record[0]});
  // Like Rectangle, RoundRect leaves out the right and bottom edges, where a thin pen draws the last pixels inside;
  // a pen kept inside the frame covers those pixels with the outer half of its width. GDI keeps the corners' size.
  if (inset > 0) left_out = {};
  IntRect mapped = MapToDevice(dc, RectAt(record, 2));
  mapped.right -= left_out.width;
  mapped.bottom -= left_out.height;
  PictureElement box = MakeBoxElement(ElementType::RoundedRectangle, mapped);
  MoveBoxInside(box, inset);
  if (corner.width == corner.height) {
    // The rectangle's geometry takes it for the width of the ellipse in each corner, as GDI does.
    box.As<BoxData>()->corner_radius = corner.width;
    return box;
  }
  // That geometry has round corners only.
  PictureElement element(ElementType::ClosedBezier);
  AppendRoundRectBeziers(element.As<PathData>()->points, box.As<BoxData>()->rect.Translated(box.position), corner.width,
                         corner.height);
  return element;
}

PictureElement MakeArcElement(HDC dc, ElementType type, const MetafileRecord& record) {
  PictureElement element(type);
  element.data = ArcData{.start = MapToDevice(dc, PointAt(record, 2)),
                         .end = MapToDevice(dc, PointAt(record, 0)),
                         .rect = MapToDevice(dc, RectAt(record, 4))};
  return element;
}

std::optional<PictureElement> MakePolyElement(HDC dc, ElementType type, const MetafileRecord& record) {
  return MakePath(dc, type, record, 1, record[0]);
}

std::optional<PictureElement> MakeRingElement(HDC dc, const MetafileRecord& record) {
  PictureElement element(ElementType::ClosedCompound);
  ElementList& polygons = element.As<CompoundData>()->children;
  size_t at = 1 + size_t{record.Word(0)};
  for (size_t i = 1; i <= record.Word(0) && at < record.size(); at += 2 * size_t{record.Word(i++)}) {
    if (auto polygon = MakePath(dc, ElementType::Polygon, record, at, record[i]))
      polygons.push_back(*std::move(polygon));
  }
  if (polygons.empty()) return std::nullopt;
  return element;
}

}  // namespace vrt
