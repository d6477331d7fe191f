#include "render/gdi/playback/turned_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/rounding.h"

namespace vrt {
namespace {

bool IsArcRecord(uint16_t function) { return function == META_ARC || function == META_CHORD || function == META_PIE; }

// The point that a record stores as y, then x, from parameter `y_at` on.
POINT PointAt(const RecordWords& record, size_t y_at) {
  const auto coordinate = [&](size_t i) { return LONG{static_cast<int16_t>(record.parameter(i))}; };
  return {coordinate(y_at + 1), coordinate(y_at)};
}

// Two opposite corners of an arc record's box, on the device as GDI maps them.
struct DeviceBox {
  DoublePoint first;
  DoublePoint second;

  double width() const { return std::abs(second.x - first.x); }
  double height() const { return std::abs(second.y - first.y); }
};

// None for a record too short to hold its box.
std::optional<DeviceBox> DeviceBoxOf(const PixelMapping& mapping, const RecordWords& record) {
  const size_t at = BoxAt(record.function());
  if (record.count() < at + 4) return std::nullopt;
  return DeviceBox{mapping.OnDevice(PointAt(record, at + 2)), mapping.OnDevice(PointAt(record, at))};
}

}  // namespace

std::optional<double> FramedPenWidth(HDC dc, const RecordWords& record, const WidePen& pen) {
  if (!pen.inside_frame || !IsArcRecord(record.function())) return std::nullopt;
  const std::optional<DeviceBox> box = DeviceBoxOf(PixelMapping(dc), record);
  if (!box) return std::nullopt;
  const double narrow = std::min(box->width(), box->height());
  // GDI draws nothing in a box of no width or height.
  if (narrow <= 0 || pen.width <= narrow) return std::nullopt;
  return narrow;
}

void PlayWithPenWidth(HDC dc, const RecordWords& record, double width) {
  if (!IsArcRecord(record.function())) return;
  const PixelMapping mapping(dc);
  const std::optional<DeviceBox> box = DeviceBoxOf(mapping, record);
  if (!box) return;
  const auto on_device = [&](size_t y_at) {
    const DoublePoint at = mapping.OnDevice(PointAt(record, y_at));
    return POINT{RoundToInt32(at.x), RoundToInt32(at.y)};
  };
  const POINT start = on_device(2), end = on_device(0);
  const PenInPixels pen(dc, width);
  const ScopedPixelUnits pixels(dc);
  // The pen keeps within the box, but for a pixel: a box that lies beyond the view, where its corners may lie beyond
  // what 32 bits hold, is left out.
  const auto [left, right] = std::minmax({box->first.x, box->second.x});
  const auto [top, bottom] = std::minmax({box->first.y, box->second.y});
  RECT clip{};
  const int clipped = GetClipBox(dc, &clip);
  const DoubleRect seen{1.0 * clip.left, 1.0 * clip.top, 1.0 * clip.right, 1.0 * clip.bottom};
  if (clipped == NULLREGION || (clipped != ERROR && !seen.Overlaps({left - 1, top - 1, right + 1, bottom + 1}))) return;
  SelectObject(dc, pen.get());
  const auto draw = record.function() == META_ARC ? Arc : record.function() == META_CHORD ? Chord : Pie;
  draw(dc, RoundToInt32(box->first.x), RoundToInt32(box->first.y), RoundToInt32(box->second.x),
       RoundToInt32(box->second.y), start.x, start.y, end.x, end.y);
}

}  // namespace vrt
