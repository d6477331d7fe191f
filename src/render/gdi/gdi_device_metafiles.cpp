// How the GDI device plays a metafile: record by record, so that what GDI would spend on a record is known first.
#include <algorithm>
#include <bitset>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "geometry/rounding.h"
#include "render/dc/dc_state.h"
#include "render/device/work_allowance.h"
#include "render/gdi/far_shape_output.h"
#include "render/gdi/gdi_device.h"
#include "render/gdi/gdi_shape_output.h"
#include "render/gdi/safe_box.h"
#include "render/gdi/traced_path_fill.h"
#include "text/fonts/charsets.h"

namespace vrt {
namespace {

// GDI works out every point of an outline and of its pen, seen or not. A record that spans more pixels than this is
// drawn only where it can be seen.
constexpr double kMaxRecordSpan = 1 << 20;
// Wine's GDI corrupts its heap on an ellipse or a round rectangle of about 950,000 by 860,000 pixels, within the span
// above: those, and arcs, are drawn only where they can be seen from half that span.
constexpr double kMaxRoundBoxSpan = 1 << 19;
// GDI fills a chord or a pie from a polygon of every pixel along its outline: of 790,000 by 570,000 pixels, it asks
// for 123 MB at once, and for up to 16 MB from this span.
constexpr double kMaxFilledArcSpan = 1 << 16;
// Glyphs higher or wider than this, in pixels, are filled from their outlines on a screen or bitmap, as the engine's
// own text is: GDI would render each whole.
constexpr double kLargestDisplayGlyph = 2048;
// Glyphs up to this size, in pixels, are traced as the DC maps them. GDI keeps a glyph's outline in 16.16 fixed point
// about its origin, which wraps beyond 32,767 pixels.
constexpr double kLargestTracedGlyph = 24576;
// GDI traces nothing of glyphs larger than this, whose em it cannot hold.
constexpr double kLargestTracedEm = 65000;
// GDI renders a glyph's black box whole, at a byte a pixel or more: one of more pixels than this takes more memory
// than any picture may, and is never handed to it.
constexpr double kMostGlyphPixels = 1 << 24;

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

// The pen that the DC has selected, as it strokes in device pixels.
struct WidePen {
  double width = 0;  // none for a pen of a pixel or less
  bool inside_frame = false;
};

WidePen WidePenOf(HDC dc) {
  LOGPEN pen{};
  if (!GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen) || pen.lopnStyle == PS_NULL) return {};
  POINT ends[2] = {{0, 0}, {pen.lopnWidth.x, 0}};
  LPtoDP(dc, ends, 2);
  const double width = std::hypot(1.0 * ends[1].x - ends[0].x, 1.0 * ends[1].y - ends[0].y);
  if (width <= 1) return {};
  return {width, (pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME};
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
  size_t bytes() const { return 2 * (kHeadWords + count_); }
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

// The parameters of a box record from which GDI reads its box, the bottom first, then right, top and left: they follow
// the call's other arguments, which are stored first, whatever words the record holds beyond its parameters.
size_t BoxAt(uint16_t function) { return size_t{HIBYTE(function)} - 4; }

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
    case META_ROUNDRECT: {
      const size_t box = BoxAt(record.function());
      if (count < box + 4) return std::nullopt;
      points = {{coordinate(box + 3), coordinate(box + 2)}, {coordinate(box + 1), coordinate(box)}};
      curved = record.function() != META_RECTANGLE;
      corners = curved ? 0 : 4;
      break;
    }
    default: return std::nullopt;
  }
  if (points.empty()) return std::nullopt;
  return RecordOutline{curved ? 0 : std::max(corners, points.size()), DeviceBounds(dc, points)};
}

// The characters of a text record, with the rectangle that it may fill or clip its glyphs to, in logical units.
struct RecordText {
  std::vector<uint8_t> bytes;
  uint16_t options = 0;
  std::optional<DoubleRect> rect;
  RECT stored_rect{};  // as the record holds it
  POINT point{};       // where the text starts, unless the DC's alignment takes the current position
  // The spacing array as GDI takes it, only from a record of exactly the length that holds one: with ETO_PDY, an
  // advance across and one down for each character. Empty where GDI spaces the text by its font.
  std::vector<INT> advances;

  bool pairs() const { return options & ETO_PDY; }
  // The width of the run by its spacing array, which may run backwards.
  double spacing() const {
    double width = 0;
    for (size_t i = 0; i < advances.size(); i += pairs() ? 2 : 1) width += advances[i];
    return width;
  }
  // No character of the run starts further than this from where it starts, in any direction.
  double farthest() const {
    double farthest = 0;
    for (const INT advance : advances) farthest += std::abs(1.0 * advance);
    return farthest;
  }
};

std::optional<RecordText> TextOf(const RecordWords& record) {
  const auto bytes_from = [&](size_t first, size_t count) {
    std::vector<uint8_t> bytes(std::min(count, 2 * (record.count() - std::min(first, record.count()))));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = record.parameter(first + i / 2) >> (i % 2 * 8) & 0xFF;
    return bytes;
  };
  const auto coordinate = [&](size_t i) { return LONG{static_cast<int16_t>(record.parameter(i))}; };
  switch (record.function()) {
    case META_TEXTOUT: {
      const size_t after = 1 + (size_t{record.parameter(0)} + 1) / 2;
      return RecordText{.bytes = bytes_from(1, record.parameter(0)),
                        .point = {coordinate(after + 1), coordinate(after)}};
    }
    case META_EXTTEXTOUT: {
      RecordText text{.options = record.parameter(3), .point = {coordinate(1), coordinate(0)}};
      const bool has_rect = text.options & (ETO_OPAQUE | ETO_CLIPPED);
      const size_t first = has_rect ? 8 : 4;
      text.bytes = bytes_from(first, record.parameter(2));
      const size_t spacing = first + (text.bytes.size() + 1) / 2;
      if (!text.bytes.empty() && record.count() == spacing + text.bytes.size()) {
        // A record holds one advance for each character even where GDI reads two; it reads the rest as none.
        text.advances.resize(text.bytes.size() * (text.pairs() ? 2 : 1));
        for (size_t i = 0; i < text.bytes.size(); ++i)
          text.advances[i] = static_cast<int16_t>(record.parameter(spacing + i));
      }
      if (has_rect) {
        text.stored_rect = {coordinate(4), coordinate(5), coordinate(6), coordinate(7)};
        const auto [left, right] = std::minmax({1.0 * text.stored_rect.left, 1.0 * text.stored_rect.right});
        const auto [top, bottom] = std::minmax({1.0 * text.stored_rect.top, 1.0 * text.stored_rect.bottom});
        text.rect = DoubleRect{left, top, right, bottom};
      }
      return text;
    }
    default: return std::nullopt;
  }
}

// Plays a text record as GDI does. GDI would read the advances of a record with ETO_PDY beyond the record's own.
void PlayText(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, const RecordText& text) {
  if (!text.pairs()) {
    PlayMetaFileRecord(dc, objects, record, count);
    return;
  }
  ExtTextOutA(dc, text.point.x, text.point.y, text.options, text.rect ? &text.stored_rect : nullptr,
              reinterpret_cast<const char*>(text.bytes.data()), static_cast<UINT>(text.bytes.size()),
              text.advances.empty() ? nullptr : text.advances.data());
}

// From the DC's logical units to its pixels; a metafile sets no world transform.
class PixelMapping {
 public:
  explicit PixelMapping(HDC dc) {
    SIZE window{1, 1}, viewport{1, 1};
    GetWindowOrgEx(dc, &window_origin_);
    GetViewportOrgEx(dc, &viewport_origin_);
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    scale_x_ = window.cx ? 1.0 * viewport.cx / window.cx : 1;
    scale_y_ = window.cy ? 1.0 * viewport.cy / window.cy : 1;
  }

