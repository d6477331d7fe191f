/*
 * Strokes lines, curves and dashes with CWideLineStroker and checks the polygons it emits against
 * geometry worked out separately. Recorder stores the polygons handed to EmitOutline and can tell
 * whether a point lies in one of them. CountMisses compares that answer, over a grid, with the
 * plain distance to the path, so tests built on it do not depend on how the stroke is cut into
 * pieces. Where the cut itself matters, as for caps, dashes and refusals, the tests look at the
 * stored pieces or at bounds(). Random input comes from fixed seeds, so a failure repeats.
 */
#include "raster/stroke/wide_line_stroker.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "support/geometry_printers.h"
#include "support/true_curves.h"

namespace vrt::test {
namespace {

using enum StrokeCap;

class Recorder : public CWideLineStroker {
 public:
  using CWideLineStroker::CWideLineStroker;

  // By the winding rule, each piece by itself.
  bool Covers(DoublePoint p) const {
    // Each piece gets its own winding number, so overlapping pieces that run in opposite
    // directions cannot cancel each other out.
    return std::ranges::any_of(pieces, [p](const Polyline& piece) {
      int winding = 0;
      for (size_t i = 0; i < piece.size(); ++i) {
        const DoublePoint a = ToDoublePoint(piece[i]);
        // The modulo joins the last point back to the first, since the polygons arrive without a
        // repeated end point.
        const DoublePoint b = ToDoublePoint(piece[(i + 1) % piece.size()]);
        // Only edges with exactly one end at or above the sample's height count. That skips
        // horizontal edges, which would divide by zero below, and counts a vertex shared by two
        // edges once.
        if ((a.y <= p.y) == (b.y <= p.y)) continue;
        if (a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y) > p.x) winding += a.y < b.y ? 1 : -1;
      }
      return winding != 0;
    });
  }

  // Line and Curve both expect the stroker to finish, so a test of refusal has to call
  // StrokeWidePolyline itself.
  void Line(const PointBuffer& points, bool closed = false) { EXPECT_TRUE(StrokeWidePolyline(points, closed, false)); }
  void Curve(const PointBuffer& points, bool closed = false) { EXPECT_TRUE(StrokeWidePolyline(points, closed, true)); }

  PolylineList pieces;
  // Number of pieces at which EmitOutline starts to return false. The refused piece is stored too:
  // with 3, the first two calls return true and the third returns false, leaving three pieces.
  size_t refuse_at = SIZE_MAX;

 private:
  bool EmitOutline(PointSpan polygon) override {
    pieces.emplace_back(polygon.begin(), polygon.end());
    return pieces.size() < refuse_at;
  }
};

// Counts the points of a grid that are painted though farther than `radius` from the path, or the other way round.
// Distances are measured after `to_round`, which turns the pen into a circle.
int CountMisses(const Recorder& stroke, TruePath path, double radius, double slack,
                const std::function<DoublePoint(DoublePoint)>& to_round = std::identity()) {
  IntRect area = kEmptyIntRect;
  for (DoublePoint& point : path) {
    // The grid lies in the stroke's own coordinates, so the area must take the point before
    // to_round replaces it on the next line. The path is a copy, which leaves the caller's points
    // alone.
    area.Extend({static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)});
    point = to_round(point);
  }
  int misses = 0;
  // Samples reach two radii beyond the path, so paint that strays outside is found as well as
  // holes within. The 0.3 keeps them off whole coordinates, where the outline's vertices lie.
  for (double y = area.top - 2 * radius + 0.3; y < area.bottom + 2 * radius; y += radius / 4) {
    for (double x = area.left - 2 * radius + 0.3; x < area.right + 2 * radius; x += radius / 4) {
      const double distance = DistanceToPath(to_round({x, y}), path);
      // Samples closer to the ideal outline than the slack are not judged, because rounding
      // vertices to integers may move the edge across them. With radius 40 and slack 1.5,
      // distances from 38.5 to 41.5 are left out.
      misses += std::abs(distance - radius) > slack && stroke.Covers({x, y}) != (distance < radius);
    }
  }
  return misses;
}

