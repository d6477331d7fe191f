// The operations that build a new region from old ones: set operations, inset and outset.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "base/checked.h"
#include "textengine/span_region.h"

namespace vrt {
namespace {

// Sorted, in absolute coordinates.
using Spans = std::vector<TlSpan>;

// A `dy` below zero moves the spans up. One shift applies to the whole list, so short of clamping
// it stays sorted, as the set functions below need.
Spans AbsoluteSpans(const TlSpanRegion& region, int64_t dy = 0) {
  Spans spans;
  spans.reserve(region.spans.size());
  const int64_t x = region.origin.x, y = region.origin.y + dy;
  for (const TlSpan& span : region.spans) {
    spans.push_back({SaturateToInt32(span.left + x), SaturateToInt32(span.right + x), SaturateToInt32(span.y + y)});
  }
  return spans;
}

// Bounds that lie within a band of the extent keep their finer top and bottom.
void NormalizeSpanBounds(TlSpanRegion& region) {
  const TlRect& extent = region.extent;
  int64_t top = region.bounds.y, bottom = region.bounds.bottom();
  // With height 1053 and a top of 100, an extent that starts at 0 keeps the 100, since the band
  // merely rounds it outwards. An extent that starts at 1053 has lost that band, so its own top is
  // taken.
  if (extent.y > top || extent.y < top - region.band_height) top = extent.y;
  if (extent.bottom() < bottom || extent.bottom() > bottom + region.band_height) bottom = extent.bottom();
  region.bounds = TlRectFromEdges(extent.x, top, extent.right(), bottom);
}

// Builds the result apart from `target` and moves it in at the end. That is why a target may be
// one of the operands and stays as it was when a span does not fit.
TlStatus Rebuild(TlSpanRegion& target, int32_t band_height, const Spans& spans, const TlRect& bounds = {}) {
  TlSpanRegion result(band_height);
  for (const TlSpan& span : spans) {
    if (const TlStatus status = TlAddSpan(result, span.left, span.right, span.y); status != TlStatus::Ok) return status;
  }
  // `bounds` may refer into `target`, as when a region is subtracted from in place, so it is
  // copied before the target is replaced.
  result.bounds = bounds;
  NormalizeSpanBounds(result);
  target = std::move(result);
  return TlStatus::Ok;
}

// Keeps the order but not the distance between spans: those from `a` and `b` may overlap until
// Coalesce joins them.
Spans Interleave(const Spans& a, const Spans& b) {
  Spans all;
  std::ranges::merge(a, b, std::back_inserter(all), TlSpan::Before);
  return all;
}

// Joins the spans that overlap or touch.
Spans Coalesce(const Spans& spans) {
  Spans joined;
  for (const TlSpan& span : spans) {
    // Touching counts as overlapping, so [0, 10) and [10, 20) become [0, 20). Only the last joined
    // span needs a look, because the input is sorted.
    if (!joined.empty() && joined.back().y == span.y && span.left <= joined.back().right) {
      // The maximum keeps the longer end when a span lies inside the one before: [0, 30) and [5,
      // 10) stay [0, 30).
      joined.back().right = std::max(joined.back().right, span.right);
    } else {
      joined.push_back(span);
    }
  }
  return joined;
}

Spans Intersection(const Spans& first, const Spans& second) {
  Spans common;
  auto a = first.begin(), b = second.begin();
  while (a != first.end() && b != second.end()) {
    if (a->y != b->y) {
      ++(a->y < b->y ? a : b);
      continue;
    }
    const TlSpan span{std::max(a->left, b->left), std::min(a->right, b->right), a->y};
    if (span.left < span.right) common.push_back(span);
    // The span that ends first cannot meet anything further on, while the other still may. For [0,
    // 10) against [5, 8) and [9, 12), this yields [5, 8) and then [9, 10).
    ++(a->right < b->right ? a : b);
  }
  return common;
}

// Cuts each span of `first` from left to right, moving its left edge past every hole. [0, 100)
// with the holes [20, 30) and [90, 120) leaves [0, 20) and [30, 90).
Spans Difference(const Spans& first, const Spans& second) {
  Spans rest;
  auto hole = second.begin();
  for (TlSpan span : first) {
    while (hole != second.end() && (hole->y < span.y || (hole->y == span.y && hole->right <= span.left))) ++hole;
    for (; hole != second.end() && hole->y == span.y && hole->left < span.right; ++hole) {
      if (hole->left > span.left) rest.push_back({span.left, hole->left, span.y});
      span.left = std::max(span.left, hole->right);
      // Leaves the loop without advancing `hole`, as a hole that reaches past this span may also
      // cut the next one.
      if (span.left >= span.right) break;
    }
    if (span.left < span.right) rest.push_back(span);
  }
  return rest;
}

TlStatus InsetHorizontally(TlSpanRegion& region, int64_t dx) {
  if (dx == 0) return TlStatus::Ok;
  Spans spans = AbsoluteSpans(region);
  for (TlSpan& span : spans) span = {SaturateToInt32(span.left + dx), SaturateToInt32(span.right - dx), span.y};
  // Grown neighbours can meet, so they are joined: with -2, [0, 10) and [14, 20) become [-2, 22).
  // Shrinking needs no joining, and spans with no width left are dropped by TlAddSpan.
  return Rebuild(region, region.band_height, dx < 0 ? Coalesce(spans) : spans);
}

// Each round reaches three times as far as the one before, which leaves no band out.
TlStatus InsetVertically(TlSpanRegion& region, int64_t dy) {
  if (dy == 0) return TlStatus::Ok;
  // The rounds work on a copy, so a round that fails leaves `region` unchanged.
  TlSpanRegion work = region;
  int64_t remaining = std::abs(dy);
  for (int64_t step = region.band_height; remaining > 0; step *= 3) {
    // An inset by five bands takes rounds of 1, 3 and 1. After the first, a band already stands
    // for itself and its two neighbours, so a shift by three joins up without a gap.
    const int64_t reach = std::min(step, remaining);
    // The three lists must come from the same state of `work`, before Rebuild replaces it. When
    // shrinking, a band keeps only what the bands at `reach` above and below it cover too.
    const Spans above = AbsoluteSpans(work, -reach), here = AbsoluteSpans(work), below = AbsoluteSpans(work, reach);
    const Spans spans =
        dy > 0 ? Intersection(Intersection(below, here), above) : Coalesce(Interleave(Interleave(below, here), above));
    if (const TlStatus status = Rebuild(work, work.band_height, spans); status != TlStatus::Ok) return status;
    remaining -= reach;
  }
  region = std::move(work);
  return TlStatus::Ok;
}

// For amounts of opposite sign: the vertical pass starts from the result of the horizontal one,
// since neither a union nor an intersection would combine a growing and a shrinking direction.
TlStatus InsetInTurn(TlSpanRegion& region, int64_t dx, int64_t dy) {
  if (const TlStatus status = InsetHorizontally(region, dx); status != TlStatus::Ok) return status;
  return InsetVertically(region, TlRoundToBand(dy, region.band_height));
}

TlStatus InsetBoth(TlSpanRegion& region, int64_t dx, int64_t dy) {
  if (dx == 0 && dy == 0) return TlStatus::Ok;
  dy = TlRoundToBand(dy, region.band_height);
  // Taken before the horizontal pass overwrites `region`, so that both directions start from the
  // same shape.
  TlSpanRegion copy = region;
  if (const TlStatus status = InsetHorizontally(region, dx); status != TlStatus::Ok) return status;
  if (const TlStatus status = InsetVertically(copy, dy); status != TlStatus::Ok) return status;
  // Growing joins the widened and the heightened shape, which leaves the corners open. Shrinking
  // keeps what both passes kept.
  return dx > 0 || dy > 0 ? TlIntersectSpanRegions(region, copy, region) : TlUnionSpanRegions(region, copy, region);
}

TlStatus InsetInSteps(TlSpanRegion& region, int64_t amount) {
  const int64_t longest = 2 * int64_t{region.band_height};
  while (amount != 0) {
    // With height 1053, an amount of 5000 is applied as 2106, 2106 and 788. The last step still
    // moves whole bands vertically, so there 788 is rounded to 1053.
    const int64_t step = std::clamp(amount, -longest, longest);
    if (const TlStatus status = InsetBoth(region, step, step); status != TlStatus::Ok) return status;
    if (region.spans.empty()) break;
    amount -= step;
  }
  return TlStatus::Ok;
}

}  // namespace

TlStatus TlIntersectSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second, TlSpanRegion& target) {
  if (first.band_height != second.band_height) return TlStatus::BadArgument;
  // Extents that merely touch share no area, so this also skips the walk for them. The target
  // still gets the operands' band height.
  if (first.spans.empty() || second.spans.empty() || !TlRectTouchesSpanExtent(first.extent, second)) {
    target = TlSpanRegion(first.band_height);
    return TlStatus::Ok;
  }
  const TlRect &a = first.bounds, &b = second.bounds;
  const TlRect bounds = TlRectFromEdges(std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.right(), b.right()),
                                        std::min(a.bottom(), b.bottom()));
  return Rebuild(target, first.band_height, Intersection(AbsoluteSpans(first), AbsoluteSpans(second)), bounds);
}