  // Pixels for each logical unit.
  double across() const { return std::abs(scale_x_); }
  double down() const { return std::abs(scale_y_); }

  DoublePoint Map(POINT logical) const { return {x(logical.x), y(logical.y)}; }

  DoubleRect Map(const DoubleRect& logical) const {
    const auto [left, right] = std::minmax({x(logical.left), x(logical.right)});
    const auto [top, bottom] = std::minmax({y(logical.top), y(logical.bottom)});
    return {left, top, right, bottom};
  }

 private:
  double x(double logical) const { return (logical - window_origin_.x) * scale_x_ + viewport_origin_.x; }
  double y(double logical) const { return (logical - window_origin_.y) * scale_y_ + viewport_origin_.y; }

  POINT window_origin_{};
  POINT viewport_origin_{};
  double scale_x_ = 1;
  double scale_y_ = 1;
};

constexpr DoubleRect kEverywhere{-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX};

IntRect ToIntRect(const DoubleRect& rect) {
  return {RoundToInt32(rect.left), RoundToInt32(rect.top), RoundToInt32(rect.right), RoundToInt32(rect.bottom)};
}

// In pixels; empty where nothing can be painted.
DoubleRect ClipBoxOf(HDC dc, const PixelMapping& mapping) {
  RECT box{};
  switch (GetClipBox(dc, &box)) {
    case NULLREGION: return kEmptyDoubleRect;
    case ERROR: return kEverywhere;
    default: return mapping.Map(ToDoubleRect(IntRect{box.left, box.top, box.right, box.bottom}));
  }
}

// Maps device pixels one to one, until the scope ends.
class ScopedPixelUnits {
 public:
  explicit ScopedPixelUnits(HDC dc) : saved_(dc) {
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
  }

 private:
  ScopedSavedDC saved_;
};

// Maps the DC `factor` times smaller, with the logical point `about` on the device's origin, until the scope ends: the
// logical units stay those of the picture. Not for a factor that the window's extent cannot take.
class ScopedSmallerScale {
 public:
  ScopedSmallerScale(HDC dc, double factor, POINT about) : saved_(dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE window{};
    GetWindowExtEx(dc, &window);
    held_ = std::max(std::abs(window.cx * factor), std::abs(window.cy * factor)) <= INT32_MAX;
    if (!held_) return;
    SetWindowOrgEx(dc, about.x, about.y, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, static_cast<int>(window.cx * factor), static_cast<int>(window.cy * factor), nullptr);
  }

  bool held() const { return held_; }

 private:
  ScopedSavedDC saved_;
  bool held_ = false;
};

// How many times smaller than the DC maps glyphs of `size` pixels are traced and measured, to be no larger than
// `largest`.
double TracingFactor(double size, double largest = kLargestTracedGlyph) {
  return std::max(1.0, std::ceil(size / largest));
}

// The metrics of the DC's font. GDI gives none for a font whose em is beyond what it traces; the font is then measured
// at a scale where it is not, in the same logical units.
TEXTMETRICA TextMetricsOf(HDC dc, const PixelMapping& mapping) {
  TEXTMETRICA metrics{};
  LOGFONTA font{};
  if (GetTextMetricsA(dc, &metrics) && metrics.tmHeight != 0) return metrics;
  if (!GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font)) return metrics;
  const double factor = TracingFactor(std::abs(font.lfHeight) * std::max(mapping.down(), mapping.across()));
  if (factor <= 1) return metrics;
  const ScopedSmallerScale smaller(dc, factor, {});
  if (smaller.held()) GetTextMetricsA(dc, &metrics);
  return metrics;
}

// The outlines of a text record's glyphs as GDI lays them out into a path, which moves the current position as the
// text itself would.
struct TracedText {
  DoubleRect bounds;          // in logical units
  std::vector<POINT> points;  // in device pixels as traced, with GetPath's kinds
  std::vector<BYTE> kinds;
  // Where the points lie on the device, where they were traced at a smaller scale.
  std::optional<TracedPathPlacement> placement;
};

// The points of the DC's path, in its logical units; empty where it has none.
std::pair<std::vector<POINT>, std::vector<BYTE>> PathOf(HDC dc) {
  std::vector<POINT> points(std::max(GetPath(dc, nullptr, nullptr, 0), 0));
  std::vector<BYTE> kinds(points.size());
  if (GetPath(dc, points.data(), kinds.data(), static_cast<int>(points.size())) != static_cast<int>(points.size())) {
    points.clear();
  }
  return {std::move(points), std::move(kinds)};
}

