// How a played metafile record's logical units, clip box and pen fall on the device's pixels.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "geometry/point.h"
#include "geometry/rect.h"
#include "platform/handles.h"
#include "platform/windows.h"

namespace vrt {

// From the DC's logical units to its pixels; a metafile sets no world transform.
class PixelMapping {
 public:
  explicit PixelMapping(HDC dc);

  // Pixels for each logical unit.
  double across() const { return std::abs(scale_x_); }
  double down() const { return std::abs(scale_y_); }

  DoublePoint Map(POINT logical) const { return {x(logical.x), y(logical.y)}; }
  // Where GDI puts the point on the device, rounded to a pixel as it rounds it, in doubles: it may lie beyond what 32
  // bits hold, where GDI's own mapping of points answers nothing of use.
  DoublePoint OnDevice(POINT logical) const;

  DoubleRect Map(const DoubleRect& logical) const;

 private:
  double x(double logical) const { return (logical - window_origin_.x) * scale_x_ + viewport_origin_.x; }
  double y(double logical) const { return (logical - window_origin_.y) * scale_y_ + viewport_origin_.y; }

  POINT window_origin_{};
  POINT viewport_origin_{};
  double scale_x_ = 1;
  double scale_y_ = 1;
};

inline constexpr DoubleRect kEverywhere{-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX};

IntRect ToIntRect(const DoubleRect& rect);

// In pixels; empty where nothing can be painted.
DoubleRect ClipBoxOf(HDC dc, const PixelMapping& mapping);

// Maps device pixels one to one, until the scope ends.
class ScopedPixelUnits {
 public:
  explicit ScopedPixelUnits(HDC dc);

 private:
  ScopedSavedDC saved_;
};

// The pen that the DC has selected, as it strokes in device pixels.
struct WidePen {
  double width = 0;  // none for a pen of a pixel or less
  bool inside_frame = false;
};

WidePen WidePenOf(HDC dc);

// The DC's pen as it strokes in device pixels, for drawing with them mapped one to one; `width` pixels wide where
// given.
class PenInPixels {
 public:
  explicit PenInPixels(HDC dc, std::optional<double> width = std::nullopt);

  // Null for no pen.
  HGDIOBJ get() const { return pen_ ? static_cast<HGDIOBJ>(pen_.get()) : GetStockObject(NULL_PEN); }
  // In whole pixels, however far beyond 32 bits.
  double width() const { return pen_ ? width_ : 0; }
  COLORREF colour() const { return colour_; }
  // GDI draws the pen of a box of this style within the box.
  bool inside_frame() const { return inside_frame_; }

 private:
  UniquePen pen_;
  double width_ = 0;
  COLORREF colour_ = 0;
  bool inside_frame_ = false;
};

}  // namespace vrt