TEST(Stroker, RoundPenCoversWhatLiesWithinItsRadius) {
  std::mt19937 random(1);
  for (int round = 0; round < 30; ++round) {
    PointBuffer path(1 + round % 7);
    for (IntPoint& p : path) p = {static_cast<int32_t>(random() % 900), static_cast<int32_t>(random() % 900)};
    const bool closed = round % 2 == 1;
    // The reference path knows nothing of `closed`, so the closing edge has to be in its points.
    // Two points need no such edge, as the way back covers the same line.
    if (closed && path.size() > 2) path.push_back(path[0]);
    Recorder stroke({.size = {80, 0}});
    stroke.Line(path, closed);
    EXPECT_EQ(CountMisses(stroke, ToTruePath(path), 40, 1.5), 0) << round;
  }
}

TEST(Stroker, TurnedEllipticalPenKeepsItsOrientation) {
  const PointBuffer path{{0, 0}, {600, 100}, {200, 500}, {700, 800}, {700, 200}};
  for (const uint16_t angle : {0, 300, 1350}) {
    Recorder stroke({.size = {120, 40}, .angle = angle});
    stroke.Line(path);
    const double c = std::cos(angle * std::acos(-1) / 1800);
    const double s = std::sin(angle * std::acos(-1) / 1800);
    // Angles are in tenths of a degree. The point is turned onto the pen's axes and its second
    // coordinate stretched by 120 / 40 = 3, which makes the ellipse with half axes 60 and 20 a
    // circle of radius 60. Rounding errors are stretched along with it, hence the wider slack of
    // 6.
    const auto to_round = [=](DoublePoint p) { return DoublePoint{p.x * c - p.y * s, 3 * (p.x * s + p.y * c)}; };
    EXPECT_EQ(CountMisses(stroke, ToTruePath(path), 60, 6, to_round), 0) << angle;
  }
}

TEST(Stroker, FollowsCurvesWhoseHandlesOrPiecesHaveNoLength) {
  const PointBuffer chains[] = {
      {{0, 0}, {0, 900}, {900, 900}, {900, 0}, {1200, 300}, {1500, 0}, {1800, 600}},
      {{0, 0}, {0, 0}, {0, 700}, {0, 700}, {0, 700}, {0, 700}, {0, 700}, {0, 700}, {400, 900}, {400, 900}},
  };
  for (const PointBuffer& chain : chains) {
    Recorder stroke({.size = {100, 100}});
    stroke.Curve(chain);
    EXPECT_EQ(CountMisses(stroke, TraceChain(chain, 3, 64), 50, 3), 0);
  }
  Recorder butt({.size = {100, 100}, .cap = Butt});
  // The first handle gives no direction, so the butt cap must take its own from further along the
  // curve. A wrong direction would show in the bounds, which end exactly at 0 and 700.
  butt.Curve({{0, 0}, {0, 0}, {0, 700}, {0, 700}});
  EXPECT_EQ(butt.bounds(), (IntRect{-50, 0, 50, 700}));
}