// None without outlines, as for blanks or a font of bitmaps.
std::optional<TracedText> TraceAsMapped(HDC dc, HANDLETABLE* objects, METARECORD* record, int count,
                                        const RecordText& text) {
  if (!BeginPath(dc)) return std::nullopt;
  PlayText(dc, objects, record, count, text);
  EndPath(dc);
  const auto [points, kinds] = PathOf(dc);
  std::optional<TracedText> traced;
  if (!points.empty()) {
    const auto [left, right] = std::ranges::minmax(points, {}, &POINT::x);
    const auto [top, bottom] = std::ranges::minmax(points, {}, &POINT::y);
    traced.emplace(DoubleRect{1.0 * left.x, 1.0 * top.y, 1.0 * right.x, 1.0 * bottom.y});
    // GDI keeps the path in device pixels, which logical units may be far too coarse to hold.
    const ScopedPixelUnits pixels(dc);
    std::tie(traced->points, traced->kinds) = PathOf(dc);
  }
  AbortPath(dc);
  return traced;
}

// The same path traced larger than `smaller`, where it can be told from that. GDI keeps each point about its glyph's
// origin in 16.16 fixed point and halves some sums of two: beyond 32,767 pixels a point is still true to a multiple of
// 32,768, which the smaller path tells. None where a point lies further than `slack` pixels from the smaller path's, as
// where GDI traces nothing at all.
std::optional<TracedText> Unwrapped(TracedText traced, const TracedText& smaller, double slack) {
  constexpr double kWrap = 32768;
  if (!smaller.placement || traced.points.size() != smaller.points.size() || traced.kinds != smaller.kinds) {
    return std::nullopt;
  }
  const TracedPathPlacement coarse = *smaller.placement, own = traced.placement.value_or(TracedPathPlacement{});
  const auto unwrap = [&](LONG& coordinate, double own_origin, double placed) {
    const double turns = std::round(((placed - own_origin) / own.factor - coordinate) / kWrap);
    const double unwrapped = coordinate + turns * kWrap;
    if (std::abs(own_origin + unwrapped * own.factor - placed) > slack || std::abs(unwrapped) > INT32_MAX) {
      return false;
    }
    coordinate = static_cast<LONG>(unwrapped);
    return true;
  };
  for (size_t i = 0; i < traced.points.size(); ++i) {
    const DoublePoint placed = coarse.Place(smaller.points[i]);
    if (!unwrap(traced.points[i].x, own.origin.x, placed.x) || !unwrap(traced.points[i].y, own.origin.y, placed.y)) {
      return std::nullopt;
    }
  }
  // Its own bounds are those of its points as they wrapped.
  traced.bounds = smaller.bounds;
  return traced;
}

// The record traced `factor` times smaller than the DC maps it, about the logical point `about`. The current position
// moves as the text moves it.
std::optional<TracedText> TraceSmaller(HDC dc, HANDLETABLE* objects, METARECORD* record, int count,
                                       const RecordText& text, double factor, POINT about) {
  const PixelMapping mapping(dc);
  std::optional<TracedText> traced;
  POINT moved{};
  {
    const ScopedSmallerScale scale(dc, factor, about);
    if (!scale.held()) return std::nullopt;
    traced = TraceAsMapped(dc, objects, record, count, text);
    GetCurrentPositionEx(dc, &moved);
  }
  MoveToEx(dc, moved.x, moved.y, nullptr);
  if (traced) traced->placement = TracedPathPlacement{mapping.Map(about), factor};
  return traced;
}

// As TraceAsMapped, for glyphs of `glyph_size` pixels. Glyphs too large to trace as mapped are traced smaller by a
// whole factor, about where the text starts, which lies on the same pixel at either scale. They are traced again as
// large as GDI traces them, as mapped where it can, and that path is taken where it can be told from the smaller one,
// for it is the nearer.
std::optional<TracedText> TraceText(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, const RecordText& text,
                                    double glyph_size) {
  const double factor = TracingFactor(glyph_size);
  if (factor <= 1) return TraceAsMapped(dc, objects, record, count, text);
  POINT about = text.point, start{};
  GetCurrentPositionEx(dc, &start);
  if (GetTextAlign(dc) & TA_UPDATECP) about = start;
  std::optional<TracedText> smaller = TraceSmaller(dc, objects, record, count, text, factor, about);
  const double larger_factor = TracingFactor(glyph_size, kLargestTracedEm);
  if (!smaller || larger_factor >= factor) return smaller;
  POINT moved{};
  GetCurrentPositionEx(dc, &moved);
  MoveToEx(dc, start.x, start.y, nullptr);
  std::optional<TracedText> larger = larger_factor > 1
                                         ? TraceSmaller(dc, objects, record, count, text, larger_factor, about)
                                         : TraceAsMapped(dc, objects, record, count, text);
  // Traced smaller, each point, the font's height and each advance before it are rounded to a pixel of that scale.
  const double slack = factor * (2 + static_cast<double>(text.bytes.size())) + 2;
  if (larger) {
    if (std::optional<TracedText> nearer = Unwrapped(std::move(*larger), *smaller, slack)) return nearer;
  }
  MoveToEx(dc, moved.x, moved.y, nullptr);
  return smaller;
}

// What GDI renders of a text record's glyphs, in pixels: the black box of each, once, as it keeps them. A printer's
// own font is drawn by the printer: GDI renders nothing of it, and has no outlines of it to lay out.
class GlyphBitmaps {
 public:
  GlyphBitmaps(HDC dc, const PixelMapping& mapping, std::span<const uint8_t> bytes) : dc_(dc) {
    const TEXTMETRICA metrics = TextMetricsOf(dc, mapping);
    height_ = std::abs(metrics.tmHeight) * mapping.down();
    width_ = std::abs(metrics.tmMaxCharWidth) * mapping.across();
    const BYTE kind = metrics.tmPitchAndFamily;
    if (kind & TMPF_DEVICE && !(kind & TMPF_TRUETYPE)) return;
    // As wide as the widest advance and as high again, for the slant of an italic.
    cell_pixels_ = height_ * (width_ + height_);
    for (const uint8_t byte : bytes) distinct_.set(byte);
    // The bytes of a double-byte font are no characters of their own; each may start one.
    exact_ = !IsDbcsCharset(GetTextCharset(dc));
    glyphs_ = exact_ ? distinct_.count() : bytes.size();
  }

  // In pixels: of all the glyphs' black boxes, and of the largest; the cells where they are not known.
  struct BlackBoxes {
    double total = 0;
    double largest = 0;
  };

