// Pictures drawn through a render state, against GDI's own and against closed-form geometry.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "base/engine_settings.h"
#include "raster/clip/stored_outline.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"

namespace vrt::test {
namespace {

using Outline = std::vector<DoublePoint>;
constexpr double kPi = std::numbers::pi;

// Angles are in half turns, counter-clockwise on the screen.
void AddArc(Outline& outline, DoublePoint centre, double rx, double ry, double from, double to) {
  for (int i = 0; i <= 100; ++i) {
    const double angle = (from + (to - from) * i / 100) * kPi;
    outline.push_back({centre.x + rx * std::cos(angle), centre.y - ry * std::sin(angle)});
  }
}

// Points in `start` come before the arc. The pie passes its centre here, and closing the outline
// then draws both straight sides.
Outline Arc(double rx, double ry, double from, double to, Outline start = {}) {
  AddArc(start, {}, rx, ry, from, to);
  return start;
}

// The centres lie one radius inside the box, 500 + 300 = 800 and 300 + 200 = 500, and the straight
// sides come from joining the end of one arc to the start of the next.
Outline RoundedBox() {
  Outline outline;
  AddArc(outline, {500, -300}, 300, 200, 0, 0.5);
  AddArc(outline, {-500, -300}, 300, 200, 0.5, 1);
  AddArc(outline, {-500, 300}, 300, 200, 1, 1.5);
  AddArc(outline, {500, 300}, 300, 200, 1.5, 2);
  return outline;
}

const PointBuffer kControls{{-800, 400}, {-600, -900}, {900, -700}, {700, 500}};

// A cubic for every four points in a row, which `weights` blends.
Outline Blend(const PointBuffer& points, std::array<double, 4> (*weights)(double t, double u)) {
  Outline outline;
  // The window moves on by one point, so six points give three pieces. Adding to `first` rather
  // than subtracting from the size keeps lists of fewer than four points from wrapping round.
  for (size_t first = 0; first + 3 < points.size(); ++first) {
    for (int step = 0; step <= 50; ++step) {
      const std::array<double, 4> w = weights(step / 50.0, 1 - step / 50.0);
      // The new point starts at zero and collects the four weighted points in place; the reference
      // is dropped before the next one is added.
      DoublePoint& sum = outline.emplace_back();
      for (size_t i = 0; i < 4; ++i) sum = sum + ToDoublePoint(points[first + i]) * w[i];
    }
  }
  return outline;
}

Outline Cubic() {
  return Blend(kControls, [](double t, double u) {
    return std::array{u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
  });
}

// Mirroring a neighbour in each end point makes the curve reach that point.
Outline BSpline() {
  const PointBuffer& p = kControls;
  // At t = 0 the weights are 1/6, 4/6, 1/6 and 0. With 2 * p[0] - p[1] as the first point the sum
  // is (2 * p[0] - p[1] + 4 * p[0] + p[1]) / 6 = p[0].
  return Blend({p[0] + p[0] - p[1], p[0], p[1], p[2], p[3], p[3] + p[3] - p[2]}, [](double t, double u) {
    return std::array{u * u * u / 6, (4 - 3 * t * t * (1 + u)) / 6, (4 - 3 * u * u * (1 + t)) / 6, t * t * t / 6};
  });
}

const PointBuffer kRing{{-600, 400}, {-500, -600}, {700, -400}, {500, 500}, {-600, 400}};

Outline BlendedParabolas() {
  const PointBuffer& p = kRing;
  // The ring repeats its first point as p[4], which is left out here. Seven entries give four
  // pieces, from p[0] round to p[0] again. At t = 0 the weights are 0, 1, 0 and 0, so the curve
  // passes through the points themselves.
  return Blend({p[3], p[0], p[1], p[2], p[3], p[0], p[1]}, [](double t, double u) {
    return std::array{-t * u * u / 2, 1 - t * t * (5 - 3 * t) / 2, 1 - u * u * (5 - 3 * u) / 2, -u * t * t / 2};
  });
}

// `radii` alternate around the centre, starting to the right of it.
Outline Radial(int count, std::vector<double> radii) {
  Outline outline;
  for (int i = 0; i < count; ++i) {
    const double radius = radii[i % radii.size()];
    outline.push_back({radius * std::cos(2 * kPi * i / count), radius * std::sin(2 * kPi * i / count)});
  }
  return outline;
}

struct Figure {
  const char* name;
  // A plain function pointer is enough because none of the lambdas captures anything.
  bool (*draw)(CRenderState&);
  Outline outline;
  // Decides between Polygon and Polyline for the reference picture, and how many differing pixels
  // are accepted.
  bool closed = true;
};

constexpr IntRect kBox{-800, -500, 800, 500};

std::vector<Figure> Figures() {
  using State = CRenderState&;
  return {
      {"rectangle",
       [](State s) { return DrawRectShape(s, kBox); },
       {{-800, -500}, {800, -500}, {800, 500}, {-800, 500}}},
      {"rounded",
       [](State s) {
         return DrawRoundRectShape(s, kBox, {600, 400});
       },
       RoundedBox()},
      {"ellipse", [](State s) { return DrawEllipseShape(s, kBox); }, Arc(800, 500, 0, 2)},
      {"circle",
       [](State s) {
         // The points are 700 away from the middle between them, since 420² + 560² = 700².
         return DrawCircleShape(s, {-420, -560}, {420, 560});
       },
       Arc(700, 700, 0, 2)},
      {"circle through",
       [](State s) {
         return DrawCircleThroughPoints(s, {700, 0}, {-700, 0}, {0, 700});
       },
       Arc(700, 700, 0, 2)},
      {"arc",
       [](State s) {
         // Counter-clockwise from the right to the bottom leads over the top and the left, which
         // is three quarters of the ellipse or 0 to 1.5 half turns.
         return DrawArcShape(s, kBox, {800, 0}, {0, 500});
       },
       Arc(800, 500, 0, 1.5), false},
      {"clockwise arc",
       [](State s) {
         // The same two ends taken the other way leave the remaining quarter, 1.5 to 2 half turns.
         return DrawArcShape(s, kBox, {800, 0}, {0, 500}, {.clockwise = true});
       },
       Arc(800, 500, 1.5, 2), false},
      {"chord",
       [](State s) {
         return DrawArcShape(s, kBox, {800, 0}, {0, 500}, {.closed = true});
       },
       Arc(800, 500, 0, 1.5)},
      {"pie",
       [](State s) {
         // The centre comes first in the expected outline; without it this would be the chord
         // above.
         return DrawArcShape(s, kBox, {800, 0}, {0, 500}, {.closed = true, .pie = true});
       },
       Arc(800, 500, 0, 1.5, {{0, 0}})},
      {"arc through",
       [](State s) {
         return DrawArcThroughPointsShape(s, {.start = {700, 0}, .end = {-700, 0}, .through = {0, -700}});
       },
       Arc(700, 700, 0, 1), false},
      {"cubic", [](State s) { return DrawBezierShape(s, kControls, false); }, Cubic(), false},
      {"closed cubic", [](State s) { return DrawBezierShape(s, kControls, true); }, Cubic()},
      {"spline", [](State s) { return DrawSplineShape(s, kControls, false, SplineEndMode::BothKept); }, BSpline(),
       false},
      {"parabolas", [](State s) { return DrawClosedSplineShape(s, kRing, true, SplineEndMode::BothKept); },
       BlendedParabolas()},
      {"polyline",
       [](State s) { return DrawPolygonShape(s, kControls, false); },
       {{-800, 400}, {-600, -900}, {900, -700}, {700, 500}},
       false},
      {"pentagon",
       [](State s) {
         return DrawRegularPolygonShape(s, {}, {800, 0}, 5, false);
       },
       Radial(5, {800})},
      {"star",
       [](State s) {
         return DrawStarShape(s, {}, {800, 0}, 5, 400);
       },
       Radial(10, {800, 400})},
      {"copies",
       [](State s) {
         // One point copied six times round the centre makes the corners of a hexagon.
         return DrawRotatedCopiesShape(s, {}, PointBuffer{{800, 0}}, 6, false);
       },
       Radial(6, {800})},
  };
}

// Each brings the figures onto the canvas.
constexpr Transform kViews[] = {{0.1, 0, 0, 0.1, 128, 128},
                                {-0.12, 0, 0, 0.07, 128, 128},
                                {0.08, 0.06, -0.06, 0.08, 128, 128},
                                {0.07, 0, 0.04, -0.1, 128, 128}};

// Rounds to whole pixels only after the full mapping, so the reference carries a single rounding
// error for each point.
std::vector<POINT> Map(const Outline& outline, const Transform& m) {
  std::vector<POINT> points;
  for (const auto [x, y] : outline) {
    points.push_back({static_cast<LONG>(std::lround(x * m.m11 + y * m.m21 + m.dx)),
                      static_cast<LONG>(std::lround(x * m.m12 + y * m.m22 + m.dy))});
  }
  return points;
}

void DrawWithGdi(Canvas& canvas, const Figure& figure, const Transform& view) {
  const std::vector<POINT> points = Map(figure.outline, view);
  const UniqueBrush grey(CreateSolidBrush(RGB(128, 128, 128)));
  // A brush must not be deleted while it is selected. The selection is declared after the brush
  // and so ends before it.
  const ScopedSelection brush(canvas.dc(), grey.get());
  (figure.closed ? ::Polygon : ::Polyline)(canvas.dc(), points.data(), static_cast<int>(points.size()));
}

TEST(GdiDrawing, EveryShapeMatchesItsClosedFormUnderEveryTransform) {
  for (const Figure& figure : Figures()) {
    // Taken by reference, so that &view - kViews gives the index for the message; a copy would
    // have an unrelated address.
    for (const Transform& view : kViews) {
      Canvas expected, drawn;
      DrawWithGdi(expected, figure, view);
      CDrawingContext context(drawn.dc());
      // The same grey as the brush in DrawWithGdi, so that a difference can only come from the
      // geometry.
      context.state().SetCurrentFill(&StockGreyFill());
      const ScopedTransform pushed(context.state(), view);
      EXPECT_TRUE(figure.draw(context.state()));
      // GDI leaves out the last pixel of an open figure, and a mirrored arc runs the other way.
      EXPECT_LE(CountDifferences(expected, drawn, 1), figure.closed ? 0 : 1)
          << figure.name << ", view " << &view - kViews;
    }
  }
}

TEST(GdiDrawing, MeasuredBoundsAreThePaintedBox) {
  const CColourPen thin(0, StockBlackColour);
  const CFillPen round({.size = {12, 12}}, 0, StockBlackFill().Clone());
  const CFillPen mitred({.size = {8, 8}, .cap = StrokeCap::Square, .join = StrokeJoin::Miter}, 0, nullptr);
  const CFillPen slanted({.size = {16, 6}, .angle = 300}, 0, StockBlackFill().Clone());
  const CFillPen dashed({.size = {8, 8}, .cap = StrokeCap::Butt}, 3, StockBlackFill().Clone());
  const CColourPen thin_dashed(5, StockBlackColour);
  // The list holds a cosmetic-looking thin pen, wide ones with different caps, joins, angles and
  // dashes, and a thin dashed one, which has a looser limit below.
  const CPen* const pens[] = {&thin, &round, &mitred, &slanted, &dashed, &thin_dashed};
  for (const Figure& figure : Figures()) {
    for (const CPen* const& pen : pens) {
      Canvas canvas;
      CDrawingContext context(canvas.dc());
      CRenderState& state = context.state();
      state.SetCurrentPen(pen);
      // This view turns the figure as well as scaling it, by 0.1 since 0.08² + 0.06² = 0.1². For a
      // curve, mapping the corners of its upright box would give bounds that are too wide.
      const ScopedTransform pushed(state, kViews[2]);
      // Measuring runs alongside the drawing, so a single call supplies both the ink and the box
      // to compare it with.
      const ScopedOutputFlags measuring(state, RenderOutput::Bounds);
      ASSERT_TRUE(figure.draw(state));
      // A canvas without ink has no box, and value() then throws, which fails the test.
      const RECT ink = canvas.InkBox().value();
      const IntRect bounds = state.GetOutputBoundsInDevice();
      const auto miss = std::max({std::abs(ink.left - bounds.left), std::abs(ink.top - bounds.top),
                                  std::abs(ink.right - bounds.right), std::abs(ink.bottom - bounds.bottom)});
      // A gap between dashes may fall on an extreme point.
      EXPECT_LE(miss, pen == &thin_dashed ? 5 : 1) << figure.name << ", pen " << &pen - pens;
    }
  }
}

TEST(GdiDrawing, TheFillRuleDecidesAboutTheMiddleOfAPentagram) {
  const PointBuffer pentagram{{128, 28}, {187, 209}, {33, 97}, {223, 97}, {69, 209}};
  for (const CFill* fill : {&StockBlackFill(), &StockInvertFill()}) {
    Canvas by_gdi, by_scan;
    CDrawingContext context(by_gdi.dc());
    const ScopedAttributes attributes(context.state(), StockNullPen(), *fill);
    DrawPolygonShape(context.state(), pentagram, true);
    // The outline runs twice round the middle: Winding counts that as inside, while Alternate sees
    // an even number and leaves it out.
    EXPECT_EQ(by_gdi.At(128, 128), fill->rule() == FillRule::Winding ? kBlack : kWhite);

    CDrawingContext scanning(by_scan.dc());
    // Puts the fill straight into the drawing state and lets it paint a shape list, so the polygon
    // call above and this route can be compared pixel by pixel.
    scanning.state().device()->drawing.fill = fill;
    ShapeList shapes(InitShape(ShapeKind::Polygon, pentagram, true));
    EXPECT_TRUE(fill->Paint(scanning.state(), shapes));
    EXPECT_EQ(CountDifferences(by_gdi, by_scan, 1), 0);
  }
}

TEST(GdiDrawing, AWideStrokeHasNoHoleWhereItCrossesItself) {
  for (const CFillPen& pen :
       {CFillPen({.size = {20, 20}}, 0, StockBlackFill().Clone()), CFillPen({.size = {20, 20}}, 0, nullptr)}) {
    Canvas canvas;
    CDrawingContext context(canvas.dc());
    const ScopedPen wide(context.state(), pen);
    DrawPolygonShape(context.state(), PointBuffer{{20, 20}, {180, 180}, {180, 20}, {20, 180}}, false);
    // The two diagonals cross at (100, 100). The stroke covers that place twice, and an even-odd
    // fill of its outline would leave it white.
    EXPECT_EQ(canvas.At(100, 100), kBlack);
  }
}

TEST(GdiDrawing, InvertingTwiceLeavesNoTrace) {
  Canvas canvas;
  CDrawingContext context(canvas.dc());
  const auto invert = [&] {
    DrawInvertedRect(context.state(), {10, 10, 50, 50});
    DrawInvertedPolygon(context.state(), PointBuffer{{0, 30}, {100, 30}}, false);
  };
  invert();
  // The point (20, 20) is in the rectangle alone and (70, 30) on the line alone, so both turn
  // black. The line crosses the rectangle at (20, 30), where the second inversion restores white.
  EXPECT_EQ(std::tuple(canvas.At(20, 20), canvas.At(20, 30), canvas.At(70, 30)), std::tuple(kBlack, kWhite, kBlack));
  invert();
  EXPECT_FALSE(canvas.InkBox());
  // The inverting calls must put the raster operation back, or everything drawn later would be
  // inverted too.
  EXPECT_EQ(context.state().raster_operation, R2_COPYPEN);
}

// The parameter forces the software clipper.
class Clipping : public testing::TestWithParam<bool> {
 protected:
  // Being a member, it is built before SetUp changes the flag and destroyed with the fixture, so
  // the setting does not carry over into other tests.
  const ScopedValue<EngineSettings> settings_{Settings()};
  void SetUp() override { Settings().force_rur_clipping = GetParam(); }
};

TEST_P(Clipping, NestedClipsIntersectAndComeOffOneByOne) {
  Canvas drawn, expected;
  CDrawingContext context(drawn.dc());
  CRenderState& state = context.state();
  const auto flood = [&](COLORREF colour, const IntRect& rect) {
    const CSolidFill fill(ColourFromCOLORREF(colour));
    EXPECT_TRUE(DrawRectWithFill(state, rect, &fill));
  };
  {
    const ScopedClip ellipse(state, [&] { DrawEllipseShape(state, {20, 40, 220, 200}); });
    // A raster sink must be present just when the software clipper is forced; on the device the
    // clip needs none.
    EXPECT_EQ(state.raster_sink() != nullptr, GetParam());
    {
      const ScopedClip band(state, IntRect{100, 0, 250, 150});
      flood(kRed, {-50, -50, 300, 300});
    }
    // The band has ended but the ellipse has not, so this reaches only the bottom of the ellipse.
    flood(kBlue, {0, 170, 300, 300});
  }
  flood(kGreen, {0, 0, 30, 30});

  const auto paint = [&](COLORREF colour, RECT rect) {
    FillRect(expected.dc(), &rect, UniqueBrush(CreateSolidBrush(colour)).get());
  };
  // Painted before the clip is selected, because nothing takes that clip off again on this canvas.
  // The square lies above the ellipse, which starts at y = 40, so painting it first instead of
  // last changes nothing.
  paint(kGreen, {0, 0, 30, 30});
  const std::vector<POINT> ellipse = Map(Arc(100, 80, 0, 2), Transform::Translation(120, 120));
  // SelectClipRgn works with a copy of the region, so the temporary may be destroyed right after
  // the call.
  SelectClipRgn(expected.dc(),
                UniqueRegion(CreatePolygonRgn(ellipse.data(), static_cast<int>(ellipse.size()), ALTERNATE)).get());
  paint(kRed, {100, 0, 250, 150});
  paint(kBlue, {0, 170, 300, 300});
  EXPECT_EQ(CountDifferences(expected, drawn, 1), 0);
}

TEST_P(Clipping, OpenShapesOfAListStayOpenAndWidePensAreCut) {
  Canvas canvas;
  CDrawingContext context(canvas.dc());
  CRenderState& state = context.state();
  const ScopedClip clip(state, IntRect{0, 0, 200, 200});
  ShapeList shapes(InitShape(ShapeKind::Polygon, PointBuffer{{10, 10}, {110, 10}, {110, 110}}, false));
  shapes.push_back(InitRectShape(ShapeKind::Rectangle, {150, 20, 250, 60}));
  EXPECT_TRUE(state.RenderShapeList(shapes));
  // The point (60, 60) lies on the straight line between the two ends. White there shows that the
  // open shape was not closed on its way through the list.
  EXPECT_EQ(std::tuple(canvas.At(60, 10), canvas.At(150, 40), canvas.At(60, 60)), std::tuple(kBlack, kBlack, kWhite));

  const CFillPen wide({.size = {20, 20}}, 0, nullptr);
  state.SetCurrentPen(&wide);
  EXPECT_TRUE(DrawLineSegment(state, {100, 150}, {250, 150}));
  // The pen is 20 wide, so the stroke covers 140 to 160 in y and this point is well within it,
  // just before the clip ends at 200.
  EXPECT_EQ(canvas.At(190, 145), kBlack);
  EXPECT_LE(canvas.InkBox()->right, 200);
}

// Runs each Clipping test twice, with the flag off and on.
INSTANTIATE_TEST_SUITE_P(OnTheDeviceAndInSoftware, Clipping, testing::Bool());

TEST(GdiDrawing, AClipThatTheSoftwareClipperCannotTakeLeavesTheOuterOneInForce) {
  const ScopedValue<EngineSettings> settings(Settings());
  Settings().force_rur_clipping = true;
  // Far below the canvas, with more corners than the clipper keeps: were it applied, nothing would be drawn.
  PointBuffer corners;
  // Adds corners until there is one more than kMaxOutlinePoints. The alternating y keeps
  // neighbours off a common straight line, so none of them is redundant.
  for (int32_t x = 0; corners.size() <= kMaxOutlinePoints; ++x) corners.push_back({x, 1000 + x % 2});
  corners.push_back({corners.back().x, 2000});
  corners.push_back({0, 2000});

  const auto draw = [&](const Canvas& canvas, bool with_inner_clip) {
    CDrawingContext context(canvas.dc());
    CRenderState& state = context.state();
    {
      const ScopedClip outer(state, IntRect{20, 30, 60, 70});
      {
        ShapeList shapes(InitShape(ShapeKind::Polygon, corners, true));
        // The optional allows one function to draw with and without the inner clip, and ends it
        // with this block, before the grey rectangle.
        std::optional<ScopedClip> inner;
        if (with_inner_clip) {
          // The clip has to report success and raise the depth to 2 even though it has no effect,
          // so that its removal takes off one level and not the outer clip.
          EXPECT_TRUE(inner.emplace(state, shapes).applied());
        }
        EXPECT_EQ(state.clip_depth(), with_inner_clip ? 2u : 1u);
        DrawRectWithFill(state, {0, 0, 200, 200}, &StockBlackFill());
      }
      EXPECT_EQ(state.clip_depth(), 1u);
      // After the inner clip has gone the outer one must still be working, which also confines the
      // grey rectangle to x below 60.
      EXPECT_NE(state.raster_sink(), nullptr);
      DrawRectWithFill(state, {50, 0, 200, 200}, &StockGreyFill());
    }
    EXPECT_EQ(state.raster_sink(), nullptr);
  };
  const Canvas drawn;
  draw(drawn, true);
  const Canvas expected;
  draw(expected, false);
  // Two blank canvases would be equal as well, so some black must have arrived.
  EXPECT_GT(drawn.Count(kBlack), 0);
  EXPECT_EQ(CountDifferences(expected, drawn), 0);
}

TEST(GdiDrawing, FrontToBackKeepsWhatWasDrawnFirst) {
  Canvas canvas;
  CDrawingContext context(canvas.dc());
  CRenderState& state = context.state();
  ASSERT_TRUE(state.CreateRasterSink());
  // A second sink is refused while the first is in place.
  EXPECT_FALSE(state.CreateRasterSink());
  { const ScopedClip passing(state, IntRect{0, 0, 5, 5}); }
  // The clip that has just come and gone must not have taken the sink with it, or the next
  // rectangle would cover this one.
  DrawRectWithFill(state, {10, 10, 50, 50}, &StockBlackFill());
  DrawRectWithFill(state, {30, 30, 90, 90}, &StockGreyFill());
  // Both rectangles cover (40, 40), where the earlier black stays on top; only the grey one
  // reaches (70, 70).
  EXPECT_EQ(std::pair(canvas.At(40, 40), canvas.At(70, 70)), std::pair(kBlack, RGB(128, 128, 128)));
  EXPECT_TRUE(state.ReleaseRasterSink());
  // Releasing the sink must also bring the output back to the plain device.
  EXPECT_EQ(state.output_flags, RenderOutput::Device);
}

}  // namespace
}  // namespace vrt::test
