// Collecting the paths of a blend's ends, and matching them.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "support/geometry_printers.h"
#include "support/true_curves.h"
#include "symbols/blends/path_matching.h"
#include "symbols/blends/path_segments.h"
#include "symbols/core/group_symbol.h"
#include "symbols/outlines/compound_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt::test {
namespace {

using PathFlags = std::vector<PathFlag>;

// Points and flags run in step. flags.at() throws when the flag list is too short, while surplus
// flags go unnoticed.
CPathGeometry Path(const PointBuffer& points, const PathFlags& flags) {
  CPathGeometry path;
  for (size_t i = 0; i < points.size(); ++i) AppendPathPoint(path, points[i], flags.at(i));
  return path;
}

// Closing repeats the first point at the end, so a square holds five points and four lines.
CPathGeometry Polygon(PointBuffer points) { return {kPathPlain, std::move(points), /*close=*/true}; }
CPathGeometry Square(int x, int y, int side) {
  return Polygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}
// Neighbouring cubics share an end point, so four of them take 1 + 4 * 3 = 13 points, and the last
// repeats the first. Controls lie 4971 along the tangent, about 0.5523 of the radius 9000, the
// usual choice for a quarter circle.
CPathGeometry Circle() {
  return {kPathControl,
          {{9000, 0},
           {9000, 4971},
           {4971, 9000},
           {0, 9000},
           {-4971, 9000},
           {-9000, 4971},
           {-9000, 0},
           {-9000, -4971},
           {-4971, -9000},
           {0, -9000},
           {4971, -9000},
           {9000, -4971},
           {9000, 0}}};
}

PointBuffer PointsOf(const CPathGeometry& path) { return {path.points().begin(), path.points().end()}; }
PathFlags FlagsOf(const CPathGeometry& path) { return {path.flags().begin(), path.flags().end()}; }

// The flag of the point after i tells the kind of piece: a control means a cubic over four points,
// any other flag a line over two. A piece starts on the last point of the one before, hence the
// step by degree. Cubics must be complete, or subspan would reach past the end.
TruePath Trace(const CPathGeometry& path, int steps) {
  TruePath trace;
  for (size_t i = 0; i + 1 < path.points().size();) {
    const size_t degree = path.flags()[i + 1] == kPathControl ? 3 : 1;
    const TruePath piece = TraceChain(path.points().subspan(i, degree + 1), degree, degree == 1 ? 1 : steps);
    trace.insert(trace.end(), piece.begin(), piece.end());
    i += degree;
  }
  return trace;
}

// Lines and cubics between plain, corner and smooth points; some of no length, and now and then all of them.
CPathGeometry RandomPath(std::mt19937& random) {
  // With a range of 1 every coordinate is -7000 and the whole path has no length; otherwise
  // coordinates run from -7000 to 12999.
  const uint32_t range = random() % 10 == 0 ? 1 : 20000;
  const auto any_point = [&] {
    return IntPoint{static_cast<int32_t>(random() % range) - 7000, static_cast<int32_t>(random() % range) - 7000};
  };
  CPathGeometry path = Path({any_point()}, {kPathPlain});
  for (size_t count = 1 + random() % 9; count > 0; --count) {
    // A repeating segment puts its controls and its end on the current last point, which gives a
    // line or cubic of no length.
    const bool repeat = random() % 4 == 0;
    const auto next = [&] { return repeat ? path.points().back() : any_point(); };
    // The product is 0 or 2, never 1, because MatchSegments refuses a cubic that lacks a control.
    for (int controls = random() % 2 * 2; controls > 0; --controls) AppendPathPoint(path, next(), kPathControl);
    AppendPathPoint(path, next(), random() % 3);
  }
  if (random() % 2) AppendPathPoint(path, path.points().front(), kPathClosed);
  return path;
}

TEST(PathMatching, RandomPathsGetEqualStructuresAndStayOnTheirCurves) {
  std::mt19937 random(1);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    // MatchSegments works in place, so the originals are kept for the comparison.
    const CPathGeometry before[] = {RandomPath(random), RandomPath(random)};
    CPathGeometry after[] = {before[0], before[1]};
    ASSERT_TRUE(MatchSegments(after[0], after[1]));
    // Only the pattern of controls and end points has to agree; the check lets a corner face a
    // smooth point.
    ASSERT_TRUE(std::ranges::equal(after[0].flags(), after[1].flags(), {}, IsControlFlag, IsControlFlag));
    for (const int side : {0, 1}) {
      EXPECT_EQ(after[side].points().front(), before[side].points().front());
      EXPECT_EQ(after[side].points().back(), before[side].points().back());
      // Most of this is the error of the tracing itself.
      EXPECT_LT(PathGap(Trace(after[side], 32), Trace(before[side], 32)), 40);
    }
  }
}

