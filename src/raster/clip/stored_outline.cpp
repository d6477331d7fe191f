#include "raster/clip/stored_outline.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "render/device/work_allowance.h"

namespace vrt {
namespace {

int32_t PullIn(int64_t position) {
  return static_cast<int32_t>(std::clamp<int64_t>(position, -kMaxSinkCoordinate - 1, kMaxSinkCoordinate + 1));
}

// Pixels from one coordinate to the other, both counted. The product of two needs all 64 bits.
uint64_t PixelCount(int32_t from, int32_t to) { return static_cast<uint64_t>(std::abs(int64_t{to} - from)) + 1; }

PointSpan WithoutClosingPoint(PointSpan polygon) {
  return polygon.size() > 1 && polygon.front() == polygon.back() ? polygon.first(polygon.size() - 1) : polygon;
}

}  // namespace

// The pixels along the longer side are shared out evenly among those of the shorter side, counting from the end at
// which the shorter side's coordinate is least.
PixelRun GetEdgeRun(IntPoint a, IntPoint b, int32_t line) {
  if (a.x == b.x) return {PullIn(a.x), PullIn(a.x)};
  const uint64_t width = PixelCount(a.x, b.x);
  const uint64_t height = PixelCount(a.y, b.y);
  if (width <= height) {
    const IntPoint origin = a.x < b.x ? a : b;
    const int32_t position = PullIn(origin.x + static_cast<int64_t>((PixelCount(origin.y, line) * width - 1) / height));
    return {position, position};
  }
  if (b.y < a.y) std::swap(a, b);
  const uint64_t lines = PixelCount(a.y, line);
  const auto nearest = static_cast<int64_t>((lines - 1) * width / height);
  const auto farthest = static_cast<int64_t>(lines * width / height) - 1;
  if (a.x < b.x) return {PullIn(a.x + nearest), PullIn(a.x + farthest)};
  return {PullIn(a.x - farthest), PullIn(a.x - nearest)};
}

std::optional<StoredOutline> StoredOutline::StorePolygonSet(std::span<const Polyline> polygons, FillRule rule) {
  size_t total = 0;
  for (const Polyline& polygon : polygons) total += WithoutClosingPoint(polygon).size();
  if (total > kMaxOutlinePoints) return std::nullopt;

  StoredOutline outline(OutlineKind::PolygonSet);
  outline.winding_ = rule != FillRule::Alternate;
  outline.segments_.reserve(total);
  for (const Polyline& polygon : polygons) {
    const PointSpan points = WithoutClosingPoint(polygon);
    for (size_t i = 0; i < points.size(); ++i) outline.AddSegment(points[i], points[i + 1 < points.size() ? i + 1 : 0]);
    outline.polygon_sizes_.push_back(points.size());
  }
  return outline;
}

std::optional<StoredOutline> StoredOutline::StorePolyline(PointSpan points) {
  if (points.size() > kMaxOutlinePoints) return std::nullopt;
  StoredOutline outline(OutlineKind::Polyline);
  outline.segments_.reserve(points.size());
  for (size_t i = 1; i < points.size(); ++i) outline.AddSegment(points[i - 1], points[i]);
  return outline;
}

std::optional<StoredOutline> StoredOutline::StoreHatchLines(PointSpan ends) {
  if (ends.size() > kMaxOutlinePoints) return std::nullopt;
  StoredOutline outline(OutlineKind::HatchLines);
  for (size_t i = 1; i < ends.size(); i += 2) outline.AddSegment(ends[i - 1], ends[i]);
  return outline;
}

void StoredOutline::ScanLine(Orientation orientation, int32_t line, OutlinePart part, RunList& out) {
  crossings_.clear();
  CollectCrossings(GetEdgeIndex(orientation), line);
  std::ranges::sort(crossings_, {}, [](const Crossing& crossing) { return crossing.run.start; });
  // A line with a few crossings is paid for with the sweep's; it stops at the end of its line once nothing is left.
  constexpr size_t kManyCrossings = 64;
  if (crossings_.size() >= kManyCrossings) ScopedWorkAllowance::SpendOnScannedRows(1, crossings_.size());
  WalkCrossings(part, out);
}

void StoredOutline::AddSegment(IntPoint from, IntPoint to) {
  segments_.push_back({from, to});
  bounds_.Extend(from);
  bounds_.Extend(to);
}

std::span<const StoredOutline::ScanEdge> StoredOutline::GetEdgeIndex(Orientation orientation) {
  std::vector<ScanEdge>& edges = indexes_[static_cast<size_t>(orientation)];
  if (edges.capacity() > 0) return edges;

  edges.reserve(segments_.size());
  for (const Segment& segment : segments_) {
    edges.push_back({Oriented(segment.from, orientation), Oriented(segment.to, orientation)});
  }
  std::span<ScanEdge> rest(edges);
  for (const size_t size : polygon_sizes_) {
    SetWindingDirections(rest.first(size));
    rest = rest.subspan(size);
  }
  if (kind_ == OutlineKind::PolygonSet) std::erase_if(edges, [](const ScanEdge& edge) { return edge.from == edge.to; });
  std::ranges::sort(edges, {}, [](const ScanEdge& edge) { return edge.FirstLine(); });
  SetReach(edges);
  return edges;
}

// Where the outline passes through a line at a vertex, two edges meet that line but only one may count.
void StoredOutline::SetWindingDirections(std::span<ScanEdge> polygon) {
  int8_t previous = 0;
  for (ScanEdge& edge : polygon) {
    edge.direction = static_cast<int8_t>((edge.to.y > edge.from.y) - (edge.to.y < edge.from.y));
    if (edge.direction != 0) previous = edge.direction;
  }
  for (ScanEdge& edge : polygon) {
    if (edge.direction != 0) edge.skips_first_crossing = std::exchange(previous, edge.direction) == edge.direction;
  }
}

int32_t StoredOutline::SetReach(std::span<ScanEdge> edges) {
  if (edges.empty()) return INT32_MIN;
  const size_t half = edges.size() / 2;
  ScanEdge& middle = edges[half];
  middle.reach = std::max({middle.LastLine(), SetReach(edges.first(half)), SetReach(edges.subspan(half + 1))});
  return middle.reach;
}

void StoredOutline::CollectCrossings(std::span<const ScanEdge> edges, int32_t line) {
  while (!edges.empty()) {
    const size_t half = edges.size() / 2;
    const ScanEdge& middle = edges[half];
    if (middle.reach < line) return;
    if (middle.FirstLine() <= line) {
      if (middle.LastLine() >= line) {
        const bool skipped = middle.skips_first_crossing && middle.from.y == line;
        crossings_.push_back({GetEdgeRun(middle.from, middle.to, line), skipped ? 0 : middle.direction});
      }
      CollectCrossings(edges.subspan(half + 1), line);
    }
    edges = edges.first(half);
  }
}

// The winding sum means something only in the gaps between the edges' runs, where every edge begun has been passed.
void StoredOutline::WalkCrossings(OutlinePart part, RunList& out) const {
  out.clear();
  int32_t sum = 0;
  int32_t gap_start = INT32_MIN;
  for (const auto& [run, direction] : crossings_) {
    const bool inside = winding_ ? sum != 0 : sum % 2 != 0;
    if (inside && gap_start < run.start && part != OutlinePart::Edges) AppendRun(out, {gap_start, run.start - 1});
    if (part != OutlinePart::Interior) AppendRun(out, run);
    gap_start = std::max(gap_start, run.end + 1);
    sum += direction;
  }
}

}  // namespace vrt
