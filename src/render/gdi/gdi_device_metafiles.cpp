// How the GDI device plays a metafile: record by record, so that what GDI would spend on a record is known first.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "render/dc/dc_state.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_device.h"

namespace vrt {
namespace {

// GDI works out every point of an outline and of its pen, seen or not. No real picture comes near this on any device.
constexpr double kMaxRecordSpan = 1 << 20;

// Gives the DC the attributes of a new one, which a metafile takes for granted.
void SetDefaultAttributes(HDC dc) {
  constexpr DCAttributes kDefaults;
  SetBkMode(dc, kDefaults.background_mode);
  SetPolyFillMode(dc, kDefaults.polygon_fill_mode);
  SetROP2(dc, kDefaults.raster_operation);
  SetTextCharacterExtra(dc, 0);
  SetBkColor(dc, kDefaults.background_colour);
  SetTextColor(dc, kDefaults.text_colour);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  SetStretchBltMode(dc, COLORONCOLOR);
}

// The width in pixels of the pen that the DC has selected, if it is wider than one.
double WidePenWidth(HDC dc) {
  LOGPEN pen{};
  if (!GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen) || pen.lopnStyle == PS_NULL) return 0;
  POINT ends[2] = {{0, 0}, {pen.lopnWidth.x, 0}};
  LPtoDP(dc, ends, 2);
  const double width = std::hypot(1.0 * ends[1].x - ends[0].x, 1.0 * ends[1].y - ends[0].y);
  return width > 1 ? width : 0;
}

// What a record strokes, in device pixels. A curve has no corners of its own.
struct RecordOutline {
  size_t corners = 0;
  IntRect extent = kEmptyIntRect;
};

IntRect DeviceBounds(HDC dc, std::vector<POINT>& points) {
  LPtoDP(dc, points.data(), static_cast<int>(points.size()));
  const auto [left, right] = std::ranges::minmax(points, {}, &POINT::x);
  const auto [top, bottom] = std::ranges::minmax(points, {}, &POINT::y);
  return {left.x, top.y, right.x, bottom.y};
}

// None for a record that draws no outline. Records are aligned to words only.
std::optional<RecordOutline> OutlineOf(HDC dc, const void* record) {
  constexpr size_t kHeadWords = 3;
  const auto* bytes = static_cast<const uint8_t*>(record);
  const auto word = [&](size_t i) {
    uint16_t value;
    std::memcpy(&value, bytes + 2 * i, sizeof value);
    return value;
  };
  const size_t size = word(0) | size_t{word(1)} << 16;
  const size_t count = size > kHeadWords ? size - kHeadWords : 0;
  const auto parameter = [&](size_t i) { return i < count ? word(kHeadWords + i) : uint16_t{0}; };
  const auto coordinate = [&](size_t i) { return LONG{static_cast<int16_t>(parameter(i))}; };
  // Points stored as x and y from parameter `first` on.
  const auto points_from = [&](size_t first, size_t number) {
    std::vector<POINT> points(std::min(number, (count - std::min(first, count)) / 2));
    for (size_t i = 0; i < points.size(); ++i) points[i] = {coordinate(first + 2 * i), coordinate(first + 2 * i + 1)};
    return points;
  };
  std::vector<POINT> points;
  size_t corners = 0;
  bool curved = false;
  switch (word(2)) {
    case META_LINETO:
      points.resize(1);
      GetCurrentPositionEx(dc, points.data());
      points.push_back({coordinate(1), coordinate(0)});
      break;
    case META_POLYLINE:
    case META_POLYGON: points = points_from(1, parameter(0)); break;
    case META_POLYPOLYGON: {
      const size_t polygons = std::min<size_t>(parameter(0), count);
      for (size_t i = 1; i <= polygons; ++i) corners += parameter(i);
      points = points_from(1 + polygons, corners);
      break;
    }
    case META_RECTANGLE:
    case META_ARC:
    case META_CHORD:
    case META_PIE:
    case META_ELLIPSE:
    case META_ROUNDRECT:
      // The bounding box is the last four parameters, from the bottom to the left.
      if (count < 4) return std::nullopt;
      points = {{coordinate(count - 1), coordinate(count - 2)}, {coordinate(count - 3), coordinate(count - 4)}};
      curved = word(2) != META_RECTANGLE;
      corners = curved ? 0 : 4;
      break;
    default: return std::nullopt;
  }
  if (points.empty()) return std::nullopt;
  return RecordOutline{curved ? 0 : std::max(corners, points.size()), DeviceBounds(dc, points)};
}

struct Playback {
  bool rasterized;  // a metafile DC only records the records
  bool stopped = false;
};

int CALLBACK PlayRecord(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, LPARAM data) {
  auto& playback = *reinterpret_cast<Playback*>(data);
  if (const std::optional<RecordOutline> outline = playback.rasterized ? OutlineOf(dc, record) : std::nullopt) {
    const IntRect& extent = outline->extent;
    const double width = WidePenWidth(dc);
    const double span = std::max(1.0 * extent.right - extent.left, 1.0 * extent.bottom - extent.top) + width;
    if (span > kMaxRecordSpan) return 1;
    const IntRect curve = outline->corners == 0 ? extent : kEmptyIntRect;
    if (width > 0 && !ScopedWorkAllowance::SpendOnWidePen(width, outline->corners, curve)) {
      playback.stopped = true;
      return 0;
    }
  }
  PlayMetaFileRecord(dc, objects, record, count);
  return 1;
}

}  // namespace

bool CGdiDevice::PlayMetafile(HMETAFILE metafile, const IntRect& destination, const IntRect* source) {
  if (!ScopedWorkAllowance::SpendOnMetafile(GetMetaFileBitsEx(metafile, 0, nullptr), destination)) return false;
  dc_state_->DCSelectClipRegion(clip_region_.get());
  ScopedSavedDC saved(dc_);
  if (!saved) return false;

  const IntRect& window = source ? *source : destination;
  SetMapMode(dc_, MM_ANISOTROPIC);
  SetViewportOrgEx(dc_, destination.left, destination.top, nullptr);
  SetViewportExtEx(dc_, destination.Width(), destination.Height(), nullptr);
  SetWindowOrgEx(dc_, window.left, window.top, nullptr);
  SetWindowExtEx(dc_, window.Width(), window.Height(), nullptr);
  SetDefaultAttributes(dc_);
  const bool is_metafile = record().device_class == DeviceClass::Metafile;
  Playback playback{.rasterized = !is_metafile};
  EnumMetaFile(dc_, metafile, PlayRecord, reinterpret_cast<LPARAM>(&playback));

  // This also undoes saves that the picture left open.
  return saved.Restore() && !playback.stopped;
}

}  // namespace vrt
