/*
 * Makes a style current by fetching its format from the host and deriving widths and extents from
 * it, and releases the update list's memory on request. Selecting the current style again returns
 * early, which keeps the advances measured so far.
 */
#include "textengine/context.h"

#include "base/checked.h"
#include "textengine/measuring.h"

namespace vrt {

TlStatus TlSelectStyle(TlContext& context, TlStyle style) {
  if (!style) return TlStatus::BadArgument;
  TlCurrentStyle& current = context.current;
  if (style == current.style) return TlStatus::Ok;

  TlHost& host = context.host;
  // Replaces the whole structure, so fields set earlier would be lost; everything derived has to
  // follow.
  current = TlCurrentStyle{host.HostApplyStyle(style)};
  current.advances.fill(TlCurrentStyle::kUnmeasured);
  current.style = style;
  current.kind = host.HostStyleKind(style);
  // Rounds to whole thousands: 10499 gives 10, and 10500 gives 11.
  current.point_size = static_cast<double>((int64_t{current.font_size} + 500) / 1000);
  current.hyphenation.enabled = host.HasFieldSource(current.kind);
  current.hyphen_width = TlRoundHalfUp(host.GetStyleCharWidth(style, current.hyphenation.hyphen) * current.scale);
  current.rise_with_offset = SaturateToInt32(int64_t{current.rise} + host.GetRiseKindOffset(style, current.rise_kind));
  TlComputeFontExtents(context);
  return TlStatus::Ok;
}

size_t TlCompactContext(TlContext& context, Flags<TlCompactTarget> targets) {
  if (!targets.Has(TlCompactTarget::UpdateList)) return 0;
  const size_t released = context.updates.capacity() * sizeof(TlFrameUpdate);
  // A new vector is assigned because clear() would keep the capacity.
  context.updates = std::vector<TlFrameUpdate>();
  return released;
}

}  // namespace vrt
