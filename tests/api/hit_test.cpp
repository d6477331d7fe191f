/*
 * Checks which symbol the library finds at a pixel. ExpectHitsLike draws one symbol, probes a grid
 * of points and holds the answers against a GDI region of the same shape, which the small region
 * helpers build. The remaining tests ask about single points, where stacking order, hidden
 * symbols, layers and group members decide the answer. Drawing comes before probing where the zoom
 * matters, because points are read in pixels of the last view.
 */
#include <gtest/gtest.h>

#include "api/test_drawings.h"
#include "support/host_drawing.h"

namespace vrt::test {
namespace {

// The flags are a copy, so what the library writes back into them is dropped; tests that need the
// layer number call SymbolFromPoint themselves.
std::string NameAt(const HostDrawing& drawing, POINT point, UINT flags = 0, const char* after = nullptr) {
  return drawing.Name(SymbolFromPoint(drawing, &point, &flags, drawing[after]));
}

UniqueRegion Region(std::vector<POINT> points, int rule = ALTERNATE) {
  return UniqueRegion(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), rule));
}

// Takes ownership of both handles: the result reuses outer, and inner is deleted at the end of the
// combining statement.
UniqueRegion Difference(HRGN outer, HRGN inner) {
  UniqueRegion region(outer);
  CombineRgn(outer, outer, UniqueRegion(inner).get(), RGN_DIFF);
  return region;
}

// Compares on a grid, except within two pixels of the region's edge.
void ExpectHitsLike(const ModelSymbol& symbol, const UniqueRegion& region, UINT percent = 100) {
  const HostDrawing drawing(OneLayer({symbol.Named("it")}));
  drawing.Draw(Canvas(), percent);
  int inside = 0, wrong = 0;
  for (LONG y = 0; y < 200; y += 3) {
    for (LONG x = 0; x < 200; x += 3) {
      int votes = 0;
      for (const int dy : {-2, 0, 2}) {
        for (const int dx : {-2, 0, 2}) votes += PtInRegion(region.get(), x + dx, y + dy);
      }
      // Nine probes around the point must agree. Beside a left edge at 20, x = 21 has probes at
      // 19, 21 and 23, which gives six votes and no verdict, while x = 24 gives all nine.
      if (votes != 0 && votes != 9) continue;
      const POINT point{x, y};
      inside += votes == 9;
      wrong += (SymbolFromPoint(drawing, &point, nullptr, nullptr) != nullptr) != (votes == 9);
    }
  }
  // Without enough points inside, a symbol that is never hit could pass against an empty region.
  EXPECT_GT(inside, 50);
  EXPECT_EQ(wrong, 0);
}

TEST(HitTest, FilledShapesAgreeWithGdiRegions) {
  const auto filled = [](ModelOutline outline) { return Shape(outline).With(Solid(kRed)).With(ThinPen(kBlack)); };
  // The zoom doubles the pixels, and GDI regions leave out their right and bottom edges, hence 2 *
  // 90 + 1 = 181.
  ExpectHitsLike(filled(EllipseOutline{Px(10, 20, 90, 70)}), UniqueRegion(CreateEllipticRgn(20, 40, 181, 141)), 200);
  ExpectHitsLike(filled(RectOutline{Px(20, 30, 170, 150)}), UniqueRegion(CreateRectRgn(20, 30, 171, 151)));
  // The outline crosses itself, and under the alternate rule the star's middle is outside.
  ExpectHitsLike(filled(ClosedPolygon({Px(100, 10), Px(160, 190), Px(10, 70), Px(190, 70), Px(40, 190)})),
                 Region({{100, 10}, {160, 190}, {10, 70}, {190, 70}, {40, 190}}));

  ModelSymbol turned = Group({Box(Px(0, 0, 100, 50), kRed).Moved(Px(10), 0).Hidden()});
  // The member's own move applies first, then the group's matrix: corner (0, 0) moves to (10, 0)
  // and lands at 0.6 * 10 + 80 = 86 and 0.8 * 10 + 20 = 28. The member is hidden, yet the group is
  // still hit through it.
  turned.matrix = {0.6, 0.8, -0.8, 0.6, static_cast<double>(Px(80)), static_cast<double>(Px(20))};
  ExpectHitsLike(turned, Region({{86, 28}, {146, 108}, {106, 138}, {46, 58}}));

  PathOutline ring = ClosedPolygon({Px(20, 20), Px(180, 20), Px(180, 180), Px(20, 180)});
  // Both outlines run the same way round, so a winding rule would fill the hole; the point (100,
  // 100) tells the two rules apart.
  const PathOutline hole = ClosedPolygon({Px(60, 60), Px(140, 60), Px(140, 140), Px(60, 140)});
  const HostDrawing drawing(OneLayer({Compound({Shape(ring), Shape(hole)}, Solid(kRed))}));
  for (const auto& [point, hit] : {std::pair{POINT{40, 100}, true}, {POINT{100, 100}, false}}) {
    EXPECT_EQ(SymbolFromPoint(drawing, &point, nullptr, nullptr) != nullptr, hit);
  }
}

