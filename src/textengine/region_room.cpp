/*
 * Finds a place for a line by moving a candidate corner down and to the right through the region's
 * spans. Run picks the span that holds the corner, and FollowBandsDown checks the bands below it.
 * When that check fails, it has already changed top_, x_ or y_, and Run goes on from there. The
 * search ends with a room, at the end of the spans, or when the budget is spent.
 */
#include "textengine/region_room.h"

#include <algorithm>
#include <cstdlib>

namespace vrt {
namespace {

// Works relative to the region's origin. The room's top left corner (x_, y_) is tried in the span `top_`.
class RoomSearch {
 public:
  RoomSearch(const TlSpanRegion& region, const TlRoomRequest& request, TlLayoutBudget& budget)
      : region_(region),
        request_(request),
        budget_(budget),
        step_(std::abs(int64_t{request.step})),
        top_(region.spans.begin()),
        end_(region.spans.end()),
        x_(request.start_x - region.origin.x),
        y_(request.start_y - region.origin.y) {}

  std::optional<TlRect> Run() {
    const int64_t extent_top = TlSpanRegionLocalTop(region_, 0);
    if (step_ == 0) {
      // Without a step start_y is ignored, but x_ still begins at start_x.
      y_ = extent_top;
    } else if (y_ < extent_top) {
      StepDownTo(extent_top);
    }
    while (top_ != end_ && !budget_.spent()) {
      budget_.Spend(TlLayoutBudget::kSearchStep);
      if (EndsAbove(*top_, y_)) {
        // The binary search relies on spans ordered by y, and costs one search step however many
        // spans it passes.
        top_ = std::partition_point(top_, end_, [this](const TlSpan& span) { return EndsAbove(span, y_); });
      } else if (top_->y > y_) {
        StepDownTo(top_->y);
      } else if (!WideEnough(*top_)) {
        ++top_;
      } else if (const std::optional<int64_t> right = FollowBandsDown()) {
        const TlPoint origin = region_.origin;
        return TlRectFromEdges(origin.x + x_, origin.y + y_, origin.x + *right, origin.y + y_ + request_.height);
      }
    }
    return std::nullopt;
  }

 private:
  using Cursor = std::vector<TlSpan>::const_iterator;

  // The lower edge is exclusive: a span at y 0 with a band height of 8 ends above 8.
  bool EndsAbove(const TlSpan& span, int64_t y) const { return int64_t{span.y} + region_.band_height <= y; }
  bool WideEnough(const TlSpan& span) const { return std::max<int64_t>(span.left, x_) + request_.width <= span.right; }

  // Takes whole steps until `y` is reached; without a step the search is over.
  void StepDownTo(int64_t y) {
    if (step_ == 0) {
      top_ = end_;
      return;
    }
    // Rounds the distance up to whole steps: from 10 to 17 with step 4 it adds 8 and lands on 18.
    // A target of y_ + 1 gives exactly one step.
    y_ += (y - y_ + step_ - 1) / step_ * step_;
    // The start's x belongs to the first height, so a lower one begins at the region's left edge
    // again.
    x_ = int64_t{region_.extent.x} - region_.origin.x;
  }

  template <class Predicate>
  Cursor SkipWhile(Cursor span, Predicate skip) {
    for (; span != end_ && skip(*span); ++span) budget_.Spend(TlLayoutBudget::kSearchStep);
    return span;
  }

  // The right edge that all bands down to the line's bottom leave open. Without one, the search has moved on.
  std::optional<int64_t> FollowBandsDown() {
    x_ = std::max<int64_t>(x_, top_->left);
    int64_t right = top_->right;
    Cursor span = top_;
    for (int64_t y = y_ + region_.band_height;; y += region_.band_height) {
      span = SkipWhile(span, [&](const TlSpan& s) { return EndsAbove(s, y); });
      const bool band_is_missing = span == end_ || span->y > y;
      if (!band_is_missing) span = SkipWhile(span, [&](const TlSpan& s) { return s.y <= y && s.right <= x_; });
      if (band_is_missing || span == end_) {
        // With a band absent, the search resumes at the first span beyond it. At the end of the
        // list top_ equals end_, which stops Run.
        top_ = span;
        return std::nullopt;
      }
      if (span->left <= x_) span = SkipWhile(span, [&](const TlSpan& s) { return s.y <= y && !WideEnough(s); });
      if (span == end_ || span->y > y) {
        ++top_;
        StepDownTo(y_ + 1);
        return std::nullopt;
      }
      if (span->left > x_) {
        // The height stays, and Run tests the same top span again for width from the new x_.
        x_ = span->left;
        return std::nullopt;
      }
      // The room is as wide as its narrowest band: right edges of 90, 70 and 80 leave 70.
      right = std::min<int64_t>(right, span->right);
      if (int64_t{span->y} + region_.band_height >= y_ + request_.height) return right;
    }
  }

  const TlSpanRegion& region_;
  const TlRoomRequest& request_;
  TlLayoutBudget& budget_;
  const int64_t step_;
  Cursor top_;
  const Cursor end_;
  int64_t x_;
  int64_t y_;
};

}  // namespace

std::optional<TlRect> TlFindLineRoomInRegion(const TlSpanRegion& region, const TlRoomRequest& request,
                                             TlLayoutBudget& budget) {
  return RoomSearch(region, request, budget).Run();
}

}  // namespace vrt
