/*
 * Checks the sweep that turns polygons into filled rectangles or band polygons, and the two
 * collectors that merge spans and rectangles. Rectangles include all four of their sides. Small
 * cases compare the exact rectangles; where the way an area is cut up does not matter, PixelsOf
 * reduces them to a set of pixels. Random polygons are judged by a point-in-polygon model, leaving
 * out pixels near an edge. Callbacks return true to continue, and a false must reach the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "raster/scan/band_merger.h"
#include "raster/scan/polygon_sweeps.h"
#include "raster/scan/span_coalescer.h"
#include "support/geometry_printers.h"
#include "support/polygon_model.h"

namespace vrt {
namespace {

using test::BoxPolygon;
using test::IsEnclosed;
using test::RandomPolygons;
using Rects = std::vector<IntRect>;
using Pixels = std::set<std::pair<int, int>>;

Rects RectsOf(const PolylineList& polygons, const ScanOptions& options) {
  Rects rects;
  EXPECT_TRUE(ScanPolygonListSpans(
      polygons, [&](const IntRect& rect) { return rects.push_back(rect), true; }, options));
  return rects;
}

// Overlaps and different cuts vanish in the set. The cost grows with the area, so tests at the
// coordinate limits compare rectangles instead.
Pixels PixelsOf(const Rects& rects) {
  Pixels pixels;
  for (const IntRect& rect : rects) {
    for (int y = rect.top; y <= rect.bottom; ++y) {
      for (int x = rect.left; x <= rect.right; ++x) pixels.insert({x, y});
    }
  }
  return pixels;
}

bool IsNearAnEdge(const PolylineList& polygons, IntPoint p, double reach) {
  for (const Polyline& polygon : polygons) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      const IntPoint d = polygon[(i + 1) % polygon.size()] - polygon[i];
      const IntPoint v = p - polygon[i];
      // Finds the nearest point of the edge as a fraction t, clamped so that it stays between the
      // end points. For the edge {0, 0} to {10, 0} and p {13, 4}, t is 130 / 100 cut to 1, and the
      // distance is hypot(3, 4) = 5. The lower bound of 1.0 avoids dividing by zero when both ends
      // coincide.
      const double t = std::clamp((v.x * d.x + v.y * d.y) / std::max(1.0, 1.0 * d.x * d.x + d.y * d.y), 0.0, 1.0);
      if (std::hypot(v.x - t * d.x, v.y - t * d.y) <= reach) return true;
    }
  }
  return false;
}

TEST(PolygonSweep, EdgesAndFillRules) {
  const PolylineList square{BoxPolygon({0, 0, 4, 4})};
  EXPECT_EQ(RectsOf(square, {}), (Rects{{0, 0, 4, 4}}));
  // Exclusive edges drop the last column and the last row, so 0 to 4 becomes 0 to 3.
  EXPECT_EQ(RectsOf(square, {.exclusive_edges = true}), (Rects{{0, 0, 3, 3}}));

  const PolylineList pair{BoxPolygon({0, 0, 10, 10}), BoxPolygon({5, 0, 15, 10})};
  EXPECT_EQ(RectsOf(pair, {.winding = true}), (Rects{{0, 0, 15, 10}}));
  // Without winding, the overlap of the boxes is a hole. On row 5 columns 6 to 9 drop out, while
  // the edge columns 5 and 10 stay filled. Both row limits are inclusive.
  EXPECT_EQ(RectsOf(pair, {.first_row = 5, .last_row = 5}), (Rects{{0, 5, 5, 5}, {10, 5, 15, 5}}));
}

TEST(PolygonSweep, DegeneratePolygons) {
  // All points of the second polygon lie on row 5, so it covers one span from its smallest x, 2,
  // to its largest, 9.
  const PolylineList flat{{}, {{7, 5}, {2, 5}, {9, 5}}};
  EXPECT_EQ(RectsOf(flat, {}), (Rects{{2, 5, 9, 5}}));
  EXPECT_EQ(RectsOf(flat, {.exclusive_edges = true}), Rects{});
  EXPECT_EQ(RectsOf({{}}, {.exclusive_edges = true}), Rects{});
}

TEST(PolygonSweep, AFlatEdgeThatLeavesAnotherPolygonIsKeptWhole) {
  const PolylineList polygons{BoxPolygon({0, 0, 10, 10}), BoxPolygon({2, 2, 20, 5})};
  // On row 5 the first box covers 0 to 10, and the bottom edge of the second runs from 2 to 20.
  // The edge starts inside the first box but must still be drawn to its end.
  EXPECT_EQ(RectsOf(polygons, {.winding = true, .first_row = 5, .last_row = 5}), (Rects{{0, 5, 20, 5}}));
}

TEST(PolygonSweep, CoordinatesAtTheLimitsCostOnlyTheRowsAskedFor) {
  const PolylineList all{BoxPolygon({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX})};
  EXPECT_EQ(RectsOf(all, {.first_row = INT32_MAX - 2}), (Rects{{INT32_MIN, INT32_MAX - 2, INT32_MAX, INT32_MAX}}));
  // Nearly four billion empty rows lie between the boxes, so a sweep that visited each of them
  // would make this test very slow.
  const Rects far_apart{{0, INT32_MIN, 1, INT32_MIN + 1}, {0, INT32_MAX - 1, 1, INT32_MAX}};
  EXPECT_EQ(RectsOf({BoxPolygon(far_apart[0]), BoxPolygon(far_apart[1])}, {}), far_apart);
}

TEST(PolygonSweep, RandomPolygonsAgreeWithPointInPolygonAwayFromTheirEdges) {
  // The fixed seed gives the same random sequence in each run, so a failing round can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 160; ++round) {
    SCOPED_TRACE(round);
    const PolylineList polygons = RandomPolygons(random, 60);
    // Four rounds in a row go through all four combinations of fill rule and edge rule.
    const ScanOptions options{.winding = round % 2 == 0, .exclusive_edges = round % 4 < 2};
    const Pixels pixels = PixelsOf(RectsOf(polygons, options));
    const Pixels middle = PixelsOf(RectsOf(polygons, {options.winding, options.exclusive_edges, 20, 40}));
    PolylineList bands;
    const auto add_band = [&](PointSpan band) { return bands.emplace_back(band.begin(), band.end()), true; };
    ASSERT_TRUE(DecomposePolygonList(polygons, add_band, options));

    for (int y = -2; y < 63; ++y) {
      for (int x = -2; x < 63; ++x) {
        // Limiting the rows may not change what is filled within them. This holds for pixels on
        // edges too, so it comes before the distance filters.
        ASSERT_EQ(middle.contains({x, y}), y >= 20 && y <= 40 && pixels.contains({x, y}));
        if (IsNearAnEdge(polygons, {x, y}, 1.5)) continue;
        const bool inside = IsEnclosed(polygons, x, y, options.winding);
        ASSERT_EQ(pixels.contains({x, y}), inside) << x << ", " << y;
        if (IsNearAnEdge(polygons, {x, y}, 2.5)) continue;
        // Bands run along pixel borders, so a pixel is tested at its centre. They are checked
        // without winding, so an area covered by two bands would count as outside and fail.
        ASSERT_EQ(IsEnclosed(bands, x + 0.5, y + 0.5, false), inside) << "bands at " << x << ", " << y;
      }
    }
  }
}

TEST(PolygonSweep, ARefusalIsPassedUp) {
  int calls = 0;
  const Polyline triangle{{0, 0}, {20, 20}, {0, 20}};
  EXPECT_FALSE(ScanPolylineSpans(triangle, [&](const IntRect&) { return ++calls < 0; }, {}));
  EXPECT_EQ(calls, 1);

  // Its only band is emitted early, for its length, when the last of its 1025 rectangles is flushed.
  const Polyline long_triangle{{0, 0}, {1024, 1024}, {0, 1024}};
  EXPECT_FALSE(DecomposePolyline(long_triangle, [](PointSpan) { return false; }, {}));
}

// Rows are told in batches, so that the many rows of a simple shape cost little to count; every row is told once.
TEST(PolygonSweep, TellsOfEveryRowAndStopsWhenTold) {
  const PolylineList boxes{BoxPolygon({0, 0, 10, 299}), BoxPolygon({5, 100, 20, 109})};
  std::vector<std::pair<size_t, size_t>> told;
  const auto tell = [&](size_t rows, size_t spans) { return told.emplace_back(rows, spans), true; };
  // The extra callback may not change the covered area, though the cut into rectangles is left
  // open.
  EXPECT_EQ(PixelsOf(RectsOf(boxes, {.may_go_on = tell})), PixelsOf(RectsOf(boxes, {})));
  size_t rows = 0, spans = 0;
  for (const auto& [batch_rows, batch_spans] : told) rows += batch_rows, spans += batch_spans;
  EXPECT_EQ(rows, 300u);
  // Each box adds two to the span count on each of its rows: 300 * 2 + 10 * 2 = 620.
  EXPECT_EQ(spans, 300u * 2 + 10 * 2);
  EXPECT_GT(told.size(), 1u);
  EXPECT_LT(told.size(), 10u);

  Rects rects;
  const auto refuse = [](size_t, size_t) { return false; };
  EXPECT_FALSE(ScanPolygonListSpans(boxes, [&](const IntRect& rect) { return rects.push_back(rect), true; },
                                    {.may_go_on = refuse}));
  // The refusal must arrive before any rectangle has gone out.
  EXPECT_TRUE(rects.empty());
}

struct Coalescer : CSpanCoalescer {
  bool EmitRect(const IntRect& rect) override { return rects.push_back(rect), true; }
  Rects rects;
};

TEST(SpanCoalescer, GrowsEqualSpansAndHoldsTenRectangles) {
  Coalescer grown;
  // The three values are left, top and right; the bottom is omitted because the loop does not read
  // it.
  for (const IntRect& span : Rects{{0, 0, 9}, {0, 1, 9}, {20, 1, 29}, {0, 2, 9}}) {
    grown.CoalesceSpan(span.left, span.right, span.top);
  }
  grown.FlushSpanRects();
  // The span at 20 on row 1 does not interrupt the growth of the 0 to 9 span over rows 0 to 2.
  EXPECT_EQ(grown.rects, (Rects{{0, 0, 9, 2}, {20, 1, 29, 1}}));

  Coalescer full;
  // Eleven separate spans meet ten places. The eleventh pushes out the tenth, at x 90, rather than
  // the oldest, and the flush delivers the other ten.
  for (int x = 0; x <= 100; x += 10) full.CoalesceSpan(x, x, 0);
  EXPECT_EQ(full.rects, (Rects{{90, 0, 90, 0}}));
  full.FlushSpanRects();
  EXPECT_EQ(full.rects.size(), 11u);
}

struct Merger : CBandMerger {
  using CBandMerger::CBandMerger;
  bool EmitBand(PointSpan points) override { return bands.emplace_back(points.begin(), points.end()), true; }
  PolylineList bands;
};

TEST(BandMerger, TwoArmsJoinIntoOnePolygon) {
  // Two arms, with a gap from x 30 to 59, stand on one wide base, so the two bands begun by the
  // arms must end up in one polygon.
  const Rects shape{{0, 0, 29, 29}, {60, 0, 89, 29}, {0, 30, 89, 59}};
  for (const bool column_wise : {false, true}) {
    Merger merger(column_wise);
    for (const IntRect& r : shape)
      merger.AddRectToBands(column_wise ? IntRect{r.top, r.left, r.bottom, r.right} : r, 0);
    merger.FlushBands();
    ASSERT_EQ(merger.bands.size(), 1u);
    if (column_wise) SwapPolylineListXY(merger.bands);
    const Pixels expected = PixelsOf(shape);
    for (int y = -1; y < 61; ++y) {
      for (int x = -1; x < 91; ++x)
        ASSERT_EQ(IsEnclosed(merger.bands, x + 0.5, y + 0.5, false), expected.contains({x, y}));
    }
  }
}

TEST(BandMerger, WithAllBandsInUseARectangleEvictsAFinishedOneOrGoesAlone) {
  Merger merger;
  // The first 64 rectangles take all the bands. The last, starting at x 64 * 50 = 3200, finds none
  // free or finished and is emitted at once as its own polygon. Its right side is 3230 because
  // polygon corners lie one past the last pixel, 3229.
  for (int i = 0; i <= 64; ++i) merger.AddRectToBands({i * 50, 0, i * 50 + 29, 29}, 29);
  EXPECT_EQ(merger.bands, (PolylineList{{{3200, 0}, {3200, 30}, {3230, 30}, {3230, 0}}}));
  // This rectangle starts at row 50, below the bands that ended at row 29, so one of those can be
  // sent out to make room.
  merger.AddRectToBands({0, 50, 29, 79}, 79);
  EXPECT_EQ(merger.bands.back(), (Polyline{{0, 0}, {0, 30}, {30, 30}, {30, 0}}));
}

// Thinning walks every point of a band, so a producer that cannot afford it stops before the band goes out.
TEST(BandMerger, ABandThatCannotBeThinnedStopsTheProducer) {
  struct Refusing : Merger {
    bool MayThinBand(size_t points) override { return asked.push_back(points), false; }
    std::vector<size_t> asked;
  } merger;
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(merger.AddRectToBands({i * 50, 0, i * 50 + 29, 29}, 29));
  // No band is free, so a finished one must go out to make room.
  EXPECT_FALSE(merger.AddRectToBands({0, 50, 29, 79}, 79));
  // The single entry shows that the first 64 rectangles asked nothing, and that the question was
  // put once, for the four corners of a plain rectangle.
  EXPECT_EQ(merger.asked, std::vector<size_t>{4});
  EXPECT_TRUE(merger.bands.empty());
}

}  // namespace
}  // namespace vrt
