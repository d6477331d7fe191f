/*
 * Checks outlines against pictures made with plain GDI calls. Figures() pairs each geometry with a
 * GDI function and the facts it must report, and several tests walk that table, drawing the
 * geometry directly, as shape lists and as a path, measuring its bounds or counting its line ends.
 * Separate tests cover corner radii, handles, path flags and the way a compound outline reacts to
 * requests to stop.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/handler_registry.h"
#include "render/gdi/drawing_context.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "symbols/outlines/arc_geometry.h"
#include "symbols/outlines/compound_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/path_geometry.h"
#include "symbols/outlines/polygon_geometry.h"
#include "symbols/outlines/radial_geometry.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt::test {
namespace {

constexpr IntRect kBox{30, 40, 210, 160};
// The middles of the box's right and top edges, a quarter turn apart around its centre (120, 100).
constexpr IntPoint kEast{210, 100}, kNorth{120, 40};

// One drawing unit is one pixel.
struct Sheet : Canvas {
  Sheet() {
    state.SetCurrentPen(&StockBlackPen());
    state.SetCurrentFill(&StockBlackFill());
    // Direct GDI calls fill with the brush selected in the device context, not with the state's
    // fill, so both have to be black for the pictures to match.
    SelectObject(dc(), GetStockObject(BLACK_BRUSH));
  }
  CDrawingContext context{dc()};
  // Must stay below context, which it refers to: members are initialised in the order of
  // declaration, and both are ready before the constructor's body uses state.
  CRenderState& state = context.state();
};

RefPtr<CGeometry> MakeArc(ArcMode mode) { return MakeRef<CArcGeometry>(kBox, kEast, kNorth, mode); }
RefPtr<CSymbol> RectShape(const IntRect& rect) { return MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(rect)); }
// The second rectangle lies inside the first and comes out as a hole.
RefPtr<CCompoundGeometry> MakeFrame() {
  return MakeRef<CCompoundGeometry>(true, SymbolList{RectShape(kBox), RectShape({60, 70, 100, 110})});
}
PointBuffer HandlesOf(const CGeometry& geometry, size_t room = 8) {
  PointBuffer handles(room);
  // GetHandles returns how many points it wrote, and the rest are cut off. A small room checks
  // that it stops at the space given.
  handles.resize(geometry.GetHandles(handles));
  return handles;
}
void GdiPolygon(HDC dc, std::initializer_list<POINT> points) { Polygon(dc, points.begin(), std::ssize(points)); }

struct Figure {
  const char* name;
  RefPtr<CGeometry> geometry;
  bool closed;
  uint32_t vertices;
  std::function<void(HDC)> gdi;
};

// GDI leaves out the right and bottom edges of a box, hence 211 and 161 for kBox's 210 and 160.
// Its arcs run counterclockwise by default, so the clockwise case swaps the start and end points.
std::vector<Figure> Figures() {
  const IntPoint centre{120, 100};
  return {
      {"rectangle", MakeRef<CRectGeometry>(kBox), true, 4, [](HDC dc) { Rectangle(dc, 30, 40, 211, 161); }},
      {"rounded", MakeRef<CRectGeometry>(kBox, 60), true, 8, [](HDC dc) { RoundRect(dc, 30, 40, 211, 161, 60, 60); }},
      {"ellipse", MakeRef<CArcGeometry>(kBox), true, 1, [](HDC dc) { Ellipse(dc, 30, 40, 211, 161); }},
      {"arc", MakeArc(ArcMode::Arc), false, 2, [](HDC dc) { Arc(dc, 30, 40, 211, 161, 210, 100, 120, 40); }},
      {"clockwise", MakeArc(ArcMode::ClockwiseArc), false, 2,
       [](HDC dc) { Arc(dc, 30, 40, 211, 161, 120, 40, 210, 100); }},
      {"chord", MakeArc(ArcMode::Chord), true, 2, [](HDC dc) { Chord(dc, 30, 40, 211, 161, 210, 100, 120, 40); }},
      {"pie", MakeArc(ArcMode::Pie), true, 3, [](HDC dc) { Pie(dc, 30, 40, 211, 161, 210, 100, 120, 40); }},
      {"line", MakeRef<CLineGeometry>(kEast, kNorth), false, 2,
       [](HDC dc) {
         // A polygon of two points goes there and back, which draws both end pixels; a single
         // LineTo would leave out the last.
         GdiPolygon(dc, {{210, 100}, {120, 40}});
       }},
      {"diamond", MakeRef<CPolygonGeometry>(centre, kNorth, 0, 4), true, 4,
       [](HDC dc) {
         // Quarter turns of kNorth around the centre, 60 away from it. In the square that follows,
         // the extra flag makes the same point the middle of a side, so the box runs from 60 to
         // 180 across.
         GdiPolygon(dc, {{120, 40}, {180, 100}, {120, 160}, {60, 100}});
       }},
      {"square", MakeRef<CPolygonGeometry>(centre, kNorth, 0, 4, true), true, 4,
       [](HDC dc) { Rectangle(dc, 60, 40, 181, 161); }},
      {"star", MakeRef<CPolygonGeometry>(centre, kNorth, 25, 4), true, 8,
       [](HDC dc) {
         // The inner corners lie at 25 percent of the tip's distance, 15 of 60, and halfway
         // between tips: 15 × 0.707 is about 11, giving (131, 89).
         GdiPolygon(dc, {{120, 40}, {131, 89}, {180, 100}, {131, 111}, {120, 160}, {109, 111}, {60, 100}, {109, 89}});
       }},
      {"radial", MakeRef<CRadialGeometry>(PointBuffer{kNorth}, centre, 4), true, 4,
       [](HDC dc) {
         GdiPolygon(dc, {{120, 40}, {180, 100}, {120, 160}, {60, 100}});
       }},
      {"frame", MakeFrame(), true, 8,
       [](HDC dc) {
         // Cuts out 61 to 99 by 71 to 109, the inside of the inner rectangle without its border,
         // which must stay black.
         ExcludeClipRect(dc, 61, 71, 100, 110);
         Rectangle(dc, 30, 40, 211, 161);
       }},
  };
}

TEST(Geometry, EveryFormOfAnOutlineLooksLikeTheFigureThatGdiDraws) {
  for (const auto& [name, geometry, closed, vertices, gdi] : Figures()) {
    SCOPED_TRACE(name);
    Sheet expected;
    gdi(expected.dc());
    const auto expect_figure = [&](const char* form, const std::function<bool(CRenderState&)>& draw) {
      Sheet sheet;
      EXPECT_TRUE(draw(sheet.state)) << form;
      EXPECT_EQ(CountDifferences(sheet, expected, 2), 0) << form;
      EXPECT_EQ(sheet.state.output_flags, RenderOutputFlags(RenderOutput::Device)) << form;
    };
    const CGeometry& outline = *geometry;
    EXPECT_EQ(outline.IsGeometryClosed(), closed);
    EXPECT_EQ(outline.CountVertices(), vertices);
    expect_figure("drawn", [&](CRenderState& state) { return outline.Draw(state, {}); });
    for (const OutlineForm form : {OutlineForm::Polygons, OutlineForm::Beziers}) {
      expect_figure("shapes", [&](CRenderState& state) {
        ShapeList shapes;
        // The success of AppendShapes is tested first because front() needs a list that is not
        // empty.
        return outline.AppendShapes(shapes, form, 1) &&
               shapes.front().kind == (form == OutlineForm::Beziers ? ShapeKind::Bezier : ShapeKind::Polygon) &&
               state.RenderShapeList(shapes);
      });
    }
    if (outline.type() == GeometryType::Compound) continue;
    EXPECT_EQ(outline.ToPath()->IsGeometryClosed(), closed);
    expect_figure("path", [&](CRenderState& state) { return outline.ToPath()->Draw(state, {}); });
  }
}

TEST(Geometry, BoundsFollowOffsetAndTransformOfACopyAndLeaveTheSourceAlone) {
  for (const Figure& figure : Figures()) {
    SCOPED_TRACE(figure.name);
    Sheet sheet, expected;
    figure.gdi(expected.dc());
    const RECT ink = expected.InkBox().value();
    const RefPtr<CGeometry> copy = figure.geometry->CloneGeometry();
    copy->Offset({100, -10});
    copy->Transform(Transform::Scaling(2, 2));
    // Moving and scaling do not make a copy unequal, so this says nothing about where it lies; the
    // bounds below do.
    EXPECT_TRUE(copy->IsEqual(*figure.geometry));

    const IntRect source = figure.geometry->GetBounds(sheet.state, BoundsMode::Mode1, {});
    const IntRect moved = copy->GetBounds(sheet.state, BoundsMode::Mode1, {});
    const auto near_to = [](const IntRect& a, const IntRect& b) {
      // Each rectangle, grown by 3, must contain the other, so no edge may differ by more than 3.
      return InflateIntRect(a, 3, 3).Contains(b) && InflateIntRect(b, 3, 3).Contains(a);
    };
    EXPECT_PRED2(near_to, source, (IntRect{ink.left, ink.top, ink.right, ink.bottom}));
    // The offset is scaled as well: x becomes 2(x + 100) = 2x + 200 and y becomes 2(y - 10) = 2y -
    // 20, so kBox's left edge moves from 30 to 260.
    EXPECT_PRED2(near_to, moved, TransformRect({2, 0, 0, 2, 200, -20}, source));
    // Measuring must not draw.
    EXPECT_FALSE(sheet.InkBox());
    // What was measured last must not show through an outline that draws nothing.
    EXPECT_EQ(CPathGeometry(kPathPlain, {{5, 5}}).GetBounds(sheet.state, BoundsMode::Mode1, {}), kEmptyIntRect);
  }
}

TEST(Geometry, CornerRadiusTakesTheSmallerScaleAndSurvivesHalfATurn) {
  // Scales of 3 and 2 turn 10 into 20, the smaller factor winning. Signs are ignored, so -1 keeps
  // 10, and a radius of 0 stays 0.
  for (const auto& [radius, sx, sy, expected] :
       {std::tuple(10, 2, 1, 10), {10, 3, 2, 20}, {10, -1, -1, 10}, {0, -1, -1, 0}}) {
    CRectGeometry rect({0, 0, 100, 50}, radius);
    rect.Transform(Transform::Scaling(sx, sy));
    EXPECT_EQ(rect.radius(), expected);
  }
}

TEST(Geometry, HandlesAndPathForms) {
  EXPECT_EQ(HandlesOf(CRectGeometry(kBox, 5)), (PointBuffer{{35, 45}}));
  EXPECT_EQ(HandlesOf(CArcGeometry({0, 0, 101, 40})), (PointBuffer{{50, 0}}));
  EXPECT_EQ(HandlesOf(*MakeArc(ArcMode::Pie), 1), PointBuffer{kEast});
  EXPECT_EQ(HandlesOf(CLineGeometry(), 1), PointBuffer{});
  EXPECT_EQ(HandlesOf(CRadialGeometry()), PointBuffer{});
  // The second handle is 50 percent of the way to the tip. The offset (101, -1) halves to (50.5,
  // -0.5), which rounds away from zero to (51, -1).
  EXPECT_EQ(HandlesOf(CPolygonGeometry({100, 100}, {201, 99}, 50, 5)), (PointBuffer{{201, 99}, {151, 99}}));

  EXPECT_EQ(HandlesOf(*CRectGeometry({0, 0, 100, 50}).ToPath()),
            (PointBuffer{{0, 0}, {0, 50}, {100, 50}, {100, 0}, {0, 0}}));
  // Four curves take one starting point and three more each, 13 in all. The last flag is the 2 of
  // a curve's end with 0x80 added.
  EXPECT_TRUE(std::ranges::equal(CArcGeometry(kBox).ToPath()->flags(),
                                 std::vector{2, 16, 16, 2, 16, 16, 2, 16, 16, 2, 16, 16, 0x82}));
  // With mode 5 there is no path at all, so callers of ToPath have to be ready for null.
  EXPECT_FALSE(MakeArc(ArcMode{5})->ToPath());
  EXPECT_FALSE(MakeArc(ArcMode{5})->IsGeometryClosed());
  EXPECT_FALSE(CRadialGeometry().ToPath());
  EXPECT_FALSE(CRectGeometry(kBox).IsEqual(CRectGeometry(kBox, 5)));
}

TEST(Geometry, OnlyOpenOutlinesGetLineEnds) {
  struct CountingEnd : CLineEnd {
    CountingEnd() : CLineEnd(LineEndType::Shaped) {}
    std::unique_ptr<CLineEnd> Clone() const override { return nullptr; }
    // The count is never zero after the increment, so this also reports success. It is mutable
    // because DrawEnds is const.
    bool DrawEnds(CRenderState&, const PathEnds&, const CPen&, bool) const override { return ++drawn; }
    mutable int drawn = 0;
  };
  for (const Figure& figure : Figures()) {
    // Declared before the sheet so that it outlives the state that points to it.
    const CountingEnd ends;
    Sheet sheet;
    sheet.state.SetCurrentLineEnd(&ends);
    figure.geometry->Draw(sheet.state, {});
    EXPECT_EQ(ends.drawn, figure.closed ? 0 : 1) << figure.name;
  }
}

TEST(CompoundGeometry, DrawsHiddenMembersAndStopsOnlyForTheHost) {
  const RefPtr<CCompoundGeometry> frame = MakeFrame();
  // A hidden member must still cut its hole: (80, 90) lies inside it and stays white.
  frame->members()[1]->SetVisible(false);
  Sheet sheet;
  // Asks to stop while a region is held. The draw must succeed all the same and leave this
  // callback in place.
  sheet.state.continue_callback = [&](CRenderState& state) { return !state.HasRegionObject(); };
  EXPECT_TRUE(frame->Draw(sheet.state, {}));
  EXPECT_EQ(sheet.At(40, 50), kBlack);
  EXPECT_EQ(sheet.At(80, 90), kWhite);
  EXPECT_TRUE(sheet.state.continue_callback);

  // The registered hook, unlike the callback, does stop the draw, and the region must not be left
  // behind in the state.
  const ScopedHandler cancel(DrawStatusHookId, [] { return false; });
  EXPECT_FALSE(frame->Draw(sheet.state, {}));
  EXPECT_FALSE(sheet.state.HasRegionObject());
}

}  // namespace
}  // namespace vrt::test
