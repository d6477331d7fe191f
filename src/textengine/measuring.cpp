/*
 * Works out how wide characters are by scaling the widths that the host gives for the current
 * style. Single-byte widths are kept in the style's `advances` after the first request, while
 * double-byte ones are asked of the host each time. Advances, hang widths and extents are all read
 * from or written to `context.current`, so a style must be selected first, and again after a
 * change of direction.
 */
#include "textengine/measuring.h"

#include <cmath>

#include "base/checked.h"
#include "geometry/rounding.h"
#include "textengine/context.h"

namespace vrt {
namespace {

constexpr int32_t kEm = 1000;
// Hang shares count in ten thousandths of the character's width: a share of 5000 of a width of 333
// gives 166.
constexpr int64_t kWholeAdvance = 10000;

int32_t ScaledHostWidth(TlContext& context, TlCode code) {
  return TlRoundHalfUp(context.host.GetStyleCharWidth(context.current.style, code) * context.current.scale);
}

int32_t MeasureSingleByte(TlContext& context, TlCode code) {
  const TlCurrentStyle& current = context.current;
  switch (code) {
    case kTlEndOfText: return 0;
    case kTlHardHyphen:
    case kTlSoftHyphen: return current.hyphen_width;
    case kTlFigureSpace: return ScaledHostWidth(context, '0');
    case kTlThinSpace: return TlRoundHalfUp(167 * current.scale);
    case kTlEnSpace: return TlRoundHalfUp(kEm / 2 * current.scale);
    case kTlEmSpace: return TlRoundHalfUp(kEm * current.scale);
    default: return ScaledHostWidth(context, code);
  }
}

// The code is used directly as a position in `advances`, so it must be below kTlFirstDoubleByte.
// What is kept has no tracking in it.
int32_t CachedWidth(TlContext& context, TlCode code) {
  int32_t& width = context.current.advances[code];
  if (width == TlCurrentStyle::kUnmeasured) width = MeasureSingleByte(context, code);
  return width;
}

int32_t HangWidth(TlContext& context, TlCode code, int64_t share) {
  return code < kTlFirstDoubleByte ? SaturateToInt32(share * CachedWidth(context, code) / kWholeAdvance) : 0;
}

}  // namespace

void TlForgetStyle(TlContext& context, TlStyle style) {
  if (context.current.style == style) context.current.style = nullptr;
}

void TlSetDirection(TlContext& context, TlTextDirection direction) {
  context.direction = direction;
  context.host.SetTextHostDirection(direction);
  // The extents depend on the direction, so those of the current style no longer hold.
  TlForgetStyle(context, context.current.style);
}

int32_t TlCharAdvance(TlContext& context, TlCode code) {
  const bool single_byte = code < kTlFirstDoubleByte;
  const int64_t width = single_byte ? CachedWidth(context, code) : ScaledHostWidth(context, code);
  return single_byte && width == 0 ? 0 : SaturateToInt32(width + context.current.tracking);
}

int32_t TlLeadingHangWidth(TlContext& context, TlCode code) {
  return HangWidth(context, code, context.host.TlLeadingHangScale(context.current.style));
}

int32_t TlTrailingHangWidth(TlContext& context, TlCode code) {
  return HangWidth(context, code, context.host.TlTrailingHangScale(context.current.style));
}

int32_t TlPairKern(TlContext& context, TlCode first, TlCode second) {
  return TlPairKernScaled(context, first, second, 1.0);
}

int32_t TlPairKernScaled(TlContext& context, TlCode first, TlCode second, double factor) {
  const int32_t kerning = context.host.GetPairKerning(context.current.style, first, second);
  // The fraction is cut off before scaling: -25 at a factor of 0.5 gives -12, which a scale of 10
  // turns into -120.
  return RoundToInt32(std::trunc(kerning * factor) * context.current.scale);
}

void TlComputeFontExtents(TlContext& context) {
  constexpr double kRadiansPerAngleUnit = 3.14159 / 18000;
  TlCurrentStyle& current = context.current;
  const TlEmMetrics em = context.host.GetFontEmMetrics(current.style);
  const double points = std::trunc(current.point_size), scale = std::trunc(current.scale);
  // The angle counts in hundredths of a degree: 1200 is 12 degrees, and moves the top of a font
  // size of 12000 by about 2551. A negative angle gives a negative slant, which pushes the left
  // edge further left.
  const double slant = RoundToInt32(current.font_size * std::tan(current.italic_angle * kRadiansPerAngleUnit));
  const double forward_slant = current.italic_angle > 0 ? slant : 0;
  const double backward_slant = current.italic_angle < 0 ? slant : 0;

  // In a vertical line the x edges of the em box give the ascent and the descent, and its y edges
  // the extents along the line.
  if (context.direction.second == kTlVertical.second) {
    current.left_extent = RoundToInt32(-scale * em.y0);
    current.right_extent = RoundToInt32(scale * em.y1);
    current.ascent = RoundToInt32(-points * em.x1 - forward_slant);
    current.descent = RoundToInt32(-points * em.x0 + backward_slant);
  } else {
    current.left_extent = RoundToInt32(scale * em.x0 + backward_slant);
    current.right_extent = RoundToInt32(scale * em.x1 + forward_slant);
    current.ascent = RoundToInt32(-points * em.y0);
    current.descent = RoundToInt32(-points * em.y1);
  }
}

TlFieldPlacement TlGetFieldPlacement(TlContext& context, TlFontData font, TlCode code) {
  if (!TlIsFieldCode(code)) return {};
  return context.host.HostFieldPlacement(font, code).value_or(TlFieldPlacement{});
}

int32_t TlRoundHalfUp(double value) { return TruncateToInt32(value + 0.5); }

int32_t TlFieldWidth(int32_t font_size, int32_t value) {
  // The division is one of integers, so a font size of 12500 counts as 12, and a value of 40 gives
  // 480.
  return TlRoundHalfUp(static_cast<double>(font_size / kEm) * value);
}

}  // namespace vrt
