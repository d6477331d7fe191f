// Span regions: the shapes that text wraps in, as horizontal spans on a grid of bands of equal height.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "textengine/rect.h"
#include "textengine/status.h"

namespace vrt {

// The band height of the regions made for text frames.
inline constexpr int32_t kTlFrameBandHeight = 1053;

// A region's record holds whole groups of span slots, counted in 16 bits. Operations that need more give NoMemory.
inline constexpr size_t kTlSpanSlotGroup = 64;
inline constexpr size_t kTlMaxSpans = 32704;

// Covers [left, right) of the band that starts at y.
struct TlSpan {
  // The order of a region's spans.
  static bool Before(const TlSpan& a, const TlSpan& b) { return a.y != b.y ? a.y < b.y : a.left < b.left; }
  bool operator==(const TlSpan&) const = default;

  int32_t left = 0;
  int32_t right = 0;
  int32_t y = 0;
};

struct TlSpanRegion {
  static constexpr uint32_t kTag = 0x7fffffff;

  TlSpanRegion() = default;
  explicit TlSpanRegion(int32_t band) : band_height(band) {}

  uint32_t tag = kTag;
  TlRect bounds;                             // the box of the shape that the region stands for
  TlRect extent;                             // the box of the spans, in whole bands
  TlPoint origin;                            // spans are relative to it; the two boxes are not
  int32_t band_height = kTlFrameBandHeight;  // above 0
  size_t capacity = kTlSpanSlotGroup;        // slots in the region's record
  std::vector<TlSpan> spans;                 // by y, then by left
};

enum class TlSnap { Down, Up };
int64_t TlSnapToBand(int64_t value, int32_t band_height, TlSnap direction);
int64_t TlRoundToBand(int64_t value, int32_t band_height);

// Keeps the band height and the tag.
void TlClearSpanRegion(TlSpanRegion& region);
// Takes absolute coordinates, ignores an empty span, and merges nothing.
TlStatus TlAddSpan(TlSpanRegion& region, int32_t left, int32_t right, int32_t y);
// NoMemory, leaving no spans, for a rectangle that covers no band or too many.
TlStatus TlSetSpanRegionFromRect(TlSpanRegion& region, const TlRect& rect);
// `dy` is rounded to whole bands.
void TlOffsetSpanRegion(TlSpanRegion& region, int32_t dx, int32_t dy);
// Restores the order of spans that came from a file.
void TlSortSpans(TlSpanRegion& region);

// `target` may be one of the operands, and is untouched after a failure. BadArgument for unequal band heights.
TlStatus TlIntersectSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second, TlSpanRegion& target);
TlStatus TlUnionSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second, TlSpanRegion& target);
TlStatus TlSubtractSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second, TlSpanRegion& target);
TlStatus TlXorSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second, TlSpanRegion& target);

// Negative amounts grow the region, without filling the corners. With `stepped`, equal amounts are applied two bands at
// a time, which bevels them.
TlStatus TlInsetSpanRegion(TlSpanRegion& region, int32_t dx, int32_t dy, bool stepped);

bool TlPointInSpanRegion(TlPoint point, const TlSpanRegion& region);
bool TlRectTouchesSpanExtent(const TlRect& rect, const TlSpanRegion& region);
bool TlEqualSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second);
inline bool TlIsSpanRegionEmpty(const TlSpanRegion& region) { return region.spans.empty(); }
inline int32_t TlGetSpanBandHeight(const TlSpanRegion& region) { return region.band_height; }
inline int64_t TlSpanRegionBottom(const TlSpanRegion& region) { return region.bounds.bottom(); }
inline int64_t TlSpanRegionLocalTop(const TlSpanRegion& region, int32_t amount) {
  return int64_t{region.extent.y} - region.origin.y + amount;
}
constexpr size_t TlSpanRegionRecordSize(size_t slots) { return 56 + 12 * slots; }

}  // namespace vrt