// Four lines face four cubics, so the square needs no further end points, only two controls for
// each line.
TEST(PathMatching, ASquareBecomesCurvedAndACircleStaysAsItIs) {
  CPathGeometry square = Square(0, 0, 1000);
  CPathGeometry circle = Circle();
  ASSERT_TRUE(MatchSegments(square, circle));
  EXPECT_EQ(PointsOf(circle), PointsOf(Circle()));
  ASSERT_EQ(square.GetPathPointCount(), 13u);
  // The controls go to the thirds of the line, 1000 / 3 = 333 and 2000 / 3 = 666 with the fraction
  // cut off. LinesToCurves puts them on the ends instead.
  EXPECT_EQ(square.GetPathPoint(1), (IntPoint{333, 0}));
  EXPECT_EQ(square.GetPathPoint(2), (IntPoint{666, 0}));
  EXPECT_TRUE(square.IsGeometryClosed() && circle.IsGeometryClosed());
}

// The triangle has sides of 800, 1000 and 600 and needs a fourth segment. The new point halves the
// first side, not the longest one.
TEST(PathMatching, ExtraPointsGoToEqualLengthsOutsideTheSharedStraightRuns) {
  CPathGeometry triangle = Polygon({{0, 0}, {800, 0}, {0, 600}});
  CPathGeometry square = Square(0, 0, 1000);
  ASSERT_TRUE(MatchSegments(triangle, square));
  EXPECT_EQ(PointsOf(triangle), (PointBuffer{{0, 0}, {400, 0}, {800, 0}, {0, 600}, {0, 0}}));

  CPathGeometry bent = Path({{0, 0}, {100, 0}, {200, 0}, {900, 0}}, {0, 0, kPathCorner, 0});
  // A fresh square is needed, since MatchSegments may change either argument.
  square = Square(0, 0, 1000);
  ASSERT_TRUE(MatchSegments(bent, square));
  EXPECT_EQ(bent.GetPathPoint(1), (IntPoint{100, 0}));
  // The stretch from 100 to 900 is divided evenly: a third of its 800 is 266, which gives 366. The
  // tolerance of 1 covers the rounding.
  EXPECT_NEAR(bent.GetPathPoint(3).x, 100 + 800 / 3, 1);
  // A closed path matched with an open one ends up open.
  EXPECT_FALSE(square.IsGeometryClosed());
}

TEST(PathMatching, RefusesIncompleteCubics) {
  // With 16 as the control flag, the cases are two controls without an end point, a lone control
  // inside the path, a lone control at its end, and three controls in a row.
  for (const PathFlags& flags : {PathFlags{0, 0, 16, 16}, {0, 16, 0, 0}, {0, 0, 0, 16}, {0, 16, 16, 16}}) {
    CPathGeometry cut = Path({{0, 0}, {1, 5}, {7, 3}, {9, 9}}, flags);
    CPathGeometry circle = Circle();
    EXPECT_FALSE(MatchSegments(circle, cut));
  }
}

