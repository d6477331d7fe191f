#include "raster/scan/polygon_scanner.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "geometry/edge_span.h"
#include "geometry/monotone_chains.h"

namespace vrt {
namespace {

// Follows one monotone chain from its top to its bottom, whichever way the outline runs along it.
class ChainCursor {
 public:
  ChainCursor(PointSpan polygon, MonotoneChain chain, size_t order)
      : polygon_(polygon),
        upward_(polygon[chain.last].y < polygon[chain.first].y),
        upper_(upward_ ? chain.last : chain.first),
        end_(upward_ ? chain.first : chain.last),
        top_(polygon[upper_].y),
        order_(order) {}

  int32_t top() const { return top_; }
  int32_t bottom() const { return polygon_[end_].y; }
  bool upward() const { return upward_; }
  size_t order() const { return order_; }

  // The extent of all the chain's edges on a row. Rows must ascend, and lie between top and bottom.
  EdgeRowSpan SpanOn(int32_t row, bool crossing_only) {
    while (polygon_[Lower()].y < row) upper_ = Lower();
    EdgeRowSpan span = EdgeSpanOn(row, crossing_only);
    while (polygon_[Lower()].y == row && Lower() != end_) {
      upper_ = Lower();
      const EdgeRowSpan next = EdgeSpanOn(row, crossing_only);
      span = {std::min(span.x1, next.x1), std::max(span.x2, next.x2)};
    }
    return span;
  }

 private:
  size_t Lower() const {
    if (upward_) return (upper_ == 0 ? polygon_.size() : upper_) - 1;
    return upper_ + 1 == polygon_.size() ? 0 : upper_ + 1;
  }
  EdgeRowSpan EdgeSpanOn(int32_t row, bool crossing_only) const {
    const IntPoint upper = polygon_[upper_];
    const IntPoint lower = polygon_[Lower()];
    return upward_ ? GetEdgeRowSpan(lower, upper, row, crossing_only)
                   : GetEdgeRowSpan(upper, lower, row, crossing_only);
  }

  PointSpan polygon_;
  bool upward_;
  size_t upper_;  // the upper vertex of the current edge
  size_t end_;
  int32_t top_;
  size_t order_;  // among all the chains, in outline order
};

struct RowSpan {
  EdgeRowSpan pixels;
  bool upward = false;
  size_t order = 0;
};

// Of spans that begin together, that of the later chain comes first.
bool Precedes(const RowSpan& a, const RowSpan& b) {
  return std::tie(a.pixels.x1, b.order) < std::tie(b.pixels.x1, a.order);
}

}  // namespace

// The state of one ScanPolygons call. Only the chains that touch a row are looked at for it.
class CPolygonScanner::Sweep {
 public:
  Sweep(CPolygonScanner& scanner, std::span<const Polyline> polygons) : scanner_(scanner), options_(scanner.options_) {
    for (const Polyline& polygon : polygons) {
      if (!polygon.empty()) AddPolygon(polygon);
    }
    // Both are taken from the back.
    std::ranges::sort(waiting_, std::greater(), &ChainCursor::top);
    std::ranges::stable_sort(flat_, {}, &IntRect::top);
    std::ranges::reverse(flat_);
  }

  bool Run() {
    const int64_t last = std::min<int64_t>(options_.last_row, int64_t{bottom_} - (options_.exclusive_edges ? 1 : 0));
    for (int64_t row = NextBusyRow(options_.first_row); row <= last; row = NextBusyRow(row + 1)) {
      const auto y = static_cast<int32_t>(row);
      CollectRowSpans(y);
      if (!CountRow() || !ReportFlatPolygons(y) || !ReportRow(y)) return false;
    }
    return Ask();
  }

 private:
  void AddPolygon(PointSpan polygon) {
    const IntRect bounds = ComputePointBounds(polygon);
    bottom_ = std::max(bottom_, bounds.bottom);
    if (bounds.bottom < options_.first_row || bounds.top > options_.last_row) return;
    if (bounds.top == bounds.bottom && !options_.exclusive_edges) flat_.push_back(bounds);
    for (const MonotoneChain chain : FindMonotoneChains(polygon))
      waiting_.emplace_back(polygon, chain, waiting_.size());
  }

  // The first row from `row` on that anything may touch.
  int64_t NextBusyRow(int64_t row) const {
    if (!active_.empty()) return row;
    const int64_t chain = waiting_.empty() ? INT64_MAX : waiting_.back().top();
    const int64_t flat = flat_.empty() ? INT64_MAX : flat_.back().top;
    return std::max(row, std::min(chain, flat));
  }

  void CollectRowSpans(int32_t row) {
    for (; !waiting_.empty() && waiting_.back().top() <= row; waiting_.pop_back()) active_.push_back(waiting_.back());
    std::erase_if(active_, [row](const ChainCursor& chain) { return chain.bottom() < row; });
    spans_.clear();
    for (ChainCursor& chain : active_) {
      spans_.push_back({chain.SpanOn(row, !options_.exclusive_edges), chain.upward(), chain.order()});
    }
    std::ranges::sort(spans_, Precedes);
  }

  bool ReportFlatPolygons(int32_t row) {
    for (; !flat_.empty() && flat_.back().top == row; flat_.pop_back()) {
      if (!scanner_.AddSpan(flat_.back().left, flat_.back().right, row)) return false;
    }
    return true;
  }

  // A group of spans lasts until the fill rule says outside and the next span does not overlap it.
  bool ReportRow(int32_t row) {
    for (auto span = spans_.begin(); span != spans_.end();) {
      EdgeRowSpan group = span->pixels;
      int32_t winding = 0;
      do {
        winding += span->upward ? 1 : -1;
        group.x2 = std::max(group.x2, span->pixels.x2);
        ++span;
      } while (span != spans_.end() && (IsInside(winding) || span->pixels.x1 <= group.x2));

      if (options_.exclusive_edges) {
        if (group.x1 == group.x2) continue;
        --group.x2;
      }
      if (!scanner_.AddSpan(group.x1, group.x2, row)) return false;
    }
    return true;
  }

  bool IsInside(int32_t winding) const { return options_.winding ? winding != 0 : winding % 2 != 0; }

  // The rows are told in batches, as asking costs more than scanning a simple row.
  bool CountRow() {
    constexpr size_t kRowsInBatch = 64;
    constexpr size_t kSpansInBatch = 4096;
    ++rows_to_tell_;
    spans_to_tell_ += spans_.size();
    return (rows_to_tell_ < kRowsInBatch && spans_to_tell_ < kSpansInBatch) || Ask();
  }
  bool Ask() {
    const bool go_on = !options_.may_go_on || rows_to_tell_ == 0 || options_.may_go_on(rows_to_tell_, spans_to_tell_);
    rows_to_tell_ = spans_to_tell_ = 0;
    return go_on;
  }

  CPolygonScanner& scanner_;
  const ScanOptions& options_;
  int32_t bottom_ = INT32_MIN;
  std::vector<ChainCursor> waiting_;
  std::vector<ChainCursor> active_;
  std::vector<IntRect> flat_;  // the polygons without height, which have no chains
  std::vector<RowSpan> spans_;
  size_t rows_to_tell_ = 0;
  size_t spans_to_tell_ = 0;
};

bool CPolygonScanner::ScanPolygons(std::span<const Polyline> polygons) { return Sweep(*this, polygons).Run(); }

}  // namespace vrt