  double height() const { return height_; }
  double size() const { return std::max(height_, width_); }
  // The cells of the glyphs, which their bitmaps do not exceed.
  double most_pixels() const { return static_cast<double>(glyphs_) * cell_pixels_; }

  BlackBoxes Measure() const {
    if (!exact_) return {most_pixels(), cell_pixels_};
    static constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    BlackBoxes boxes;
    for (size_t byte = 0; byte < distinct_.size(); ++byte) {
      if (!distinct_[byte]) continue;
      GLYPHMETRICS glyph{};
      const bool known =
          GetGlyphOutlineA(dc_, static_cast<UINT>(byte), GGO_METRICS, &glyph, 0, nullptr, &kIdentity) != GDI_ERROR;
      const double pixels = known ? 1.0 * glyph.gmBlackBoxX * glyph.gmBlackBoxY : cell_pixels_;
      boxes.total += pixels;
      boxes.largest = std::max(boxes.largest, pixels);
    }
    return boxes;
  }

 private:
  HDC dc_;
  double height_ = 0;
  double width_ = 0;
  double cell_pixels_ = 0;
  std::bitset<256> distinct_;
  bool exact_ = true;
  size_t glyphs_ = 0;
};

// Where the glyphs of a traced text record, and the opaque background of their cells, may set pixels, and whether
// they, or the rectangle that it fills, can be seen within the DC's clip box.
struct Sight {
  DoubleRect reach;
  bool seen;
};

// Where an opaque background may fill the cells of a text, in logical units: they lie within their advance and
// height of the point where the text starts, whatever its alignment and escapement.
DoubleRect CellReach(HDC dc, const PixelMapping& mapping, const RecordText& text, POINT start) {
  SIZE extent{};
  GetTextExtentPoint32A(dc, reinterpret_cast<const char*>(text.bytes.data()), static_cast<int>(text.bytes.size()),
                        &extent);
  const TEXTMETRICA metrics = TextMetricsOf(dc, mapping);
  const double reach = std::max(std::abs(1.0 * extent.cx), text.farthest()) + std::abs(1.0 * metrics.tmHeight);
  const POINT at = GetTextAlign(dc) & TA_UPDATECP ? start : text.point;
  return {at.x - reach, at.y - reach, at.x + reach, at.y + reach};
}

// `start` is the current position before the record.
Sight SightOf(HDC dc, const PixelMapping& mapping, const RecordText& text, const std::optional<DoubleRect>& outlines,
              POINT start) {
  // How far the pixels of a glyph's bitmap may lie beyond its outline.
  constexpr double kBitmapMargin = 4;
  DoubleRect reach = kEverywhere;
  if (outlines) {
    const bool opaque = GetBkMode(dc) == OPAQUE;
    const DoubleRect traced =
        mapping.Map(opaque ? UnionDoubleRect(*outlines, CellReach(dc, mapping, text, start)) : *outlines);
    const double dx = kBitmapMargin + mapping.across(), dy = kBitmapMargin + mapping.down();
    reach = {traced.left - dx, traced.top - dy, traced.right + dx, traced.bottom + dy};
  }
  const std::optional<DoubleRect> rect = text.rect ? std::optional(mapping.Map(*text.rect)) : std::nullopt;
  if (rect && text.options & ETO_CLIPPED) reach = IntersectDoubleRect(reach, *rect);
  const DoubleRect clip = ClipBoxOf(dc, mapping);
  const bool fills = rect && text.options & ETO_OPAQUE && rect->Overlaps(clip);
  return {reach, fills || reach.Overlaps(clip)};
}

// Draws a traced text record from its outlines, in the text colour, over the rectangle and the background of its cells
// where it fills them, as GDI draws it but only where it can be seen. Answers the points filled; none where GDI must
// draw the record itself.
std::optional<size_t> FillTextOutlines(HDC dc, const PixelMapping& mapping, const RecordText& text,
                                       const TracedText& traced, POINT start) {
  LOGFONTA font{};
  if (!GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font)) return std::nullopt;
  const bool opaque = GetBkMode(dc) == OPAQUE;
  // The background of turned text turns with it, and that of text with advances down follows them.
  if (opaque && (font.lfEscapement % 3600 != 0 || text.pairs())) return std::nullopt;
  const UINT align = GetTextAlign(dc);
  const DoublePoint at = mapping.Map(align & TA_UPDATECP ? start : text.point);
  const std::optional<IntRect> rect = text.rect ? std::optional(ToIntRect(mapping.Map(*text.rect))) : std::nullopt;
  // The font as GDI renders it, to measure the cells in pixels: as much smaller as the outlines were traced, for GDI
  // measures no font that it cannot trace.
  const double factor = traced.placement ? traced.placement->factor : 1;
  LOGFONTA in_pixels = font;
  in_pixels.lfHeight = RoundToInt32(font.lfHeight * mapping.down() / factor);
  in_pixels.lfWidth = RoundToInt32(font.lfWidth * mapping.across() / factor);
  const UniqueFont measured(opaque ? CreateFontIndirectA(&in_pixels) : nullptr);
  // GDI draws text and its background in the nearest colours that the device has; a brush would dither them.
  const UniqueBrush ink(CreateSolidBrush(GetNearestColor(dc, GetTextColor(dc))));
  const UniqueBrush paper(CreateSolidBrush(GetNearestColor(dc, GetBkColor(dc))));

  const ScopedPixelUnits pixels(dc);
  SetROP2(dc, R2_COPYPEN);
  SetPolyFillMode(dc, WINDING);
  SelectObject(dc, GetStockObject(NULL_PEN));
  if (rect && text.options & ETO_CLIPPED) IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  RECT clip{};
  if (GetClipBox(dc, &clip) == NULLREGION) return 0;
  const IntRect view = IntersectIntRect(InflateIntRect({clip.left, clip.top, clip.right, clip.bottom}, 2, 2), kSafeBox);
  // Right and bottom edges excluded.
  const auto fill = [&](const IntRect& area) {
    const IntRect seen = IntersectIntRect(area, view);
    const RECT box{seen.left, seen.top, seen.right, seen.bottom};
    if (!seen.IsEmpty()) FillRect(dc, &box, paper.get());
  };
  if (rect && text.options & ETO_OPAQUE) fill(*rect);
  if (opaque && measured) {
    SelectObject(dc, measured.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const int32_t ascent = RoundToInt32(metrics.tmAscent * factor), descent = RoundToInt32(metrics.tmDescent * factor);
    double width = text.spacing() * mapping.across();
    if (text.advances.empty()) {
      SIZE extent{};
      GetTextExtentPoint32A(dc, reinterpret_cast<const char*>(text.bytes.data()), static_cast<int>(text.bytes.size()),
                            &extent);
      width = extent.cx * factor;
    }
    const double first = (align & TA_CENTER) == TA_CENTER ? at.x - width / 2 : align & TA_RIGHT ? at.x - width : at.x;
    const auto [left, right] = std::minmax({first, first + width});
    const double baseline = (align & TA_BASELINE) == TA_BASELINE ? at.y
                            : align & TA_BOTTOM                  ? at.y - descent
                                                                 : at.y + ascent;
    const int32_t row = RoundToInt32(baseline);
    fill({RoundToInt32(left), row - ascent, RoundToInt32(right), row + descent});
  }
  SelectObject(dc, ink.get());
  if (traced.placement) return FillTracedPath(dc, traced.points, traced.kinds, *traced.placement, view);
  return FillTracedPath(dc, traced.points, traced.kinds, view);
}

