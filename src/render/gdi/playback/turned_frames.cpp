#include "render/gdi/playback/turned_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vrt {
namespace {

bool IsArcRecord(uint16_t function) { return function == META_ARC || function == META_CHORD || function == META_PIE; }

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
  return DeviceBox{mapping.OnDevice(record.point(at + 2)), mapping.OnDevice(record.point(at))};
}

}  // namespace

std::optional<double> FramedPenWidth(HDC dc, const RecordWords& record, const WidePen& pen) {
  if (!pen.inside_frame || !IsArcRecord(record.function())) return std::nullopt;
  const std::optional<DeviceBox> box = DeviceBoxOf(PixelMapping(dc), record);
  if (!box) return std::nullopt;
  const double narrow = std::min(box->width(), box->height());
  // GDI draws nothing in a box of no width or height, and moves no frame in for a pen of a pixel or less. A pen two
  // pixels narrower than the box leaves a frame three pixels across, on which GDI strokes the band itself.
  if (narrow <= 0 || pen.width <= 1 || pen.width < narrow - 1) return std::nullopt;
  return std::min(pen.width, narrow);
}

BandEnds TurnedFrameBandEnds(DoublePoint centre, DoublePoint start, DoublePoint end, bool clockwise, bool upright) {
  constexpr double kPi = std::numbers::pi, kTurn = 2 * kPi;
  // Counterclockwise as the device shows it, from the x axis.
  const auto direction = [&](DoublePoint point) { return std::atan2(centre.y - point.y, point.x - centre.x); };
  const auto turn = [](double from, double to) {
    const double between = std::fmod(to - from, kTurn);
    return between < 0 ? between + kTurn : between;
  };
  const double first = direction(clockwise ? end : start);
  const double sweep = turn(first, direction(clockwise ? start : end));
  const auto sweeps = [&](double towards) { return sweep == 0 || turn(first, towards) <= sweep; };
  return upright ? BandEnds{sweeps(kPi / 2), sweeps(3 * kPi / 2)} : BandEnds{sweeps(kPi), sweeps(0)};
}

}  // namespace vrt