// Refusal is a valid answer to such input. What counts is that the calls survive it and that
// accepted pairs really match.
TEST(PathMatching, AnyFlagsAndCoordinatesAreMatchedOrRefused) {
  constexpr PathFlag kFlags[] = {0, 0, 0, 1, 2, 3, 3, 0x10, 0x20, 0x20, 0x80, 0x83, 0x90};
  constexpr int32_t kValues[] = {0, 0, 5, -70000, INT32_MIN, INT32_MAX};
  std::mt19937 random(2);
  // Values listed more than once in the tables are drawn more often, so ordinary flags and small
  // coordinates turn up between the extreme ones.
  const auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
  const auto any_shape = [&] {
    CCompoundGeometry compound(random() % 2);
    for (size_t members = 1 + random() % 3; members > 0; --members) {
      const auto path = MakeRef<CPathGeometry>();
      for (int n = 2 + random() % 5; n > 0; --n) AppendPathPoint(*path, {pick(kValues), pick(kValues)}, pick(kFlags));
      compound.members().push_back(MakeRef<CShapeSymbol>(path));
    }
    BlendShape shape = CollectBlendPaths(&compound, {});
    ApplyBlendStartPoint(shape, random() % 8);
    return shape;
  };
  int matched = 0;
  for (int round = 0; round < 1000; ++round) {
    BlendShape a = any_shape();
    BlendShape b = any_shape();
    // The counts come first, because the pairs are formed path by path.
    MatchPathCounts(a, b);
    if (!MatchPathPairs(a, b)) continue;
    ++matched;
    // The member function serves as the projection for both sides. Unequal numbers of paths also
    // fail the comparison.
    const auto count = &CPathGeometry::GetPathPointCount;
    ASSERT_TRUE(std::ranges::equal(a.paths, b.paths, {}, count, count)) << round;
  }
  // Without this floor the test would pass even if every pair were refused.
  EXPECT_GT(matched, 200);
}

// Points 1 and 2 form a parabola run, and points 3 and 4 a spline run. The six points give five
// cubics, so point i lands at index 3 * i.
TEST(PathMatching, SplineRunsOfBothKindsMayTouch) {
  const PointBuffer points{{0, 0}, {900, 900}, {1800, 0}, {2700, 900}, {3600, 0}, {4500, 900}};
  CPathGeometry path = Path(points, {0, kPathParabola, kPathParabola, kPathSpline, kPathSpline, 0});
  SplinesToBeziers(path);
  EXPECT_EQ(FlagsOf(path), (PathFlags{0, 16, 16, 2, 16, 16, 2, 16, 16, 0, 16, 16, 2, 16, 16, 0}));
  for (const size_t i : {0, 1, 2, 3, 5}) EXPECT_EQ(path.GetPathPoint(3 * i), points[i]);
  // The curve misses point 4, which is why the loop above leaves it out. Its joint is the mean of
  // points 3 to 5 weighted 1, 4, 1: y = (900 + 4 * 0 + 900) / 6 = 300.
  EXPECT_EQ(path.GetPathPoint(12), (IntPoint{3600, 300}));
}

TEST(PathMatching, AnExtraPathGrowsFromItsPlaceInTheOtherEnd) {
  BlendShape one{{Square(10000, 20000, 500)}};
  BlendShape two{{Square(0, 0, 1000), Square(100, 700, 200)}};
  MatchPathCounts(one, two);
  ASSERT_EQ(one.paths.size(), 2u);
  // The small square is centred on (200, 800), at 0.2 and 0.8 of the large one. In the other end
  // that is 10000 + 0.2 * 500 = 10100 and 20000 + 0.8 * 500 = 20400. All five points start there,
  // so the path grows out of a dot.
  EXPECT_EQ(PointsOf(one.paths[1]), PointBuffer(5, {10100, 20400}));
  EXPECT_TRUE(one.paths[1].IsGeometryClosed());
}