// A printer's driver draws a font of a set width at the face's natural width, from where GDI places each character:
// each glyph may reach further than its outline as selected, by as much as the run's natural width exceeds its set
// width, and by the same share of its own width. `traced` is in logical units.
DoubleRect AtNaturalWidth(HDC dc, const RecordText& text, const DoubleRect& traced) {
  LOGFONTA font{};
  if (!GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) || font.lfWidth == 0) return traced;
  LOGFONTA natural = font;
  natural.lfWidth = 0;
  const UniqueFont face(CreateFontIndirectA(&natural));
  if (!face) return traced;
  const auto* chars = reinterpret_cast<const char*>(text.bytes.data());
  const int length = static_cast<int>(text.bytes.size());
  SIZE set{}, wide{};
  GetTextExtentPoint32A(dc, chars, length, &set);
  {
    const ScopedSelection natural_face(dc, face.get());
    GetTextExtentPoint32A(dc, chars, length, &wide);
  }
  if (set.cx <= 0 || wide.cx <= set.cx) return traced;
  const double share = 1.0 * wide.cx / set.cx - 1;
  // Turned text reaches as far up or down.
  const double extra = wide.cx - set.cx + share * std::max(traced.right - traced.left, traced.bottom - traced.top);
  return {traced.left - extra, traced.top - extra, traced.right + extra, traced.bottom + extra};
}

// Weighs a text record, and leaves it out where nothing of it can be seen: GDI would render each of its glyphs whole
// all the same. Where `outlines_when_large`, glyphs too large to render are filled from their outlines instead; where
// `drawn_by_device`, the device draws text itself. False once the allowance is spent.
bool PlayTextRecord(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, const RecordText& text,
                    bool outlines_when_large, bool drawn_by_device, PlayedText& done) {
  // Laying a record out takes about as long as GDI takes for glyphs of this many pixels.
  constexpr double kPixelsWorthTracing = 16384;
  const PixelMapping mapping(dc);
  const GlyphBitmaps glyphs(dc, mapping, text.bytes);
  const int32_t height = RoundToInt32(glyphs.height());
  const auto play = [&](const DoubleRect& reach, double pixels) {
    if (!ScopedWorkAllowance::SpendOnPlayedText(text.bytes.size(), height, ToIntRect(reach), pixels)) return false;
    PlayText(dc, objects, record, count, text);
    return true;
  };
  if (glyphs.most_pixels() <= kPixelsWorthTracing) return play(kEverywhere, glyphs.most_pixels());

  POINT start{};
  GetCurrentPositionEx(dc, &start);
  const std::optional<TracedText> traced = TraceText(dc, objects, record, count, text, glyphs.size());
  std::optional<DoubleRect> outlines = traced ? std::optional(traced->bounds) : std::nullopt;
  if (outlines && drawn_by_device) outlines = AtNaturalWidth(dc, text, *outlines);
  const Sight sight = SightOf(dc, mapping, text, outlines, start);
  // Left out or filled, the record has still moved the current position in the path.
  const auto spend_unrendered = [&] {
    return ScopedWorkAllowance::SpendOnPlayedText(text.bytes.size(), height, ToIntRect(sight.reach), 0);
  };
  if (!sight.seen) {
    ++done.left_out;
    return spend_unrendered();
  }
  if (outlines_when_large && traced && glyphs.size() > kLargestDisplayGlyph) {
    if (const std::optional<size_t> filled = FillTextOutlines(dc, mapping, text, *traced, start)) {
      ++done.outlined;
      return spend_unrendered() && ScopedWorkAllowance::SpendOnPiece(*filled);
    }
  }
  const GlyphBitmaps::BlackBoxes rendered = glyphs.Measure();
  if (outlines_when_large && rendered.largest > kMostGlyphPixels) {
    ++done.lost;
    return spend_unrendered();
  }
  MoveToEx(dc, start.x, start.y, nullptr);
  return play(sight.reach, rendered.total);
}

// The DC's pen as it strokes in device pixels, for drawing with them mapped one to one.
class PenInPixels {
 public:
  explicit PenInPixels(HDC dc) {
    LOGPEN pen{};
    GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
    const UINT style = pen.lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL) return;
    POINT ends[2] = {{0, 0}, {pen.lopnWidth.x, 0}};
    LPtoDP(dc, ends, 2);
    const double mapped = std::hypot(1.0 * ends[1].x - ends[0].x, 1.0 * ends[1].y - ends[0].y);
    // A pen of no width, or one that maps to a pixel or less, strokes a pixel wide.
    const int32_t width = mapped > 1 ? RoundToInt32(mapped) : std::min<LONG>(pen.lopnWidth.x, 1);
    width_ = std::max(width, 1);
    colour_ = pen.lopnColor;
    inside_frame_ = style == PS_INSIDEFRAME && width_ > 1;
    // GDI keeps the pen of a rectangle of this style within it, and strokes other figures with it as with a solid pen.
    pen_.reset(CreatePen(static_cast<int>(style), width, pen.lopnColor));
  }

  // Null for no pen.
  HGDIOBJ get() const { return pen_ ? static_cast<HGDIOBJ>(pen_.get()) : GetStockObject(NULL_PEN); }
  int32_t width() const { return pen_ ? width_ : 0; }
  COLORREF colour() const { return colour_; }
  // GDI draws the pen of a box of this style within the box.
  bool inside_frame() const { return inside_frame_; }

 private:
  UniquePen pen_;
  int32_t width_ = 0;
  COLORREF colour_ = 0;
  bool inside_frame_ = false;
};