TEST(Stroker, AChainMayEndWithALongQuadratic) {
  // Three points are one short of a cubic, so they are stroked as a quadratic and the reference is
  // traced with 2 instead of 3.
  const PointBuffer quadratic{{0, 0}, {300'000, 400'000}, {600'000, 0}};
  Recorder stroke({.size = {40'000, 0}});
  stroke.Curve(quadratic);
  EXPECT_EQ(CountMisses(stroke, TraceChain(quadratic, 2, 64), 20'000, 500), 0);
}

TEST(Stroker, CapsOfALineAndOfAPoint) {
  Recorder butt({.size = {20, 20}, .cap = Butt});
  // The repeated point and the one on the straight line must leave no trace: a single rectangle of
  // four corners comes out.
  butt.Line({{0, 0}, {50, 0}, {50, 0}, {100, 0}});
  EXPECT_EQ(butt.pieces, (PolylineList{{{0, 10}, {100, 10}, {100, -10}, {0, -10}}}));

  // Half a turn around each end in steps of 15 degrees, all on the right-hand side. Points that carry a straight edge
  // on replace the one before.
  Recorder round({.size = {20, 20}});
  round.Line({{0, 0}, {100, 0}});
  // With radius 10 the 15 degree step rounds to (3, 10) and the 30 degree step to (5, 9). The 45
  // degree point (7, 7) is absent because it lies on the straight line from (5, 9) to (9, 5), and
  // the 90 degree point because it lies between (10, 3) and (10, -3).
  EXPECT_EQ(round.pieces, (PolylineList{{{0, -10},
                                         {-3, -10},
                                         {-5, -9},
                                         {-9, -5},
                                         {-10, -3},
                                         {-10, 3},
                                         {-9, 5},
                                         {-5, 9},
                                         {-3, 10},
                                         {103, 10},
                                         {105, 9},
                                         {109, 5},
                                         {110, 3},
                                         {110, -3},
                                         {109, -5},
                                         {105, -9},
                                         {103, -10},
                                         {100, -10}}}));

  // A line without length still paints something: a full dot or square, or with butt caps a sliver
  // one unit wide. The half width of 9.5 grows to 10 in the bounds, and the cap value 3 acts like
  // Round.
  const struct {
    StrokeCap cap;
    IntRect point;
    bool fills_corner;
  } cases[] = {{Round, {-10, -10, 10, 10}, false},
               {Butt, {0, -10, 1, 10}, false},
               {Square, {-10, -10, 10, 10}, true},
               {StrokeCap{3}, {-10, -10, 10, 10}, false}};
  for (const auto& c : cases) {
    Recorder stroke({.size = {19, 0}, .cap = c.cap});
    stroke.Line({{0, 0}, {0, 0}});
    EXPECT_EQ(stroke.bounds(), c.point);
    EXPECT_EQ(stroke.Covers({9.5, 9.5}), c.fills_corner);
  }

  Recorder ring({.size = {20, 20}});
  ring.Line({{500, 500}, {500, 500}}, true);
  EXPECT_EQ(ComputePointBounds(ring.pieces.at(0)), (IntRect{490, 490, 510, 510}));
}

TEST(Stroker, MitersOnlyBetweenTheLimitsWithEitherPenAndTurn) {
  const struct {
    int degrees;
    int16_t miter_angle;
    bool mitered;
  } cases[] = {{9, 0, false},   {11, 0, true},    {90, 0, true},    {168, 0, true},
               {170, 0, false}, {119, 900, true}, {121, 900, false}};
  for (const auto& c : cases) {
    // One pen is a circle, the other an ellipse so close to it that the same tip distance serves
    // for both.
    for (const int32_t height : {20'000, 20'002}) {
      for (const double sense : {-1.0, 1.0}) {
        const double turn = c.degrees * std::acos(-1) / 180;
        Recorder stroke(
            {.size = {20'000, height}, .cap = Butt, .join = StrokeJoin::Miter, .miter_angle = c.miter_angle});
        stroke.Line({{-1'000'000, 0},
                     {0, 0},
                     {static_cast<int32_t>(1e6 * std::cos(turn)), static_cast<int32_t>(sense * 1e6 * std::sin(turn))}});
        // Points from the corner to the outer side of the bend, where a mitre would have its tip.
        // For a turn of 90 degrees the tip is 10'000 / cos 45 = 14'142 away, so 14'100 is painted
        // only if mitred and 14'185 in neither case.
        const DoublePoint outward{std::sin(turn / 2), -sense * std::cos(turn / 2)};
        const double tip = 10'000 / std::cos(turn / 2);
        EXPECT_EQ(stroke.Covers(outward * (tip * 0.997)), c.mitered) << c.degrees;
        EXPECT_FALSE(stroke.Covers(outward * (tip * 1.003))) << c.degrees;
      }
    }
  }
}

TEST(Stroker, ALongRingArrivesInPiecesThatLeaveNoGap) {
  for (const int count : {40, 127, 128, 129, 400}) {
    PointBuffer ring;
    for (int i = 0; i <= count; ++i) {
      // The modulo makes the last point equal to the first to the bit, which a cosine of the full
      // turn might not.
      const double angle = (i % count) * 2 * std::acos(-1) / count;
      ring.push_back({static_cast<int32_t>(9000 * std::cos(angle)), static_cast<int32_t>(9000 * std::sin(angle))});
    }
    Recorder stroke({.size = {4000, 0}, .join = StrokeJoin::Bevel});
    stroke.Line(ring, true);
    EXPECT_EQ(stroke.pieces.size() > 1, count > 127) << count;
    for (const Polyline& piece : stroke.pieces) EXPECT_LE(piece.size(), 512u);
    // Bevels cut the outer corners a little, most at 40 points: 2000 * (1 - cos 4.5 degrees) is
    // about 6, well within the slack of 20.
    EXPECT_EQ(CountMisses(stroke, ToTruePath(ring), 2000, 20), 0) << count;
  }
}

// The x ranges of the dashes along the x axis.
std::vector<std::pair<int, int>> DashRanges(const Recorder& stroke) {
  std::vector<std::pair<int, int>> ranges;
  for (const Polyline& piece : stroke.pieces) {
    ranges.emplace_back(ComputePointBounds(piece).left, ComputePointBounds(piece).right);
  }
  return ranges;
}

TEST(Stroker, DashLengthsDependOnTheCapAndCarryAcrossVertices) {
  // Lengths are those painted, caps included. Index 2 gives 10 on and 10 off with either cap, so
  // the round dashes shrink to dots centred at 0, 20, 40 and so on. The line ends at 96, which
  // cuts the last dash of index 3, and the square cap then adds 5 to reach 101.
  const struct {
    uint32_t index;
    StrokeCap cap;
    std::vector<std::pair<int, int>> dashes;
  } cases[] = {
      {2, Butt, {{0, 10}, {20, 30}, {40, 50}, {60, 70}, {80, 90}}},
      {2, Round, {{-5, 5}, {15, 25}, {35, 45}, {55, 65}, {75, 85}}},
      {3, Butt, {{0, 40}, {50, 60}, {70, 96}}},
      {5, Square, {{-5, 30}, {40, 70}, {80, 101}}},
      {43, Butt, {{0, 10}, {20, 40}, {70, 96}}},
      {44, Butt, {{0, 96}}},
  };
  for (const auto& c : cases) {
    Recorder stroke({.size = {10, 10}, .cap = c.cap, .dash_index = c.index});
    stroke.Line({{0, 0}, {25, 0}, {25, 0}, {48, 0}, {96, 0}});
    EXPECT_EQ(DashRanges(stroke), c.dashes) << c.index;
    if (c.cap == Round) continue;
    stroke.pieces.clear();
    // The same line as two cubics whose points are unevenly spaced in the curve parameter, so the
    // dashes come out alike only if they are measured by length.
    stroke.Curve({{0, 0}, {0, 0}, {25, 0}, {25, 0}, {30, 0}, {70, 0}, {96, 0}});
    EXPECT_EQ(DashRanges(stroke), c.dashes) << c.index << " as curves";
  }
}

TEST(Stroker, ARoundDashBendsWhereTwoPiecesMeet) {
  Recorder stroke({.size = {100, 0}, .dash_index = 19});
  stroke.Curve({{0, 0}, {0, 0}, {250, 0}, {250, 0}, {250, 0}, {250, 250}, {250, 250}});
  EXPECT_EQ(CountMisses(stroke, {{0, 0}, {250, 0}, {250, 250}}, 50, 1.5), 0);
}

TEST(Stroker, UnseenDashesAreSkippedWithoutShiftingTheOthers) {
  const IntRect window{0, 0, 200, 200};
  const StrokeStyle style{.size = {6, 0}, .cap = Butt, .dash_index = 43};
  const PointBuffer path{{-30'000, -20'000}, {30'000, 20'100}, {50, 40'000}, {50, -9000}, {900, 900}, {-500, -400}};
  Recorder all(style);
  Recorder seen(style);
  seen.SetVisibleArea(window);
  all.Line(path);
  seen.Line(path);
  EXPECT_LT(seen.pieces.size(), 60u);
  for (Recorder* stroke : {&all, &seen}) {
    // Both recorders may hold dashes outside the window, so these are dropped from each. What
    // remains must agree point for point, which a pattern thrown out of step by a skipped dash
    // would not.
    std::erase_if(stroke->pieces, [&](const Polyline& piece) { return !window.Overlaps(ComputePointBounds(piece)); });
  }
  EXPECT_GT(all.pieces.size(), 10u);
  EXPECT_EQ(seen.pieces, all.pieces);
}

TEST(Stroker, EndlessDashesTurnSolid) {
  Recorder stroke({.size = {1, 1}, .cap = Butt, .dash_index = 2});
  stroke.Line({{0, 0}, {INT_MAX, 0}});
  // After kMaxDashes dashes the rest of the line comes as one solid piece, which still reaches the
  // far end.
  EXPECT_EQ(stroke.pieces.size(), CWideLineStroker::kMaxDashes + 1);
  EXPECT_EQ(stroke.bounds().right, INT_MAX);
}

TEST(Stroker, StopsWhenRefusedAndCanMeasureWithoutEmitting) {
  const StrokeStyle style{.size = {10, 10}, .dash_index = 2};
  const PointBuffer path{{0, 0}, {1005, 0}};
  Recorder refusing(style);
  refusing.refuse_at = 3;
  EXPECT_FALSE(refusing.StrokeWidePolyline(path, false, false));
  EXPECT_EQ(refusing.pieces.size(), 3u);

  Recorder measuring(style, StrokeOutput::BoundsOnly);
  measuring.Line(path);
  EXPECT_TRUE(measuring.pieces.empty());
  // The round dots sit 20 apart, the last at 1000, so the right edge is 1000 + 5 although the line
  // itself ends at 1005.
  EXPECT_EQ(measuring.bounds(), (IntRect{-5, -5, 1005, 5}));
}

TEST(Stroker, HugePensAndCoordinatesSaturate) {
  Recorder miter({.size = {1'000'000, 0}, .cap = Butt, .join = StrokeJoin::Miter});
  miter.Line({{-9'000'000, 0}, {0, 0}, {0, 9'000'000}});
  EXPECT_NEAR(miter.bounds().right, 500'000, 2);

  std::mt19937 random(2);
  const auto value = [&] {
    // Extremes, negative sizes and tiny values meet in the pen and the path, which may also be
    // empty. Stroking must still succeed, and bounds() must hold whatever was emitted even where
    // coordinates saturate.
    constexpr int32_t kValues[] = {INT_MIN, -70'000, -1, 0, 1, 3, 1 << 30, INT_MAX};
    return kValues[random() % 8];
  };
  for (int round = 0; round < 1000; ++round) {
    Recorder stroke({.size = {value(), value()},
                     .angle = static_cast<uint16_t>(random()),
                     .cap = static_cast<StrokeCap>(random() % 4),
                     .join = static_cast<StrokeJoin>(random() % 4),
                     .dash_index = static_cast<uint32_t>(random() % 80)});
    stroke.SetVisibleArea({0, 0, 100, 100});
    PointBuffer path(random() % 9);
    for (IntPoint& point : path) point = {value(), value()};
    ASSERT_TRUE(stroke.StrokeWidePolyline(path, random() % 2, random() % 2));
    for (const Polyline& piece : stroke.pieces) ASSERT_TRUE(stroke.bounds().Contains(ComputePointBounds(piece)));
  }
}

}  // namespace
}  // namespace vrt::test