TEST(BlendPaths, OpenMembersAreJoinedAfterTheirOwnTransforms) {
  const auto line = [](IntPoint a, IntPoint b) { return MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(a, b)); };
  SymbolList members{line({0, 0}, {10, 0}), MakeRef<CShapeSymbol>(Square(0, 0, 5).ToPath()), line({0, 0}, {0, 10})};
  // The second line starts where the first one ends only after this move. A join made on the raw
  // outlines would miss it.
  members[2]->Move({10, 0});
  CCompoundGeometry compound(/*closed=*/true, members);
  const BlendShape shape = CollectBlendPaths(&compound, {Transform::Scaling(2, 3)});
  ASSERT_EQ(shape.paths.size(), 2u);
  // The closed square between the two lines does not interrupt the join; it becomes a path of its
  // own. The shared point appears once, and the closed compound adds the way back to the start.
  EXPECT_EQ(PointsOf(shape.paths[0]), (PointBuffer{{0, 0}, {20, 0}, {20, 30}, {0, 0}}));
  EXPECT_EQ(FlagsOf(shape.paths[0]), (PathFlags{0, 0, 0, kPathClosed}));
  EXPECT_EQ(GetResultGeometry(shape)->CountParts(), 2u);

  // One member that is not a shape, or has an empty path, empties the whole result instead of
  // being skipped.
  const RefPtr<CSymbol> spoilers[] = {MakeRef<CGroupSymbol>(), MakeRef<CShapeSymbol>(MakeRef<CPathGeometry>())};
  for (const RefPtr<CSymbol>& spoiler : spoilers) {
    compound.members().back() = spoiler;
    EXPECT_TRUE(CollectBlendPaths(&compound, {}).paths.empty());
  }
}

// The ends (20, 10) and (25, 10) differ, so joining keeps both. Only a parabola point next to a
// plain one is repeated, whichever side it is on.
TEST(BlendPaths, AParabolaJoinedToAPlainPointIsPartedByARepeat) {
  struct Case {
    PathFlag last;
    PathFlag next;
    std::optional<IntPoint> repeat;
  };
  const Case cases[] = {{kPathParabola, kPathPlain, IntPoint{20, 10}},
                        {kPathPlain, kPathParabola, IntPoint{25, 10}},
                        {kPathParabola, kPathSmooth, std::nullopt},
                        {kPathCorner, kPathParabola, std::nullopt},
                        {kPathParabola, kPathParabola, std::nullopt}};
  for (const auto& [last, next, repeat] : cases) {
    const auto open = [](const PointBuffer& points, const PathFlags& flags) {
      return MakeRef<CShapeSymbol>(MakeRef<CPathGeometry>(Path(points, flags)));
    };
    CCompoundGeometry compound(/*closed=*/false, {open({{0, 0}, {10, 0}, {20, 10}}, {0, kPathParabola, last}),
                                                  open({{25, 10}, {30, 0}}, {next, 0})});
    const BlendShape shape = CollectBlendPaths(&compound, {});
    ASSERT_EQ(shape.paths.size(), 1u);
    PointBuffer expected{{0, 0}, {10, 0}, {20, 10}, {25, 10}, {30, 0}};
    // Both repeats belong at index 3: a copy of (20, 10) goes behind it, a copy of (25, 10) in
    // front of it.
    if (repeat) expected.insert(expected.begin() + 3, *repeat);
    EXPECT_EQ(PointsOf(shape.paths[0]), expected) << int{last} << " " << int{next};
  }
}

TEST(BlendPaths, UnforcedFiguresKeepTheirKindUntilTheyAreTurnedOrJoined) {
  const auto shape = [](RefPtr<CGeometry> figure) { return MakeRef<CShapeSymbol>(std::move(figure)); };
  CCompoundGeometry compound(/*closed=*/false, {shape(MakeRef<CLineGeometry>(IntPoint{0, 0}, IntPoint{10, 0})),
                                                shape(MakeRef<CRectGeometry>(IntRect{0, 0, 50, 50})),
                                                shape(MakeRef<CLineGeometry>(IntPoint{10, 0}, IntPoint{10, 10}))});
  // The lines join across the rectangle, and their path comes first in the result. Scaling leaves
  // a rectangle a rectangle, so its kind survives.
  const auto scaled = CollectBlendOutlines(&compound, {Transform::Scaling(2, 3)}, /*lines_to_curves=*/false);
  ASSERT_EQ(scaled.size(), 2u);
  EXPECT_EQ(PointsOf(*scaled[0]->ToPath()), (PointBuffer{{0, 0}, {20, 0}, {20, 30}}));
  EXPECT_EQ(scaled[1]->type(), GeometryType::Rect);

  TransformEntry turn;
  RotateTransformAbout(turn.transform, {}, 0.5);
  const auto turned = CollectBlendOutlines(&compound, turn, /*lines_to_curves=*/true);
  ASSERT_EQ(turned.size(), 2u);
  // The joined lines have three points; as two cubics they have 1 + 2 * 3 = 7.
  EXPECT_EQ(turned[0]->ToPath()->GetPathPointCount(), 7u);
  EXPECT_EQ(turned[1]->type(), GeometryType::Path);
}