bool IsBoxRecord(uint16_t function) {
  return function == META_RECTANGLE || function == META_ROUNDRECT || function == META_ELLIPSE || function == META_ARC ||
         function == META_CHORD || function == META_PIE;
}

// A box record's shape in device pixels, as GDI takes it.
struct BoxShape {
  uint16_t function = 0;
  // GDI rounds the corners of a box to pixels before it works out what lies within.
  DoubleRect box;
  DoublePoint corner;  // the radii of a round rectangle's corners
  // An arc, a chord or a pie sweeps from the angle of its start ray to that of its end ray.
  double from = 0;
  double to = 0;
};

// None for a record of another kind, or one too short to hold its box.
std::optional<BoxShape> BoxShapeOf(HDC dc, const PixelMapping& mapping, const RecordWords& record) {
  const uint16_t function = record.function();
  const size_t at = BoxAt(function);
  if (!IsBoxRecord(function) || record.count() < at + 4) return std::nullopt;
  const auto coordinate = [&](size_t i) { return LONG{static_cast<int16_t>(record.parameter(i))}; };
  BoxShape shape{.function = function};
  // The mapping orders the sides.
  const DoubleRect mapped = mapping.Map(
      DoubleRect{1.0 * coordinate(at + 3), 1.0 * coordinate(at + 2), 1.0 * coordinate(at + 1), 1.0 * coordinate(at)});
  shape.box = {std::round(mapped.left), std::round(mapped.top), std::round(mapped.right), std::round(mapped.bottom)};
  const DoubleRect& box = shape.box;
  if (function == META_ROUNDRECT) {
    shape.corner = {std::abs(coordinate(1) * mapping.across()) / 2, std::abs(coordinate(0) * mapping.down()) / 2};
  }
  // In the DC's arc direction as the device shows it, however the window runs; rays that coincide sweep the whole
  // ellipse.
  if (function == META_ARC || function == META_CHORD || function == META_PIE) {
    const DoublePoint centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const DoublePoint radii{(box.right - box.left) / 2, (box.bottom - box.top) / 2};
    // Each ray's point is stored as y, then x.
    const auto angle_of = [&](size_t y_at) {
      const DoublePoint ray = mapping.Map(POINT{coordinate(y_at + 1), coordinate(y_at)}) - centre;
      return std::atan2(radii.y > 0 ? ray.y / radii.y : ray.y, radii.x > 0 ? ray.x / radii.x : ray.x);
    };
    constexpr double kTurn = 2 * std::numbers::pi;
    shape.from = angle_of(2);
    shape.to = angle_of(0);
    // Device rows run down: counterclockwise, the angle falls.
    if (GetArcDirection(dc) == AD_CLOCKWISE) {
      while (shape.to <= shape.from) shape.to += kTurn;
    } else {
      while (shape.to >= shape.from) shape.to -= kTurn;
    }
  }
  return shape;
}

