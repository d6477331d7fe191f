/*
 * Builds paths from short flag lists and checks what construction, edits, drawing and conversion
 * into shapes make of them. A path goes either through a render state into a recording device,
 * whose calls are compared piece by piece, or onto a canvas, whose pixels are compared with a
 * plain GDI polygon. Hand-worked cases come first. A seeded random run then feeds flag
 * combinations that no constructor pattern in the table produces.
 */
#include "symbols/outlines/path_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "render/gdi/drawing_context.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "support/recording_device.h"

namespace vrt::test {
namespace {

using FlagList = std::vector<PathFlag>;

FlagList FlagsOf(const CPathGeometry& path) { return {path.flags().begin(), path.flags().end()}; }

// Point i lies at x = 10 i, so that a drawn point tells its index.
CPathGeometry Zigzag(const FlagList& flags) {
  // The y value alternates between 0 and 100, so neighbouring points never coincide and a piece
  // has some height. Points are inserted one at a time at the end, where each flag arrives
  // together with its point.
  CPathGeometry path;
  for (int i = 0; i < std::ssize(flags); ++i) path.InsertPathPoint(i, flags[i], {10 * i, i % 2 * 100});
  return path;
}

// The constructor body runs after both members are initialised, although it is written above them.
// The device is declared before the state and so is destroyed after it.
struct Recorder {
  Recorder() {
    device->draws = DeviceDraws::Fill | DeviceDraws::Pen;
    state.AttachDevice(device);
  }
  RefPtr<RecordingDevice> device = MakeRef<RecordingDevice>();
  CRenderState state;
};

// Control points are not counted as vertices, and neither is the repeated closing point. Four
// closed control points give flags 1, 16, 16, 0, 0x81, of which three are not controls, and the
// count is 2. Points that do not fill a further cubic become plain: six points give one cubic over
// the first four and two plain ones. Two plain points stay open even when closing is asked for.
TEST(PathGeometry, PatternsGiveTheFlagsAndClosingRepeatsTheFirstPoint) {
  const struct {
    PathFlag pattern;
    int count;
    bool close;
    FlagList flags;
    uint32_t vertices;
  } cases[] = {
      {kPathControl, 7, false, {1, 16, 16, 1, 16, 16, 0}, 3},
      {kPathControl, 6, false, {1, 16, 16, 0, 0, 0}, 4},
      {kPathControl, 4, true, {1, 16, 16, 0, 0x81}, 2},
      {kPathSpline, 5, false, {0, 32, 32, 32, 0}, 5},
      {kPathSpline, 0, true, {}, 0},
      {kPathParabola, 3, true, {3, 3, 3, 0x83}, 3},
      {kPathPlain, 2, true, {0, 0}, 2},
  };
  for (const auto& [pattern, count, close, flags, vertices] : cases) {
    PointBuffer points;
    for (int i = 0; i < count; ++i) points.push_back({i, 7});
    const CPathGeometry path(pattern, points, close);
    EXPECT_EQ(FlagsOf(path), flags);
    EXPECT_EQ(path.CountVertices(), vertices);
    EXPECT_EQ(path.CountHandles(), points.size());
    // An open path passes this check. A closed one must end on a copy of its first point, and
    // since x is the index, no other point could pass for it.
    EXPECT_TRUE(!path.IsGeometryClosed() || path.points().back() == points.front());
  }
}

TEST(PathGeometry, EditsKeepEachFlagWithItsPoint) {
  // The insert gives (0,0) (1,1) (2,2) (10,100) (20,0) (30,100). Removing index 4 takes out
  // (20,0), setting index 3 turns (10,100) into a smooth (3,3), and the offset moves (1,1) and
  // (2,2) down by 5. After that the order is reversed.
  CPathGeometry path = Zigzag({1, 0, 0, 0x80});
  path.InsertPathPoints(1, kPathControl, PointBuffer{{1, 1}, {2, 2}});
  path.RemovePathPoints(4, 1);
  path.SetPathPoints(3, kPathSmooth, PointBuffer{{3, 3}});
  path.OffsetPathPoints({0, 5}, 1, 2);
  path.ReversePathGeometry();
  EXPECT_TRUE(std::ranges::equal(path.points(), PointBuffer{{30, 100}, {3, 3}, {2, 7}, {1, 6}, {0, 0}}));
  // Reversing turns the inner flags round with their points, 16, 16, 2 into 2, 16, 16. The two
  // ends differ: 1 is still the first flag and 0x80 still the last, although their points have
  // changed places.
  EXPECT_EQ(FlagsOf(path), (FlagList{1, 2, 16, 16, 0x80}));
}

// Neighbouring runs share their joint, so 2 ends the polygon and begins the cubic in the mixed
// case. A count past the end, such as 99, is cut to the path, and a last cubic without its end
// point is drawn as a polygon. Part of a spline takes in points outside the range: 4 and 5 are
// drawn from 2 to 7 with both ends floating. On the closed ring the neighbours wrap round and
// index 9 is skipped, because index 0 stands for it.
TEST(PathGeometry, ARangeIsDrawnRunByRunAndSplinesTakeTheirNeighbours) {
  using enum ShapeKind;
  using enum SplineEndMode;
  struct Piece {
    ShapeKind kind;
    std::vector<int> indices;
    // A piece that names no end mode expects BothKept. This also covers the polygons and cubics,
    // whose recorded mode is compared too.
    SplineEndMode ends = BothKept;
  };
  const FlagList spline{0, 32, 32, 32, 32, 32, 32, 32, 32, 32, 0}, ring{3, 3, 3, 3, 3, 3, 3, 3, 3, 0x83};
  const struct {
    FlagList flags;
    size_t first, count;
    std::vector<Piece> pieces;
  } cases[] = {
      {{0, 0, 0}, 0, 3, {{Polygon, {0, 1, 2}}}},
      {{0, 0, 1, 16, 16, 0, 32, 0, 32, 0, 3, 0, 0},
       1,
       11,
       {{Polygon, {1, 2}},
        {Bezier, {2, 3, 4, 5}},
        {Spline, {5, 6, 7}},
        {Spline, {7, 8, 9}},
        {ParabolaSpline, {9, 10, 11}}}},
      {{0, 1, 16, 16, 1, 16, 16}, 1, 99, {{Bezier, {1, 2, 3, 4}}, {Polygon, {4, 5, 6}}}},
      {spline, 0, 3, {{Spline, {0, 1, 2, 3, 4}, FloatingEnd}}},
      {spline, 4, 2, {{Spline, {2, 3, 4, 5, 6, 7}, BothFloating}}},
      {spline, 8, 2, {{Spline, {6, 7, 8, 9, 10}, FloatingStart}}},
      {ring, 0, 10, {{ParabolaSpline, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}},
      {ring, 0, 2, {{ParabolaSpline, {6, 7, 8, 0, 1, 2, 3}, BothFloating}}},
      {ring, 8, 2, {{ParabolaSpline, {6, 7, 8, 0, 1, 2}, BothFloating}}},
      {{}, 0, 0, {}},
  };
  for (const auto& [flags, first, count, pieces] : cases) {
    SCOPED_TRACE(testing::PrintToString(flags) + " from " + std::to_string(first));
    Recorder recorder;
    ASSERT_TRUE(Zigzag(flags).DrawPathRange(recorder.state, first, count));
    ASSERT_EQ(recorder.device->calls.size(), pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      const ShapeRecord& shape = recorder.device->calls[i].shapes.front();
      std::vector<int> indices;
      // Undoes the x = 10 i of the zigzag, so the expected pieces can be written as indices.
      for (const IntPoint point : shape.points) indices.push_back(point.x / 10);
      EXPECT_EQ(shape.kind, pieces[i].kind);
      EXPECT_EQ(indices, pieces[i].indices);
      EXPECT_EQ(shape.spline_mode, pieces[i].ends);
    }
  }
}

TEST(PathGeometry, ADrawingCallTakesAtMost28CubicsAndAWholePathIsOneFigure) {
  // The plain point at index 0 stays outside the range drawn below. Cubic k then starts at index 1
  // + 3k, and the closing plain point gets index 301.
  FlagList flags{kPathPlain};
  for (int cubic = 0; cubic < 100; ++cubic) flags.insert(flags.end(), {kPathCorner, kPathControl, kPathControl});
  flags.push_back(kPathPlain);
  const CPathGeometry path = Zigzag(flags);

  Recorder part;
  ASSERT_TRUE(path.DrawPathRange(part.state, 1, flags.size() - 1));
  std::vector<std::pair<int, size_t>> calls;  // first index and point count
  for (const auto& call : part.device->calls) {
    const ShapeRecord& shape = call.shapes.front();
    EXPECT_EQ(shape.kind, ShapeKind::Bezier);
    calls.emplace_back(shape.points.front().x / 10, shape.points.size());
  }
  // 28 cubics need 28 * 3 + 1 = 85 points. Each call begins on the last point of the one before, 1
  // + 84 = 85, then 169 and 253. The 16 cubics left over take 49 points and end at index 301.
  EXPECT_EQ(calls, (std::vector<std::pair<int, size_t>>{{1, 85}, {85, 85}, {169, 85}, {253, 49}}));

  Recorder whole;
  ASSERT_TRUE(path.Draw(whole.state, {}));
  EXPECT_EQ(whole.device->calls.size(), 1u);
}

TEST(PathGeometry, ALongMixedPathIsFilledAsOneFigure) {
  constexpr int kCubics = 100;
  PointBuffer points;
  std::vector<POINT> gdi_points;
  // The angle ends at 300 * 0.017 = 5.1 radians, short of a full turn, and the radius stays
  // between 65 and 115 around (128, 128). The centre added below makes the figure a wedge with two
  // straight sides, so cubics and plain lines meet in one fill.
  for (int i = 0; i <= 3 * kCubics; ++i) {
    const double angle = i * 0.017, radius = 90 + 25 * std::sin(i * 0.15);
    points.push_back(
        {128 + static_cast<int>(radius * std::cos(angle)), 128 + static_cast<int>(radius * std::sin(angle))});
    gdi_points.push_back({points.back().x, points.back().y});
  }
  CPathGeometry path(kPathControl, points);
  path.InsertPathPoint(points.size(), kPathPlain | kPathClosed, {128, 128});

  Canvas expected;
  SelectObject(expected.dc(), GetStockObject(BLACK_BRUSH));
  // The cubics are so short that they keep close to their control polygon.
  gdi_points.push_back({128, 128});
  Polygon(expected.dc(), gdi_points.data(), std::ssize(gdi_points));

  // The empty optional stands for drawing the path directly. The other two convert it into shapes
  // first and render those, and all three must give the same picture.
  for (const std::optional<OutlineForm> form :
       {std::optional<OutlineForm>(), {OutlineForm::Polygons}, {OutlineForm::Beziers}}) {
    Canvas canvas;
    CDrawingContext context(canvas.dc());
    context.state().SetCurrentFill(&StockBlackFill());
    ShapeList shapes;
    ASSERT_TRUE(form ? path.AppendShapes(shapes, *form, 1) && context.state().RenderShapeList(shapes)
                     : path.Draw(context.state(), {}));
    EXPECT_EQ(CountDifferences(canvas, expected, 2), 0);
  }
}

TEST(PathGeometry, AnyFlagsDrawAndConvertFromTheFirstPointToTheLast) {
  constexpr PathFlag kFlags[] = {0, 1, 2, 3, 0x10, 0x13, 0x20, 0x23, 0x30, 0x83, 0x90};
  // The fixed seed makes the generator produce the same sequence in every run, and the trace below
  // prints the flags of a failing round.
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 11, so empty paths and single points occur as well.
    FlagList flags(random() % 12);
    for (PathFlag& flag : flags) flag = kFlags[random() % std::size(kFlags)];
    SCOPED_TRACE(testing::PrintToString(flags));
    const CPathGeometry path = Zigzag(flags);
    Recorder recorder;
    ASSERT_TRUE(path.Draw(recorder.state, {}));
    // The start may lie beyond the end of the path and the count may be zero. Both still have to
    // succeed.
    ASSERT_TRUE(path.DrawPathRange(recorder.state, random() % 12, random() % 12));
    ASSERT_FALSE(recorder.state.HasRegionObject());
    for (const OutlineForm form : {OutlineForm::Polygons, OutlineForm::Beziers}) {
      ShapeList shapes;
      // Conversion reports false for an empty path and for no other.
      ASSERT_EQ(path.AppendShapes(shapes, form, 1), !flags.empty());
      if (flags.size() < 2) continue;
      const ShapeRecord& shape = shapes.front();
      ASSERT_EQ(shape.points.front(), path.points().front());
      // A closed shape returns to its first point, whether or not the path's own last point lies
      // there.
      ASSERT_EQ(shape.points.back(), shape.closed ? path.points().front() : path.points().back());
    }
  }
}

}  // namespace
}  // namespace vrt::test
