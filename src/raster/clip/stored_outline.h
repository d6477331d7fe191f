// An outline in device pixels, indexed so that any scan line of it can be had without sweeping up to that line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geometry/fill_rule.h"
#include "geometry/point_buffer.h"
#include "raster/clip/pixel_runs.h"

namespace vrt {

// Larger outlines are refused.
inline constexpr size_t kMaxOutlinePoints = 409'498;

enum class OutlineKind { PolygonSet, Polyline, HatchLines };

// An outline's edges cover pixels of their own; the interior is what they enclose, without those pixels.
enum class OutlinePart { Edges, Interior, Whole };

// The pixels that the edge between two points, given in (cross, scan) coordinates, has on one of its lines. They depend
// neither on the order of the points nor on the orientation. Positions beyond the clipper's reach are pulled in to just
// outside it.
PixelRun GetEdgeRun(IntPoint a, IntPoint b, int32_t line);

class StoredOutline {
 public:
  struct Segment {
    IntPoint from;
    IntPoint to;
  };

  // Each answers nothing for more than kMaxOutlinePoints. Polygons close themselves, whether or not the last point
  // repeats the first. Hatch lines are pairs of points.
  static std::optional<StoredOutline> StorePolygonSet(std::span<const Polyline> polygons, FillRule rule);
  static std::optional<StoredOutline> StorePolyline(PointSpan points);
  static std::optional<StoredOutline> StoreHatchLines(PointSpan ends);

  const IntRect& bounds() const { return bounds_; }
  // The edges in drawing order.
  std::span<const Segment> segments() const { return segments_; }

  // Replaces `out` with the pixels of one line. Only polygons have an interior.
  void ScanLine(Orientation orientation, int32_t line, OutlinePart part, RunList& out);

 private:
  // An edge in (cross, scan) coordinates.
  struct ScanEdge {
    int32_t FirstLine() const { return from.y < to.y ? from.y : to.y; }
    int32_t LastLine() const { return from.y < to.y ? to.y : from.y; }

    IntPoint from;
    IntPoint to;
    int32_t reach = 0;     // the last line of any edge in the part of the index that this edge is the middle of
    int8_t direction = 0;  // its share of the winding sum
    bool skips_first_crossing = false;  // the edge before it has already crossed the line of `from`, the same way
  };

  struct Crossing {
    PixelRun run;
    int32_t direction = 0;
  };

  explicit StoredOutline(OutlineKind kind) : kind_(kind) {}

  void AddSegment(IntPoint from, IntPoint to);
  std::span<const ScanEdge> GetEdgeIndex(Orientation orientation);
  static void SetWindingDirections(std::span<ScanEdge> polygon);
  static int32_t SetReach(std::span<ScanEdge> edges);
  void CollectCrossings(std::span<const ScanEdge> edges, int32_t line);
  void WalkCrossings(OutlinePart part, RunList& out) const;

  OutlineKind kind_;
  bool winding_ = false;
  IntRect bounds_ = kEmptyIntRect;
  std::vector<Segment> segments_;
  std::vector<size_t> polygon_sizes_;
  // For each orientation, made on first use: the edges by first line, read as a balanced interval tree.
  std::array<std::vector<ScanEdge>, 2> indexes_;
  std::vector<Crossing> crossings_;
};

}  // namespace vrt
