/*
 * Checks regions stored as horizontal spans, one fixed band height apart, against GDI, a
 * brute-force probe and numbers worked out by hand. FromRects builds its regions by repeated
 * union, so most tests here lean on that operation. RandomShape makes one shape twice, as spans
 * and as a GDI region, and CountDisagreements samples points to compare a span region with a
 * yes-or-no function. The polygon tests turn outlines, most of them built by Contours, into spans,
 * and the last test searches a region for room.
 */
#include "textengine/span_region.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/handles.h"
#include "platform/windows.h"
#include "textengine/polygon_region.h"
#include "textengine/region_room.h"

namespace vrt {
namespace {

constexpr int kBand = 4;
constexpr int kField = 64;

TlSpanRegion FromRects(std::initializer_list<TlRect> rects, int32_t band) {
  TlSpanRegion all(band);
  for (const TlRect& rect : rects) {
    TlSpanRegion one(band);
    EXPECT_EQ(TlSetSpanRegionFromRect(one, rect), TlStatus::Ok);
    if (all.spans.empty()) all = one;
    EXPECT_EQ(TlUnionSpanRegions(all, one, all), TlStatus::Ok);
  }
  return all;
}

// The same few rectangles as a span region, with an origin of its own, and as a region of GDI.
struct RandomShape {
  explicit RandomShape(std::mt19937& random) {
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    for (int i = 0; i < 6; ++i) {
      // Tops and heights are multiples of kBand, so rounding to bands changes no rectangle and GDI
      // can serve as an exact reference. After the shift the right edge is at most 39 + 20 + 4 =
      // 63 and the bottom 36 + 20 + 4 = 60, both within kField.
      const TlRect rect{below(40), kBand * below(10), 1 + below(20), kBand * (1 + below(5))};
      TlUnionSpanRegions(spans, FromRects({rect}, kBand), spans);
      const UniqueRegion part(CreateRectRgn(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height));
      CombineRgn(gdi.get(), gdi.get(), part.get(), RGN_OR);
    }
    const int dx = below(5), dy = kBand * below(2);
    TlOffsetSpanRegion(spans, dx, dy);
    OffsetRgn(gdi.get(), dx, dy);
  }

