// How the GDI device plays a metafile: record by record, so that what GDI would spend on a record is known first.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "render/dc/dc_state.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_device.h"
#include "render/gdi/gdi_shape_output.h"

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
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  // A picture that draws with the pen, brush and font that it finds sees those of a new DC, not the engine's last.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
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

// The words of a record, which is aligned to words only: its length in words and its function, then its parameters.
class RecordWords {
 public:
  explicit RecordWords(const void* record) : bytes_(static_cast<const uint8_t*>(record)) {
    const size_t size = word(0) | size_t{word(1)} << 16;
    count_ = size > kHeadWords ? size - kHeadWords : 0;
  }

  uint16_t function() const { return word(2); }
  size_t count() const { return count_; }
  // Zero beyond the record.
  uint16_t parameter(size_t i) const { return i < count_ ? word(kHeadWords + i) : uint16_t{0}; }

 private:
  static constexpr size_t kHeadWords = 3;

  uint16_t word(size_t i) const {
    uint16_t value;
    std::memcpy(&value, bytes_ + 2 * i, sizeof value);
    return value;
  }

  const uint8_t* bytes_;
  size_t count_ = 0;
};

// The points of a polyline, polygon or set of polygons, as many as the record claims.
size_t CountRecordPoints(const RecordWords& record) {
  switch (record.function()) {
    case META_POLYLINE:
    case META_POLYGON: return record.parameter(0);
    case META_POLYPOLYGON: {
      size_t points = 0;
      const size_t polygons = std::min<size_t>(record.parameter(0), record.count());
      for (size_t i = 1; i <= polygons; ++i) points += record.parameter(i);
      return points;
    }
    default: return 0;
  }
}

// None for a record that draws no outline.
std::optional<RecordOutline> OutlineOf(HDC dc, const RecordWords& record) {
  const size_t count = record.count();
  const auto parameter = [&](size_t i) { return record.parameter(i); };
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
  switch (record.function()) {
    case META_LINETO:
      points.resize(1);
      GetCurrentPositionEx(dc, points.data());
      points.push_back({coordinate(1), coordinate(0)});
      break;
    case META_POLYLINE:
    case META_POLYGON: points = points_from(1, parameter(0)); break;
    case META_POLYPOLYGON:
      corners = CountRecordPoints(record);
      points = points_from(1 + std::min<size_t>(parameter(0), count), corners);
      break;
    case META_RECTANGLE:
    case META_ARC:
    case META_CHORD:
    case META_PIE:
    case META_ELLIPSE:
    case META_ROUNDRECT:
      // The bounding box is the last four parameters, from the bottom to the left.
      if (count < 4) return std::nullopt;
      points = {{coordinate(count - 1), coordinate(count - 2)}, {coordinate(count - 3), coordinate(count - 4)}};
      curved = record.function() != META_RECTANGLE;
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
  const RecordWords words(record);
  // A metafile DC records each record again, and would write one with more points than its own may hold wrongly.
  if (!playback.rasterized && CountRecordPoints(words) > kMetafileRecordPoints) return 1;
  if (const std::optional<RecordOutline> outline = playback.rasterized ? OutlineOf(dc, words) : std::nullopt) {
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
