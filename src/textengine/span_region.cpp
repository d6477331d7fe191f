/*
 * Stores a region as spans sorted by y and then left, relative to an origin, so that a move shifts
 * the origin and the boxes but no span. Adding a span or setting a rectangle also sets the extent,
 * which the point test uses for a quick rejection before it searches the spans. That search relies
 * on the sort order, so spans that arrive in another order must go through TlSortSpans first.
 */
#include "textengine/span_region.h"

#include <algorithm>
#include <cstdlib>

#include "base/checked.h"

namespace vrt {
namespace {

void GrowSpanExtent(TlSpanRegion& region, int32_t left, int32_t right, int32_t y) {
  const TlRect box = TlRectFromEdges(left, y, right, int64_t{y} + region.band_height);
  // The extent of a region without spans is replaced, not widened, so this must run before the new
  // span is inserted.
  region.extent = region.spans.empty() ? box : TlEnclosingRect(region.extent, box);
}

void MoveRect(TlRect& rect, TlPoint by) {
  rect.x += by.x;
  rect.y += by.y;
}

}  // namespace

int64_t TlSnapToBand(int64_t value, int32_t band_height, TlSnap direction) {
  // The second remainder makes the distance count from the band's top for negative values too:
  // with height 10, -5 lies 5 below -10, so Down gives -10 and Up gives 0.
  const int64_t above = (value % band_height + band_height) % band_height;
  return value - above + (above != 0 && direction == TlSnap::Up ? band_height : 0);
}

int64_t TlRoundToBand(int64_t value, int32_t band_height) {
  const int64_t rest = std::abs(value % band_height);
  // Half a band or more goes away from zero: with height 1053, 526 becomes 1053 and -526 becomes
  // -1053, but 525 becomes 0. The zero test matters at height 1, where half a band is 0.
  const int64_t outwards = rest != 0 && rest >= band_height / 2 ? band_height - rest : -rest;
  return value < 0 ? value - outwards : value + outwards;
}

void TlClearSpanRegion(TlSpanRegion& region) {
  const uint32_t tag = region.tag;
  region = TlSpanRegion(region.band_height);
  region.tag = tag;
}

TlStatus TlAddSpan(TlSpanRegion& region, int32_t left, int32_t right, int32_t y) {
  if (right <= left) return TlStatus::Ok;
  if (region.spans.size() >= kTlMaxSpans) return TlStatus::NoMemory;
  if (region.spans.size() >= region.capacity) region.capacity += kTlSpanSlotGroup;
  GrowSpanExtent(region, left, right, y);
  const TlSpan span{left - region.origin.x, right - region.origin.x, y - region.origin.y};
  region.spans.insert(std::upper_bound(region.spans.begin(), region.spans.end(), span, TlSpan::Before), span);
  return TlStatus::Ok;
}

TlStatus TlSetSpanRegionFromRect(TlSpanRegion& region, const TlRect& rect) {
  const int64_t top = TlSnapToBand(rect.y, region.band_height, TlSnap::Down);
  const int64_t bottom = TlSnapToBand(rect.bottom(), region.band_height, TlSnap::Up);
  region.bounds = rect;
  region.extent = TlRectFromEdges(rect.x, top, rect.right(), bottom);
  region.origin = {};
  region.spans.clear();

  const int64_t bands = (bottom - top) / region.band_height;
  if (bands < 1 || std::cmp_greater(bands, kTlMaxSpans)) return TlStatus::NoMemory;
  const auto count = static_cast<size_t>(bands);
  if (count > region.capacity) {
    // 65 spans get 128 slots. The limit matters near the top, where 32704 spans would otherwise
    // get 32768.
    region.capacity = std::min((count / kTlSpanSlotGroup + 1) * kTlSpanSlotGroup, kTlMaxSpans);
  }
  region.spans.reserve(count);
  for (int64_t y = top; y < bottom; y += region.band_height) {
    region.spans.push_back({rect.x, SaturateToInt32(rect.right()), SaturateToInt32(y)});
  }
  return TlStatus::Ok;
}

void TlOffsetSpanRegion(TlSpanRegion& region, int32_t dx, int32_t dy) {
  // Rounding keeps the moved spans on the band grid, which set operations match by equal y.
  const TlPoint by{dx, SaturateToInt32(TlRoundToBand(dy, region.band_height))};
  region.origin += by;
  MoveRect(region.extent, by);
  MoveRect(region.bounds, by);
}

void TlSortSpans(TlSpanRegion& region) {
  if (!std::ranges::is_sorted(region.spans, TlSpan::Before)) std::ranges::stable_sort(region.spans, TlSpan::Before);
}

bool TlPointInSpanRegion(TlPoint point, const TlSpanRegion& region) {
  if (!TlRectTouchesSpanExtent({point.x, point.y, 1, 1}, region)) return false;
  const int64_t x = int64_t{point.x} - region.origin.x, y = int64_t{point.y} - region.origin.y;
  // Skips the bands that end at or above the point. The loop then tests the spans of its band one
  // by one.
  auto span = std::ranges::partition_point(region.spans, [&](TlSpan s) { return s.y <= y - region.band_height; });
  for (; span != region.spans.end() && span->y <= y; ++span) {
    if (span->left <= x && x < span->right) return true;
  }
  return false;
}

bool TlRectTouchesSpanExtent(const TlRect& rect, const TlSpanRegion& region) {
  const TlRect& extent = region.extent;
  return rect.x < extent.right() && extent.x < rect.right() && rect.y < extent.bottom() && extent.y < rect.bottom();
}

bool TlEqualSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second) {
  if (first.spans.empty() && second.spans.empty()) return true;
  // Equal shapes may have different origins: with x origins 100 and 40, a left of 0 in the first
  // matches 60 in the second.
  const TlPoint apart = first.origin - second.origin;
  return first.band_height == second.band_height && first.extent == second.extent &&
         std::ranges::equal(first.spans, second.spans, [apart](TlSpan a, TlSpan b) {
           return TlSpan{a.left + apart.x, a.right + apart.x, a.y + apart.y} == b;
         });
}

}  // namespace vrt