// The arcs of a box shape drawn within `frame`, each from its first point, flattened finely only where it may reach
// `view`: the four corners of a round rectangle, or the one arc of an ellipse, an arc, a chord or a pie. None for a
// rectangle.
std::vector<FarOutline> ArcsOf(const BoxShape& shape, const DoubleRect& frame, const IntRect& view) {
  constexpr double kQuarter = std::numbers::pi / 2;
  const DoublePoint centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
  const DoublePoint radii{(frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2};
  const auto arc = [&](DoublePoint middle, DoublePoint axes, double from, double to) {
    FarOutline points{OnEllipse(middle, axes, from)};
    AppendFarArc(points, middle, axes, from, to, view);
    return points;
  };
  switch (shape.function) {
    case META_RECTANGLE: return {};
    case META_ROUNDRECT: {
      const DoublePoint corner{std::min(shape.corner.x, radii.x), std::min(shape.corner.y, radii.y)};
      const DoublePoint inner = radii - corner;
      const DoublePoint centres[] = {{centre.x + inner.x, centre.y - inner.y},
                                     {centre.x + inner.x, centre.y + inner.y},
                                     {centre.x - inner.x, centre.y + inner.y},
                                     {centre.x - inner.x, centre.y - inner.y}};
      std::vector<FarOutline> corners;
      for (int i = 0; i < 4; ++i) corners.push_back(arc(centres[i], corner, (i - 1) * kQuarter, i * kQuarter));
      return corners;
    }
    case META_ELLIPSE: return {arc(centre, radii, 0, 4 * kQuarter)};
    default: return {arc(centre, radii, shape.from, shape.to)};
  }
}

// The outline of a box shape other than a rectangle drawn within `frame`: its arcs with the sides between them, which
// a chord closes, and a pie through its centre.
FarOutline BoxOutline(const BoxShape& shape, const DoubleRect& frame, const IntRect& view) {
  FarOutline outline;
  if (shape.function == META_PIE) outline.push_back({(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2});
  for (const FarOutline& arc : ArcsOf(shape, frame, view)) outline.insert(outline.end(), arc.begin(), arc.end());
  return outline;
}

// The length of the segment within the box.
double LengthWithin(DoublePoint from, DoublePoint to, const DoubleRect& box) {
  const DoublePoint along = to - from;
  // Of the segment's parameter, from 0 at `from` to 1 at `to`.
  double first = 0, last = 1;
  // Keeps where `step` times the parameter is at most `room`.
  const auto keep = [&](double step, double room) {
    if (step == 0) return room >= 0;
    if (step < 0) {
      first = std::max(first, room / step);
    } else {
      last = std::min(last, room / step);
    }
    return first <= last;
  };
  if (!keep(-along.x, from.x - box.left) || !keep(along.x, box.right - from.x) || !keep(-along.y, from.y - box.top) ||
      !keep(along.y, box.bottom - from.y)) {
    return 0;
  }
  return (last - first) * std::hypot(along.x, along.y);
}

// GDI strokes a curve under a wide pen at each pixel along it, but works through the pen's width only at those from
// which it may reach the clip box: answers how many pixels of the record's arcs those are. None where the clip box is
// not known.
std::optional<size_t> CurvePixelsWithinReach(HDC dc, const RecordWords& record, const WidePen& pen) {
  const std::optional<BoxShape> shape = BoxShapeOf(dc, PixelMapping(dc), record);
  RECT clip{};
  int clipped = ERROR;
  {
    // Logical units may be far too coarse to hold the clip box.
    const ScopedPixelUnits pixels(dc);
    clipped = GetClipBox(dc, &clip);
  }
  if (!shape || clipped == ERROR) return std::nullopt;
  if (clipped == NULLREGION) return 0;
  // GDI strokes a pen of this style along a frame within the box.
  const double inset = pen.inside_frame ? pen.width / 2 : 0;
  const DoubleRect& box = shape->box;
  const auto [left, right] = std::minmax({box.left + inset, box.right - inset});
  const auto [top, bottom] = std::minmax({box.top + inset, box.bottom - inset});
  // Where the pen leaves next to nothing of the box within it, GDI draws a round box as a rectangle, without a curve.
  constexpr double kFewestCurvedPixels = 2;
  const bool round_box = shape->function == META_ROUNDRECT || shape->function == META_ELLIPSE;
  if (round_box && (box.right - box.left - 2 * inset <= kFewestCurvedPixels ||
                    box.bottom - box.top - 2 * inset <= kFewestCurvedPixels)) {
    return 0;
  }
  // GDI strays from the ends of an arc on a large ellipse, and may sweep the rest of it: an arc, a chord or a pie is
  // weighed as its whole ellipse, within its frame turned the right way round.
  BoxShape weighed = *shape;
  if (!round_box) weighed.function = META_ELLIPSE;
  const double reach = pen.width / 2 + 1;
  const DoubleRect close_by{clip.left - reach, clip.top - reach, clip.right + reach, clip.bottom + reach};
  double length = 0;
  for (const FarOutline& arc : ArcsOf(weighed, DoubleRect{left, top, right, bottom}, ToIntRect(close_by))) {
    for (size_t i = 1; i < arc.size(); ++i) length += LengthWithin(arc[i - 1], arc[i], close_by);
  }
  return static_cast<size_t>(std::ceil(length));
}

// What was drawn of a far record.
struct FarRecordDrawn {
  size_t points = 0;  // handed to GDI
  bool stroked_by_gdi = true;
};

// Draws a record of a shape whose span is more than GDI can work through, as GDI draws it, but only where it can be
// seen: outlines in device pixels, curves flattened only where they may reach the view, each cut to the clip box and
// drawn with the DC's pen and brush. A pen far wider than the view is stroked here, as GDI strokes it. None for a
// record of another kind.
std::optional<FarRecordDrawn> DrawFarRecord(HDC dc, const RecordWords& record) {
  const PixelMapping mapping(dc);
  const size_t count = record.count();
  const uint16_t function = record.function();
  const auto coordinate = [&](size_t i) { return LONG{static_cast<int16_t>(record.parameter(i))}; };
  const auto point_at = [&](size_t x_at) { return mapping.Map(POINT{coordinate(x_at), coordinate(x_at + 1)}); };
  const auto points_from = [&](size_t first, size_t number) {
    FarOutline points(std::min(number, (count - std::min(first, count)) / 2));
    for (size_t i = 0; i < points.size(); ++i) points[i] = point_at(first + 2 * i);
    return points;
  };
  std::vector<FarOutline> figures;
  std::optional<POINT> moves_to;
  bool closed = true;
  const std::optional<BoxShape> shape = BoxShapeOf(dc, mapping, record);
  switch (function) {
    case META_LINETO: {
      POINT start{};
      GetCurrentPositionEx(dc, &start);
      moves_to = POINT{coordinate(1), coordinate(0)};
      figures.push_back({mapping.Map(start), mapping.Map(*moves_to)});
      closed = false;
      break;
    }
    case META_POLYLINE:
    case META_POLYGON:
      figures.push_back(points_from(1, record.parameter(0)));
      closed = function == META_POLYGON;
      break;
    case META_POLYPOLYGON: {
      const size_t polygons = std::min<size_t>(record.parameter(0), count);
      size_t first = 1 + polygons;
      for (size_t i = 1; i <= polygons; ++i) {
        figures.push_back(points_from(first, record.parameter(i)));
        first += 2 * size_t{record.parameter(i)};
      }
      break;
    }
    default:
      if (!shape) return std::nullopt;
      closed = function != META_ARC;
  }
  const DoubleRect box = shape ? shape->box : DoubleRect{};

  const PenInPixels pen(dc);
  FarRecordDrawn drawn;
  {
    const ScopedPixelUnits pixels(dc);
    SelectObject(dc, pen.get());
    RECT clip{};
    if (GetClipBox(dc, &clip) != NULLREGION) {
      const IntRect seen{clip.left, clip.top, clip.right, clip.bottom};
      // GDI would work through the whole width of a pen far wider than the view, which the view does not bound.
      drawn.stroked_by_gdi = pen.width() <= 2 * std::max(seen.Width(), seen.Height());
      // Beyond the view by more than the pen's width, so that what is led along its edges cannot be seen; curves are
      // flattened as far as a pen stroked here reaches.
      const int32_t margin = drawn.stroked_by_gdi ? 2 * pen.width() + 2 : 2;
      const IntRect view = IntersectIntRect(InflateIntRect(seen, margin, margin), kSafeBox);
      const IntRect reach =
          drawn.stroked_by_gdi ? view : InflateIntRect(seen, pen.width() / 2 + 2, pen.width() / 2 + 2);
      const double inset = pen.inside_frame() ? pen.width() / 2 : 0;
      const DoubleRect frame{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
      if (function == META_RECTANGLE && drawn.stroked_by_gdi) {
        const auto clamp = [](double value, int32_t low, int32_t high) {
          return static_cast<int>(std::clamp(value, 1.0 * low, 1.0 * high));
        };
        Rectangle(dc, clamp(box.left, view.left, view.right), clamp(box.top, view.top, view.bottom),
                  clamp(box.right, view.left, view.right), clamp(box.bottom, view.top, view.bottom));
        drawn.points = 4;
      } else {
        if (function == META_RECTANGLE) {
          figures.push_back({{frame.left, frame.top},
                             {frame.right, frame.top},
                             {frame.right, frame.bottom},
                             {frame.left, frame.bottom}});
        } else if (shape) {
          figures.push_back(BoxOutline(*shape, frame, reach));
        }
        if (drawn.stroked_by_gdi) {
          drawn.points = DrawFarFigures(dc, figures, closed, view);
        } else {
          // Filled first, then stroked over.
          SelectObject(dc, GetStockObject(NULL_PEN));
          if (closed) drawn.points = DrawFarFigures(dc, figures, closed, view);
          drawn.points += StrokeFarFigures(dc, figures, closed, pen.width(), pen.colour(), seen);
        }
      }
    }
  }
  // A line moves the current position.
  if (moves_to) MoveToEx(dc, moves_to->x, moves_to->y, nullptr);
  return drawn;
}

struct Playback {
  bool rasterized;  // a metafile DC only records the records
  bool on_display;
  bool on_printer;
  IntRect destination;
  PlayedText& text;
  bool stopped = false;
  bool lost_sight = false;  // a record left out could have been seen
};

// In pixels, of a record that GDI is handed.
double MaxSpanOf(uint16_t function) {
  switch (function) {
    case META_ELLIPSE:
    case META_ROUNDRECT:
    case META_ARC: return kMaxRoundBoxSpan;
    case META_CHORD:
    case META_PIE: return kMaxFilledArcSpan;
    default: return kMaxRecordSpan;
  }
}

int CALLBACK PlayRecord(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, LPARAM data) {
  auto& playback = *reinterpret_cast<Playback*>(data);
  const RecordWords words(record);
  // A metafile DC records each record again, and would write one with more points than its own may hold wrongly.
  // Where the recording is played is not known, so the record may be seen there.
  if (!playback.rasterized && CountRecordPoints(words) > kMetafileRecordPoints) {
    playback.lost_sight = true;
    return 1;
  }
  if (const std::optional<RecordText> text = TextOf(words)) {
    if (!playback.rasterized) {
      PlayText(dc, objects, record, count, *text);
      return 1;
    }
    const size_t lost = playback.text.lost;
    playback.stopped =
        !ScopedWorkAllowance::SpendOnPlayedRecord(words.bytes(), playback.destination) ||
        !PlayTextRecord(dc, objects, record, count, *text, playback.on_display, playback.on_printer, playback.text);
    playback.lost_sight |= playback.text.lost > lost;
    return !playback.stopped;
  }
  IntRect reach = playback.destination;
  if (const std::optional<RecordOutline> outline = playback.rasterized ? OutlineOf(dc, words) : std::nullopt) {
    const IntRect& extent = outline->extent;
    const WidePen pen = WidePenOf(dc);
    const double width = pen.width;
    const double span = std::max(1.0 * extent.right - extent.left, 1.0 * extent.bottom - extent.top) + width;
    const int32_t margin = RoundToInt32(width / 2) + 1;
    reach = InflateIntRect(extent, margin, margin);
    if (span > MaxSpanOf(words.function())) {
      // The pen of what is drawn is no wider than the view, and its outlines are cut to it.
      playback.stopped = !ScopedWorkAllowance::SpendOnPlayedRecord(words.bytes(), reach);
      if (playback.stopped) return 0;
      const std::optional<FarRecordDrawn> drawn = DrawFarRecord(dc, words);
      if (!drawn) {
        playback.lost_sight |= ToDoubleRect(reach).Overlaps(ClipBoxOf(dc, PixelMapping(dc)));
        return 1;
      }
      playback.stopped =
          !ScopedWorkAllowance::SpendOnPiece(drawn->points) ||
          (width > 0 && drawn->stroked_by_gdi && !ScopedWorkAllowance::SpendOnWidePen(width, drawn->points));
      return !playback.stopped;
    }
    if (width > 0) {
      // A curve is weighed by as much of it as its pen may reach the view from; where the view is not known, by the
      // whole reach of its pen.
      const std::optional<size_t> curve = outline->corners == 0 ? CurvePixelsWithinReach(dc, words, pen) : std::nullopt;
      const bool left = curve ? ScopedWorkAllowance::SpendOnWidePenCurve(width, *curve)
                              : ScopedWorkAllowance::SpendOnWidePen(width, outline->corners,
                                                                    outline->corners == 0 ? reach : kEmptyIntRect);
      if (!left) {
        playback.stopped = true;
        return 0;
      }
    }
  }
  if (playback.rasterized && !ScopedWorkAllowance::SpendOnPlayedRecord(words.bytes(), reach)) {
    playback.stopped = true;
    return 0;
  }
  PlayMetaFileRecord(dc, objects, record, count);
  return 1;
}

}  // namespace

bool CGdiDevice::PlayMetafile(HMETAFILE metafile, const IntRect& destination, const IntRect* source) {
  const bool is_metafile = record().device_class == DeviceClass::Metafile;
  // Where GDI draws the records, each is weighed as it comes, by what can be seen of it.
  const size_t recorded = is_metafile ? GetMetaFileBitsEx(metafile, 0, nullptr) : 0;
  if (!ScopedWorkAllowance::SpendOnMetafile(recorded, destination)) return false;
  dc_state_->DCSelectClipRegion(clip_region_.get());
  ScopedSavedDC saved(dc_);
  if (!saved) return false;

  // Without a frame, the window starts at the origin with the viewport's extent, for a picture that sets neither.
  const IntRect window = source ? *source : IntRect{0, 0, destination.Width(), destination.Height()};
  SetMapMode(dc_, MM_ANISOTROPIC);
  SetViewportOrgEx(dc_, destination.left, destination.top, nullptr);
  SetViewportExtEx(dc_, destination.Width(), destination.Height(), nullptr);
  SetWindowOrgEx(dc_, window.left, window.top, nullptr);
  SetWindowExtEx(dc_, window.Width(), window.Height(), nullptr);
  SetDefaultAttributes(dc_);
  played_text_ = {};
  Playback playback{.rasterized = !is_metafile,
                    .on_display = record().device_class == DeviceClass::Display,
                    .on_printer = record().device_class == DeviceClass::Printer,
                    .destination = destination,
                    .text = played_text_};
  EnumMetaFile(dc_, metafile, PlayRecord, reinterpret_cast<LPARAM>(&playback));

  // This also undoes saves that the picture left open.
  return saved.Restore() && !playback.stopped && !playback.lost_sight;
}

}  // namespace vrt