TEST(BlendPaths, AWarpedPathFollowsTheWarpedCurve) {
  TransformEntry entry;
  WarpRecord& warp = entry.warps.emplace_back();
  ASSERT_TRUE(InitWarpRecordGrid(warp, {-9000, -9000, 9000, 9000}, 1, 1, WarpMode::Bilinear));
  // Moving the corners of a single bilinear cell ten times as far out makes the warp a plain
  // scaling by 10, so the right answer can be had without warping.
  TransformWarpControlPoints(warp, Transform::Scaling(10, 10));
  CPathGeometry circle = Circle();
  const BlendShape shape = CollectBlendPaths(&circle, entry);
  ASSERT_EQ(shape.paths.size(), 1u);
  EXPECT_TRUE(shape.paths[0].IsGeometryClosed());
  circle.Transform(Transform::Scaling(10, 10));
  // 1600 is below two percent of the scaled radius of 90000.
  EXPECT_LT(PathGap(Trace(shape.paths[0], 32), Trace(circle, 32)), 1600);
}

// Positions count from 1 and include controls but not the closing repeat. The square takes 1 to 4,
// the open path 5 to 7, and the circle starts at 8.
TEST(BlendPaths, StartPositionsCountThroughAllPaths) {
  const CPathGeometry open(kPathPlain, {{1, 1}, {2, 2}, {3, 1}});
  const BlendShape shape{{Square(0, 0, 10), open, Circle()}};
  // Position 6 is the middle of the open path, which can start only at an end, here (3, 1).
  // Position 10 is the second control of the circle's first cubic and leads to that cubic's end,
  // (0, 9000). Positions far out of range change nothing.
  const struct {
    int32_t position;
    size_t path;
    std::optional<IntPoint> new_start;
  } cases[] = {{1, 0, {}}, {3, 0, {{10, 10}}},   {5, 1, {}},         {6, 1, {{3, 1}}},
               {8, 2, {}}, {10, 2, {{0, 9000}}}, {INT32_MAX, 2, {}}, {INT32_MIN, 0, {}}};
  for (const auto& [position, path, new_start] : cases) {
    BlendShape moved = shape;
    EXPECT_EQ(ApplyBlendStartPoint(moved, position), new_start.has_value()) << position;
    const CPathGeometry& result = moved.paths[path];
    EXPECT_EQ(result.points().front(), new_start.value_or(shape.paths[path].points().front()));
    // A closed path with a new start needs a new closing repeat too, or it would fall open.
    EXPECT_EQ(result.IsGeometryClosed(), result.points().front() == result.points().back());
  }
}

TEST(BlendPaths, LinesBecomeCurvesWithControlsOnTheirEnds) {
  CPathGeometry path = Polygon({{0, 0}, {8, 0}, {0, 6}});
  LinesToCurves(path);
  EXPECT_EQ(FlagsOf(path), (PathFlags{1, 16, 16, 1, 16, 16, 1, 16, 16, kPathClosed}));
  // Index 3 is the corner (8, 0) itself, so the controls of the second side coincide with its two
  // ends.
  EXPECT_EQ(path.GetPathPoint(4), (IntPoint{8, 0}));
  EXPECT_EQ(path.GetPathPoint(5), (IntPoint{0, 6}));
}

}  // namespace
}  // namespace vrt::test