  TlSpanRegion spans{kBand};
  UniqueRegion gdi{CreateRectRgn(0, 0, 0, 0)};
};

template <class Inside>
int CountDisagreements(const TlSpanRegion& region, Inside inside) {
  int count = 0;
  // A step of 3 is less than a band of 4, so no band is skipped. The margins leave space for the
  // largest outset tested, 12 down and 6 across.
  for (int y = -18; y < kField + 18; y += 3) {
    for (int x = -12; x < kField + 12; ++x) count += TlPointInSpanRegion({x, y}, region) != inside(x, y);
  }
  return count;
}

TEST(SpanRegion, SetOperationsAgreeWithGdi) {
  const std::pair<decltype(&TlXorSpanRegions), int> operations[] = {{TlIntersectSpanRegions, RGN_AND},
                                                                    {TlUnionSpanRegions, RGN_OR},
                                                                    {TlSubtractSpanRegions, RGN_DIFF},
                                                                    {TlXorSpanRegions, RGN_XOR}};
  std::mt19937 random(1);
  for (int round = 0; round < 25; ++round) {
    for (const auto& [operation, mode] : operations) {
      RandomShape a(random), b(random);
      // The result goes into the first operand, so an operation that overwrote spans before
      // reading them would fail here.
      ASSERT_EQ(operation(a.spans, b.spans, a.spans), TlStatus::Ok);
      CombineRgn(a.gdi.get(), a.gdi.get(), b.gdi.get(), mode);
      ASSERT_EQ(CountDisagreements(a.spans, [&](int x, int y) { return PtInRegion(a.gdi.get(), x, y) != 0; }), 0);
      RECT box;
      GetRgnBox(a.gdi.get(), &box);
      EXPECT_EQ(a.spans.extent, TlRectFromEdges(box.left, box.top, box.right, box.bottom)) << mode;
    }
  }
}

TEST(SpanRegion, InsetAndOutsetAgreeWithACrossShapedProbe) {
  std::mt19937 random(2);
  for (const int bands : {-3, -2, -1, 1, 2, 3}) {
    const TlSpanRegion before = RandomShape(random).spans;
    const int dx = 2 * bands, reach = std::abs(bands);
    TlSpanRegion after = before;
    ASSERT_EQ(TlInsetSpanRegion(after, dx, bands * kBand, false), TlStatus::Ok);
    const auto inside = [&](int x, int y) {
      int hits = 0, probes = 0;
      for (int i = -2 * reach; i <= 2 * reach; ++i, ++probes) hits += TlPointInSpanRegion({x + i, y}, before);
      for (int i = -reach; i <= reach; ++i, ++probes) hits += TlPointInSpanRegion({x, y + i * kBand}, before);
      // An inset keeps a point only if the whole cross around it lies inside; an outset adds a
      // point as soon as one probe hits the region.
      return bands > 0 ? hits == probes : hits > 0;
    };
    EXPECT_EQ(CountDisagreements(after, inside), 0) << bands;
  }

  TlSpanRegion stepped = FromRects({{0, 0, 40, 40}}, kBand);
  ASSERT_EQ(TlInsetSpanRegion(stepped, -16, -16, true), TlStatus::Ok);
  // A cross moves along one axis at a time and would leave this corner out. With the last argument
  // true the corner is filled part of the way: 8 out on both axes is in, 9 is not.
  EXPECT_TRUE(TlPointInSpanRegion({-8, -8}, stepped));
  EXPECT_FALSE(TlPointInSpanRegion({-9, -9}, stepped));
  TlSpanRegion mixed = FromRects({{0, 0, 40, 40}}, kBand);
  ASSERT_EQ(TlInsetSpanRegion(mixed, -5, 8, false), TlStatus::Ok);
  EXPECT_TRUE(TlEqualSpanRegions(mixed, FromRects({{-5, 8, 50, 24}}, kBand)));
}

TEST(SpanRegion, RectanglesCoverWholeBandsAndKeepTheirBounds) {
  TlSpanRegion region = FromRects({{0, -5, 10, 20}, {10, -5, 10, 20}}, 10);
  // The range -5 to 15 widens to the bands from -10 to 20, and the two rectangles, which touch at
  // x = 10, merge into one span per band. The bounds keep the edges as they were given.
  EXPECT_EQ(region.spans, (std::vector<TlSpan>{{0, 20, -10}, {0, 20, 0}, {0, 20, 10}}));
  EXPECT_EQ(region.bounds, (TlRect{0, -5, 20, 20}));
  // A shift of -5 is half a band and rounds away from zero to -10, so the top of the extent moves
  // from -10 to -20.
  TlOffsetSpanRegion(region, 1, -5);
  EXPECT_EQ(region.extent, (TlRect{1, -20, 20, 30}));

  EXPECT_EQ(TlUnionSpanRegions(region, TlSpanRegion(11), region), TlStatus::BadArgument);
  // Refused are an empty height, one band more than the 32704 that fit, and the largest integer. A
  // failure empties the region instead of leaving its old spans.
  for (const int32_t height : {0, 10 * 32705, INT32_MAX}) {
    EXPECT_EQ(TlSetSpanRegionFromRect(region, {0, 0, 5, height}), TlStatus::NoMemory);
    EXPECT_TRUE(TlIsSpanRegionEmpty(region));
  }
  ASSERT_EQ(TlSetSpanRegionFromRect(region, {0, 0, 5, 10 * 32704}), TlStatus::Ok);
  EXPECT_LE(region.capacity, 32767u);
  EXPECT_EQ(TlAddSpan(region, 7, 8, 0), TlStatus::NoMemory);
}

TEST(SpanRegion, BandsRoundAwayFromZeroAndResultsKeepBoundsWithinABand) {
  EXPECT_EQ(TlSnapToBand(-5, 10, TlSnap::Down), -10);
  EXPECT_EQ(TlSnapToBand(-5, 10, TlSnap::Up), 0);
  EXPECT_EQ(TlSnapToBand(20, 10, TlSnap::Up), 20);
  for (const auto& [value, rounded] : {std::pair{4, 0}, {5, 10}, {-5, -10}, {-4, 0}, {15, 20}}) {
    EXPECT_EQ(TlRoundToBand(value, 10), rounded) << value;
  }

  const TlSpanRegion square = FromRects({{0, 0, 10, 10}}, 10);
  TlSpanRegion target = FromRects({{5, 5, 10, 10}}, 10);
  ASSERT_EQ(TlIntersectSpanRegions(square, target, target), TlStatus::Ok);
  EXPECT_EQ(target.spans, (std::vector<TlSpan>{{5, 10, 0}}));
  // The bounds are intersected apart from the spans: they run from 5 to 10 on both axes, although
  // the span stands for the whole band from 0 to 10.
  EXPECT_EQ(target.bounds, (TlRect{5, 5, 5, 5}));
  EXPECT_EQ(TlUnionSpanRegions(square, FromRects({{20, 5, 10, 20}}, 10), target), TlStatus::Ok);
  EXPECT_EQ(target.bounds, (TlRect{0, 0, 30, 25}));

  // What a difference leaves more than a band inside the old bounds is what bounds it now.
  ASSERT_EQ(TlSubtractSpanRegions(FromRects({{0, 0, 10, 100}}, 10), FromRects({{0, 0, 10, 50}}, 10), target),
            TlStatus::Ok);
  EXPECT_EQ(target.bounds, (TlRect{0, 50, 10, 50}));

  ASSERT_EQ(TlIntersectSpanRegions(square, TlSpanRegion(10), target), TlStatus::Ok);
  EXPECT_TRUE(TlIsSpanRegionEmpty(target));
  EXPECT_EQ(target.band_height, 10);
  EXPECT_EQ(target.bounds, TlRect{});
  EXPECT_EQ(target.extent, TlRect{});
  target = square;
  // Operands of different band heights are refused, and the target keeps what it held.
  EXPECT_EQ(TlIntersectSpanRegions(square, TlSpanRegion(1053), target), TlStatus::BadArgument);
  EXPECT_TRUE(TlEqualSpanRegions(target, square));
}

FixedPath Contours(std::initializer_list<std::vector<TlPoint>> contours) {
  FixedPath path;
  for (const std::vector<TlPoint>& contour : contours) {
    for (const TlPoint& p : contour) {
      // The first point is told by its address, not its coordinates, so a later point in the same
      // place still counts as a line. A contour needs at least one point.
      path.push_back({p.x, p.y, &p == &contour[0] ? FixedPointType::ContourStart : FixedPointType::Line});
    }
    path.push_back({contour[0].x, contour[0].y, FixedPointType::ContourEnd});
  }
  path.back().type = FixedPointType::End;
  return path;
}

TEST(PolygonRegion, SamplesEachBandAtItsTop) {
  TlSpanRegion region(10);
  // The outline passes straight through the two vertices at y = 20, and turns at y = 0.
  const FixedPath house_with_window =
      Contours({{{20, 0}, {40, 20}, {40, 35}, {0, 35}, {0, 20}}, {{18, 15}, {22, 15}, {22, 25}, {18, 25}}});
  ASSERT_EQ(TlSpanRegionFromPolygon(region, house_with_window), TlStatus::Ok);
  // The peak has no width at y = 0, so that band gets no span. At y = 10 the roof runs from 10 to
  // 30, at y = 20 the window splits the band in two, and by y = 30 the window has ended.
  EXPECT_EQ(region.spans, (std::vector<TlSpan>{{10, 30, 10}, {0, 18, 20}, {22, 40, 20}, {0, 40, 30}}));
  EXPECT_EQ(region.bounds, (TlRect{0, 0, 40, 35}));

  ASSERT_EQ(TlTurnedPolygonRegion(region, Contours({{{80, 0}, {100, 0}, {100, 7}, {80, 7}}}), kTlVertical, 100),
            TlStatus::Ok);
  EXPECT_EQ(region.spans, (std::vector<TlSpan>{{0, 7, 0}, {0, 7, 10}, {0, 7, 20}}));
}

TEST(PolygonRegion, FollowsCurvesRatherThanTheirControlPoints) {
  // Curves are in 16.16 fixed point: an arch from (0, 0) to (40, 0) that reaches y = 30 halfway, closed by a line.
  constexpr int32_t k = 1 << 16;
  const FixedPath arch{{0, 0, FixedPointType::ContourStart},
                       {0, 40 * k, FixedPointType::Control},
                       {40 * k, 40 * k, FixedPointType::Control},
                       {40 * k, 0},
                       {0, 0, FixedPointType::End}};
  TlSpanRegion region(10 * k);
  ASSERT_EQ(TlSpanRegionFromPolygon(region, arch), TlStatus::Ok);
  ASSERT_GE(region.spans.size(), 3u);
  // With both control points at 40, the curve halfway is at (3 * 40 + 3 * 40) / 8 = 30, so no span
  // may start lower.
  EXPECT_LE(region.spans.back().y, 30 * k);
  int32_t width_above = 41 * k;
  for (const TlSpan& span : region.spans) {
    EXPECT_NEAR(span.left + span.right, 40 * k, k) << span.y;  // symmetric about x = 20, less what flattening drops
    EXPECT_LT(span.right - span.left, width_above) << span.y;
    width_above = span.right - span.left;
  }
  EXPECT_EQ(region.bounds, (TlRect{0, 0, 40 * k, 30 * k}));
}

TEST(PolygonRegion, RefusesOpenAndEndlessOutlines) {
  TlSpanRegion region(10);
  const FixedPath open{{0, 0, FixedPointType::ContourStart}, {0, 50}, {9, 50, FixedPointType::End}};
  EXPECT_EQ(TlSpanRegionFromPolygon(region, open), TlStatus::NotFound);
  // With INT32_MIN the triangle has no width at all, but it is still some 429 million bands of 10
  // high, far more than a region holds.
  for (const int32_t right : {INT32_MIN, INT32_MAX}) {
    const FixedPath huge = Contours({{{INT32_MIN, INT32_MIN}, {right, INT32_MIN}, {INT32_MIN, INT32_MAX}}});
    EXPECT_EQ(TlSpanRegionFromPolygon(region, huge), TlStatus::NoMemory);
  }
}

TEST(RegionRoom, FindsTheFirstPlaceThatAllBandsLeaveOpen) {
  // A bar over two legs, of which the left one is short.
  const TlSpanRegion region = FromRects({{0, 0, 100, 10}, {0, 10, 30, 10}, {60, 10, 30, 50}}, 10);
  // A room 20 high needs the bands at 0 and 10, where the left leg leaves 0 to 30 open; the answer
  // is that full width, not just the 20 asked for. A height of 30 also needs the band at 20, which
  // only the right leg reaches, so the room starts at 60. A width of 31 fits nowhere, as the bar
  // is only one band high and both legs are 30 wide.
  const struct {
    TlRoomRequest request;
    std::optional<TlRect> room;
  } cases[] = {
      {{20, 20, INT32_MIN, 0, 10}, TlRect{0, 0, 30, 20}},
      {{20, 20, 30, 0, 10}, TlRect{60, 0, 30, 20}},
      {{20, 20, 90, 0, -15}, TlRect{60, 15, 30, 20}},
      {{20, 30, INT32_MIN, 0, 10}, TlRect{60, 0, 30, 30}},
      {{20, 20, 95, INT32_MIN, 1}, TlRect{0, 0, 30, 20}},
      {{20, 20, INT32_MIN, 40, 0}, TlRect{0, 0, 30, 20}},
      {{20, 20, 90, 0, 0}, std::nullopt},
      {{31, 20, INT32_MIN, 0, 10}, std::nullopt},
      {{20, 5, INT32_MIN, 50, 10}, std::nullopt},
  };
  for (const auto& test : cases) {
    TlLayoutBudget budget;
    EXPECT_EQ(TlFindLineRoomInRegion(region, test.request, budget), test.room) << &test - cases;
  }
}

}  // namespace
}  // namespace vrt