TlStatus TlUnionSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second, TlSpanRegion& target) {
  if (first.band_height != second.band_height) return TlStatus::BadArgument;
  return Rebuild(target, first.band_height, Coalesce(Interleave(AbsoluteSpans(first), AbsoluteSpans(second))),
                 TlEnclosingRect(first.bounds, second.bounds));
}

TlStatus TlSubtractSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second, TlSpanRegion& target) {
  if (first.band_height != second.band_height) return TlStatus::BadArgument;
  return Rebuild(target, first.band_height, Difference(AbsoluteSpans(first), AbsoluteSpans(second)), first.bounds);
}

TlStatus TlXorSpanRegions(const TlSpanRegion& first, const TlSpanRegion& second, TlSpanRegion& target) {
  if (first.band_height != second.band_height) return TlStatus::BadArgument;
  const Spans a = AbsoluteSpans(first), b = AbsoluteSpans(second);
  // The two differences share no area, so interleaving them is enough: [0, 10) and [5, 15) give
  // [0, 5) and [10, 15).
  return Rebuild(target, first.band_height, Interleave(Difference(a, b), Difference(b, a)),
                 TlEnclosingRect(first.bounds, second.bounds));
}

TlStatus TlInsetSpanRegion(TlSpanRegion& region, int32_t dx, int32_t dy, bool stepped) {
  const TlRect old = region.bounds;
  region.bounds = TlRectFromEdges(int64_t{old.x} + dx, int64_t{old.y} + dy, old.right() - dx, old.bottom() - dy);
  // A zero in either direction does not count as opposite, so such a call goes on to InsetBoth.
  if ((dx < 0 && dy > 0) || (dx > 0 && dy < 0)) return InsetInTurn(region, dx, dy);
  return dx == dy && stepped ? InsetInSteps(region, dx) : InsetBoth(region, dx, dy);
}

}  // namespace vrt
