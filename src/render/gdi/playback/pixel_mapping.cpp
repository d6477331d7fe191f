#include "render/gdi/playback/pixel_mapping.h"

#include <algorithm>

#include "geometry/rounding.h"

namespace vrt {
namespace {

// The width of the pen on the device, as GDI maps it: the span between its ends, each mapped to a pixel.
double DeviceWidthOf(HDC dc, const LOGPEN& pen) {
  const PixelMapping mapping(dc);
  return std::abs(mapping.OnDevice({pen.lopnWidth.x, 0}).x - mapping.OnDevice({0, 0}).x);
}

}  // namespace

PixelMapping::PixelMapping(HDC dc) {
  SIZE window{1, 1}, viewport{1, 1};
  GetWindowOrgEx(dc, &window_origin_);
  GetViewportOrgEx(dc, &viewport_origin_);
  GetWindowExtEx(dc, &window);
  GetViewportExtEx(dc, &viewport);
  scale_x_ = window.cx ? 1.0 * viewport.cx / window.cx : 1;
  scale_y_ = window.cy ? 1.0 * viewport.cy / window.cy : 1;
}

DoublePoint PixelMapping::OnDevice(POINT logical) const {
  // As GDI works it out: each coordinate times the scale, plus the origin's offset.
  const auto place = [](LONG at, double scale, LONG window, LONG viewport) {
    return std::floor(at * scale + (viewport - window * scale) + 0.5);
  };
  return {place(logical.x, scale_x_, window_origin_.x, viewport_origin_.x),
          place(logical.y, scale_y_, window_origin_.y, viewport_origin_.y)};
}

DoubleRect PixelMapping::Map(const DoubleRect& logical) const {
  const auto [left, right] = std::minmax({x(logical.left), x(logical.right)});
  const auto [top, bottom] = std::minmax({y(logical.top), y(logical.bottom)});
  return {left, top, right, bottom};
}

IntRect ToIntRect(const DoubleRect& rect) {
  return {RoundToInt32(rect.left), RoundToInt32(rect.top), RoundToInt32(rect.right), RoundToInt32(rect.bottom)};
}

DoubleRect ClipBoxOf(HDC dc, const PixelMapping& mapping) {
  RECT box{};
  switch (GetClipBox(dc, &box)) {
    case NULLREGION: return kEmptyDoubleRect;
    case ERROR: return kEverywhere;
    default: return mapping.Map(ToDoubleRect(IntRect{box.left, box.top, box.right, box.bottom}));
  }
}

ScopedPixelUnits::ScopedPixelUnits(HDC dc) : saved_(dc) {
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

WidePen WidePenOf(HDC dc) {
  LOGPEN pen{};
  if (!GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen) || pen.lopnStyle == PS_NULL) return {};
  const double width = DeviceWidthOf(dc, pen);
  if (width <= 1) return {};
  return {width, (pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME};
}

PenInPixels::PenInPixels(HDC dc, std::optional<double> width) {
  LOGPEN pen{};
  GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
  const UINT style = pen.lopnStyle & PS_STYLE_MASK;
  if (style == PS_NULL) return;
  const double mapped = width.value_or(DeviceWidthOf(dc, pen));
  // A pen of no width, or one that maps to a pixel or less, strokes a pixel wide.
  const double pixels = mapped > 1 ? std::round(mapped) : std::min<LONG>(pen.lopnWidth.x, 1);
  width_ = std::max(pixels, 1.0);
  colour_ = pen.lopnColor;
  inside_frame_ = style == PS_INSIDEFRAME && width_ > 1;
  // GDI keeps the pen of a rectangle of this style within it, and strokes other figures with it as with a solid pen.
  // Only a pen that GDI can hold is handed to it.
  pen_.reset(CreatePen(static_cast<int>(style), RoundToInt32(pixels), pen.lopnColor));
}

}  // namespace vrt