TEST(HitTest, AWidePenCountsAlsoWhenMirrored) {
  ModelSymbol frame = Shape(RectOutline{Px(40, 40, 160, 160)}).With(NoFill()).With(WidePen(kRed, Px(20)));
  // A pen of 20 reaches 10 pixels to either side of the outline, so the stroke spans about 30 to
  // 50 and 150 to 170. The inside counts once there is a fill.
  const UniqueRegion stroke = Difference(CreateRectRgn(29, 29, 172, 172), CreateRectRgn(52, 52, 149, 149));
  ExpectHitsLike(frame, stroke);
  ExpectHitsLike(frame.With(Solid(kBlue)), UniqueRegion(CreateRectRgn(29, 29, 172, 172)));

  constexpr uint8_t kNibScalesWithSymbol = 0x40;
  frame.style.pen.reset();
  frame.style.more = {
      {0, [](uint16_t) { return Bytes().U8(4, kNibScalesWithSymbol, 0, 0).I16(0).I32(Px(20), Px(20)); }}};
  // Each coordinate v becomes 200 - v, which maps 40 to 160 and the frame onto itself, so the same
  // region must match despite the negative scale.
  frame.matrix = {-1, 0, 0, -1, static_cast<double>(Px(200)), static_cast<double>(Px(200))};
  ExpectHitsLike(frame, stroke);
}

TEST(HitTest, AThinLineIsHitWithinAPixelAndAnEmptySymbolNowhere) {
  const StoredSymbol unknown{.type = 6, .positional = [](uint16_t) { return Bytes().Fill(20); }};
  const HostDrawing drawing(
      OneLayer({Shape(LineOutline{Px(10, 50), Px(90, 50)}).With(ThinPen(kRed)).Named("line"), {.content = unknown}}));
  EXPECT_EQ(NameAt(drawing, {50, 51}), "line");
  const POINT beside{50, 53};
  EXPECT_EQ(SymbolFromPoint(drawing, &beside, nullptr, nullptr), nullptr);
  RECT rect;
  ASSERT_TRUE(GetSymbolRect(drawing, drawing.Walk().at(1), &rect));
  // Left beyond right marks a symbol with no extent at all; one of zero width would have them
  // equal.
  EXPECT_GT(rect.left, rect.right);
}

TEST(HitTest, StepsThroughAStackAndAcrossLayers) {
  const ModelSymbol box = Box(Px(10, 10, 50, 50), kRed);
  const ModelLayer stack{.symbols = {box.Named("a"), box.Named("b"), box.Named("c"), box.Named("D").Hidden(),
                                     Group({box.Named("x"), box.Named("Y").Hidden()}).Moved(Px(100), 0).Named("g")}};
  const ModelLayer covered{.symbols = {box.Named("f")}, .properties = {.visible = false}};
  const HostDrawing drawing(ModelDrawing{.pages = {{.layers = {stack, {.symbols = {box.Named("e")}}, covered}}}});
  const POINT point{30, 30};
  EXPECT_EQ(NameAt(drawing, point), "c");
  EXPECT_EQ(NameAt(drawing, point, VRT_HIT_HIDDEN), "D");
  EXPECT_EQ(NameAt(drawing, point, 0, "c"), "b");
  // Below the lowest symbol the search starts again at the top visible one.
  EXPECT_EQ(NameAt(drawing, point, 0, "a"), "c");
  // The symbol e is alone on its layer, so the search comes back to it instead of going on to c on
  // the layer below.
  EXPECT_EQ(NameAt(drawing, point, VRT_HIT_ALL_LAYERS, "e"), "e");
  EXPECT_EQ(NameAt(drawing, point, VRT_HIT_HIDDEN, "D"), "c");

  UINT flags = VRT_HIT_ALL_LAYERS;
  EXPECT_EQ(SymbolFromPoint(drawing, &point, &flags, nullptr), drawing["e"]);  // the top layer is hidden
  EXPECT_EQ(flags, 2u);
  // The call overwrites the flags with the number of the layer that was hit, counted from 1, so
  // they must be set again before the next one.
  flags = VRT_HIT_ALL_LAYERS;
  const POINT on_group{130, 30};
  EXPECT_EQ(SymbolFromPoint(drawing, &on_group, &flags, nullptr), drawing["g"]);
  EXPECT_EQ(flags, 1u);
  flags = VRT_HIT_HIDDEN;
  // The point is taken in the group's own coordinates, before its move by 100 pixels: (30, 30)
  // finds a member although the group shows at 110 to 150.
  EXPECT_EQ(drawing.Name(ChildSymbolFromPoint(drawing, drawing["g"], &point, nullptr)), "x");
  EXPECT_EQ(drawing.Name(ChildSymbolFromPoint(drawing, drawing["g"], &point, &flags)), "Y");
  EXPECT_EQ(ChildSymbolFromPoint(drawing, drawing["a"], &point, nullptr), nullptr);
}

}  // namespace
}  // namespace vrt::test
