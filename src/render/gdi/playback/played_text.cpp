#include "render/gdi/playback/played_text.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "geometry/rounding.h"
#include "render/device/work_allowance.h"
#include "render/gdi/safe_box.h"
#include "render/gdi/traced_path_fill.h"
#include "text/fonts/charsets.h"

namespace vrt {
namespace {

// Glyphs higher or wider than this, in pixels, are filled from their outlines on a screen or bitmap, as the engine's
// own text is: GDI would render each whole.
constexpr double kLargestDisplayGlyph = 2048;
// Glyphs up to this size, in pixels, are traced as the DC maps them. GDI keeps a glyph's outline in 16.16 fixed point
// about its origin, which wraps beyond 32,767 pixels.
constexpr double kLargestTracedGlyph = 24576;
// GDI traces nothing of glyphs higher than this, whose em it cannot hold, however wide.
constexpr double kLargestTracedEm = 65000;
// GDI renders a glyph's black box whole, at a byte a pixel or more: one of more pixels than this takes more memory
// than any picture may, and is never handed to it.
constexpr double kMostGlyphPixels = 1 << 24;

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
  const auto unwrap = [&](LONG& coordinate, double own_origin, double own_factor, double placed) {
    const double turns = std::round(((placed - own_origin) / own_factor - coordinate) / kWrap);
    const double unwrapped = coordinate + turns * kWrap;
    if (std::abs(own_origin + unwrapped * own_factor - placed) > slack || std::abs(unwrapped) > INT32_MAX) {
      return false;
    }
    coordinate = static_cast<LONG>(unwrapped);
    return true;
  };
  for (size_t i = 0; i < traced.points.size(); ++i) {
    const DoublePoint placed = coarse.Place(smaller.points[i]);
    if (!unwrap(traced.points[i].x, own.origin.x, own.factor.x, placed.x) ||
        !unwrap(traced.points[i].y, own.origin.y, own.factor.y, placed.y)) {
      return std::nullopt;
    }
  }
  // Its own bounds are those of its points as they wrapped.
  traced.bounds = smaller.bounds;
  return traced;
}

// The record traced `factor` times smaller than the DC maps it, about where the text starts. The current position
// moves as the text moves it. Where `down` is smaller, the glyphs are shrunk down only about that much: traced in the
// same font made higher by as much, which is only for upright glyphs whose width the font sets, without advances down.
std::optional<TracedText> TraceSmaller(HDC dc, HANDLETABLE* objects, METARECORD* record, int count,
                                       const RecordText& text, double factor, double down = 0) {
  const PixelMapping mapping(dc);
  POINT about = text.point;
  if (GetTextAlign(dc) & TA_UPDATECP) GetCurrentPositionEx(dc, &about);
  DoublePoint placed{factor, factor};
  UniqueFont higher;
  LOGFONTA font{};
  if (down > 0 && down < factor && GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font)) {
    // Whole in logical units; the DC shrinks it by `factor`.
    const double height = std::round(font.lfHeight * factor / down);
    if (font.lfHeight != 0 && std::abs(height) <= INT32_MAX) {
      const LONG given = std::exchange(font.lfHeight, static_cast<LONG>(height));
      higher.reset(CreateFontIndirectA(&font));
      if (higher) placed.y = factor * given / height;
    }
  }
  std::optional<TracedText> traced;
  POINT moved{};
  {
    const ScopedSmallerScale scale(dc, factor, about);
    if (!scale.held()) return std::nullopt;
    if (higher) SelectObject(dc, higher.get());
    traced = TraceAsMapped(dc, objects, record, count, text);
    GetCurrentPositionEx(dc, &moved);
  }
  MoveToEx(dc, moved.x, moved.y, nullptr);
  if (traced) traced->placement = TracedPathPlacement{mapping.Map(about), placed};
  return traced;
}

// How large a record's glyphs are on the device, in pixels, for the scale at which they are traced.
struct GlyphExtent {
  double height = 0;  // of the font's cells
  double size = 0;    // that or the width of its widest glyph, whichever is larger
  // Upright glyphs of a font drawn at the width that it sets, whose points lie no further up or down from their
  // origin than the cells' height.
  bool set_width_upright = false;
};

// As TraceAsMapped. Glyphs too large to trace as mapped are traced smaller by a whole factor, about where the text
// starts, which lies on the same pixel at either scale. Upright glyphs whose width the font sets are shrunk down no
// more than their height needs: GDI makes them as wide as their height in whole pixels gives, so that traced lower
// they would stray across by a share of their whole width. They are traced again as large as GDI lays out their em,
// however wide, as mapped where it can, and that path is taken where it can be told from the smaller one, for it is
// the nearer.
std::optional<TracedText> TraceText(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, const RecordText& text,
                                    const GlyphExtent& glyphs) {
  const double across = TracingFactor(glyphs.size);
  if (across <= 1) return TraceAsMapped(dc, objects, record, count, text);
  POINT start{};
  GetCurrentPositionEx(dc, &start);
  const bool narrowed = glyphs.set_width_upright && !text.pairs();
  std::optional<TracedText> smaller =
      TraceSmaller(dc, objects, record, count, text, across, narrowed ? TracingFactor(glyphs.height) : across);
  const double larger_factor = TracingFactor(glyphs.height, kLargestTracedEm);
  if (!smaller || larger_factor >= across) return smaller;
  POINT moved{};
  GetCurrentPositionEx(dc, &moved);
  MoveToEx(dc, start.x, start.y, nullptr);
  std::optional<TracedText> larger = larger_factor > 1 ? TraceSmaller(dc, objects, record, count, text, larger_factor)
                                                       : TraceAsMapped(dc, objects, record, count, text);
  // Traced smaller, each point, the font's height and each advance before it are rounded to a pixel of that scale.
  const double slack = across * (2 + static_cast<double>(text.bytes.size())) + 2;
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
    LOGFONTA font{};
    set_width_upright_ = GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) && font.lfWidth != 0 &&
                         font.lfEscapement % 3600 == 0;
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
  GlyphExtent extent() const { return {height_, size(), set_width_upright_}; }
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
  bool set_width_upright_ = false;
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
  const DoublePoint factor = traced.placement ? traced.placement->factor : DoublePoint{1, 1};
  LOGFONTA in_pixels = font;
  in_pixels.lfHeight = RoundToInt32(font.lfHeight * mapping.down() / factor.y);
  in_pixels.lfWidth = RoundToInt32(font.lfWidth * mapping.across() / factor.x);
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
    const int32_t ascent = RoundToInt32(metrics.tmAscent * factor.y);
    const int32_t descent = RoundToInt32(metrics.tmDescent * factor.y);
    double width = text.spacing() * mapping.across();
    if (text.advances.empty()) {
      SIZE extent{};
      GetTextExtentPoint32A(dc, reinterpret_cast<const char*>(text.bytes.data()), static_cast<int>(text.bytes.size()),
                            &extent);
      width = extent.cx * factor.x;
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

}  // namespace

void PlayText(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, const RecordText& text) {
  if (!text.pairs()) {
    PlayMetaFileRecord(dc, objects, record, count);
    return;
  }
  ExtTextOutA(dc, text.point.x, text.point.y, text.options, text.rect ? &text.stored_rect : nullptr,
              reinterpret_cast<const char*>(text.bytes.data()), static_cast<UINT>(text.bytes.size()),
              text.advances.empty() ? nullptr : text.advances.data());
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
  const std::optional<TracedText> traced = TraceText(dc, objects, record, count, text, glyphs.extent());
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

}  // namespace vrt
