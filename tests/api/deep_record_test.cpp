// Records of shapes that span more pixels than GDI works through, drawn far zoomed in, against GDI playing the same
// metafile mapped the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/deep_view.h"
#include "support/formula_metafile.h"
#include "support/metafile_oracle.h"

namespace vrt::test {
namespace {

// At 25,600 % a unit of the window is 57.6 pixels, and the view shows about 18 x 13 units about (2000, 600): every
// shape below spans more than a million pixels.
constexpr UINT kPercent = 25600;
constexpr double kMaxSeconds = 60;

using Shapes = std::function<void(HDC)>;

// The shapes in blue, with a pen of `pen_width` units in dark red, over what `beneath` draws with the DC's first pen
// and brush, in `window`. A `flipped` window runs upwards.
ByteVector ShapesOver(SIZE window, const Shapes& beneath, int pen_style, int pen_width, const Shapes& draw,
                      bool flipped) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, flipped ? window.cy : 0, nullptr);
    SetWindowExtEx(dc, window.cx, flipped ? -window.cy : window.cy, nullptr);
    beneath(dc);
    const UniqueBrush blue(CreateSolidBrush(RGB(0, 0, 200)));
    const UniquePen pen(CreatePen(pen_style, pen_width, RGB(160, 0, 0)));
    SelectObject(dc, blue.get());
    SelectObject(dc, pen.get());
    draw(dc);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
  });
}

// The shapes over a small black square about the middle.
ByteVector FarShapes(int pen_style, int pen_width, const Shapes& draw, bool flipped = false) {
  const auto square = [](HDC dc) {
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 1998, 598, 2002, 602);
  };
  return ShapesOver(kFormulaWindow, square, pen_style, pen_width, draw, flipped);
}

template <size_t N>
void DrawPolygon(HDC dc, const POINT (&points)[N]) {
  Polygon(dc, points, N);
}

// A square far larger than the view with a square hole, under a pen a unit wide.
ByteVector FramedHole(const RECT& hole) {
  return FarShapes(PS_SOLID, 1, [&](HDC dc) {
    const POINT points[] = {{-20000, -20000},          {25000, -20000},         {25000, 20000},
                            {-20000, 20000},           {hole.left, hole.top},   {hole.right, hole.top},
                            {hole.right, hole.bottom}, {hole.left, hole.bottom}};
    const INT counts[] = {4, 4};
    PolyPolygon(dc, points, counts, 2);
  });
}

// A van of boxes, wheels, windows, a line and curves under a pen 12 units wide, whose body holds the view.
ByteVector Van() {
  return FarShapes(PS_SOLID, 12, [](HDC dc) {
    Rectangle(dc, 300, 200, 3700, 1000);
    RoundRect(dc, 2600, 250, 3600, 700, 200, 200);
    Ellipse(dc, 700, 800, 1300, 1400);
    Ellipse(dc, 2700, 800, 3300, 1400);
    DrawPolygon(dc, {{1800, 300}, {2400, 300}, {2400, 650}, {1700, 650}});
    MoveToEx(dc, 300, 600, nullptr);
    LineTo(dc, 3700, 600);
    Arc(dc, 1900, 500, 2100, 700, 2100, 600, 1900, 600);
    Pie(dc, 1000, 300, 1600, 900, 1600, 600, 1000, 600);
  });
}

// Drawn where they can be seen, fill and pen, as GDI draws them; the draw succeeds, for nothing that can be seen is
// left out, even where nothing of a record can be.
TEST(DeepRecord, ShowsWhatGdiShowsOfShapesFarLargerThanTheView) {
  const struct {
    const char* what;
    ByteVector bits;
  } pictures[] = {
      {"a polygon over the view", FarShapes(PS_NULL, 0,
                                            [](HDC dc) {
                                              DrawPolygon(dc, {{-15000, -15000}, {20000, -15000}, {2000, 15000}});
                                            })},
      {"a polygon beyond the view", FarShapes(PS_NULL, 0,
                                              [](HDC dc) {
                                                DrawPolygon(dc, {{10000, -15000}, {32000, -15000}, {21000, 15000}});
                                              })},
      {"a polygon with a corner in the view and a wide pen",
       FarShapes(PS_SOLID, 3,
                 [](HDC dc) {
                   DrawPolygon(dc, {{2003, 598}, {-20000, 30000}, {-20000, -30000}});
                 })},
      {"a polygon with a cosmetic pen", FarShapes(PS_SOLID, 0,
                                                  [](HDC dc) {
                                                    DrawPolygon(dc, {{2003, 598}, {-20000, 30000}, {-20000, -30000}});
                                                  })},
      {"polygons with a hole at the edge of the view", FramedHole({1995, 596, 2100, 700})},
      {"polygons whose hole holds the view", FramedHole({1900, 500, 2100, 700})},
      {"a rectangle", FarShapes(PS_SOLID, 2, [](HDC dc) { Rectangle(dc, 2005, -20000, 30000, 20000); })},
      {"a rectangle in a frame",
       FarShapes(PS_INSIDEFRAME, 2, [](HDC dc) { Rectangle(dc, 2005, -20000, 30000, 20000); })},
      {"a rectangle without a pen", FarShapes(PS_NULL, 0, [](HDC dc) { Rectangle(dc, 1996, -20000, 30000, 603); })},
      {"a round rectangle's corner",
       FarShapes(PS_SOLID, 1, [](HDC dc) { RoundRect(dc, 1995, 595, 30000, 30000, 40, 40); })},
      {"a polyline with a wide styled pen", FarShapes(PS_DASH, 1,
                                                      [](HDC dc) {
                                                        const POINT points[] = {{-20000, -10400}, {24000, 11600}};
                                                        Polyline(dc, points, 2);
                                                      })},
      {"a line beyond the view under a pen wider than it, then a line into it",
       FarShapes(PS_SOLID, 40,
                 [](HDC dc) {
                   MoveToEx(dc, -30000, -20000, nullptr);
                   LineTo(dc, 30000, -20000);
                   const UniquePen thin(CreatePen(PS_SOLID, 0, RGB(160, 0, 0)));
                   SelectObject(dc, thin.get());
                   LineTo(dc, 2002, 604);
                 })},
      // Pens more than twice as wide as the view: GDI is not handed their strokes.
      {"a rectangle's edge under a pen 5,760 pixels wide",
       FarShapes(PS_SOLID, 100, [](HDC dc) { Rectangle(dc, 1960, -20000, 30000, 20000); })},
      {"a polygon's corner under a pen 3,456 pixels wide",
       FarShapes(PS_SOLID, 60,
                 [](HDC dc) {
                   DrawPolygon(dc, {{2010, 605}, {-20000, 30000}, {-20000, -30000}});
                 })},
      // Wide pens on curves whose strokes lie far from the view, which GDI strokes in a few milliseconds.
      {"a van", Van()},
      {"lines", FarShapes(PS_SOLID, 0,
                          [](HDC dc) {
                            MoveToEx(dc, -30000, 590, nullptr);
                            LineTo(dc, 30000, 610);
                            LineTo(dc, 2002, 604);
                          })},
  };
  Canvas played(1024, 768), expected(1024, 768);
  for (const auto& [what, bits] : pictures) {
    SCOPED_TRACE(what);
    const HostDrawing drawing(DeepPicturePage(bits));
    const DeepOutcome outcome = DrawDeep(drawing, played, kPercent);
    const double by_gdi = PlayDeepByGdi(bits, expected, kPercent);
    const int inked = CountInk(expected);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_LT(outcome.seconds, kMaxSeconds);
    EXPECT_LE(CountDifferences(played, expected, 1), inked / 100) << inked << " inked; GDI took " << by_gdi << " s";
    SaveForLooking(NameOf(what) + "_drawn", played);
    SaveForLooking(NameOf(what) + "_played", expected);
    if (std::getenv("VRT_SAVE_PICTURES")) {
      std::printf("%s: %d apart of %d inked, %.3f s, GDI %.3f s\n", what, CountDifferences(played, expected, 1), inked,
                  outcome.seconds, by_gdi);
    }
  }
}

// At 800,000 % a unit of this window is 240,000 pixels across and 216,000 down, and the view shows about its middle,
// (15, 5): a point a few thousand units away lies further than 2^30 pixels, and one of 10,000 beyond 32 bits.
constexpr SIZE kNarrowWindow{30, 10};
constexpr UINT kFarthestPercent = 800000;

ByteVector ReachingShapes(const Shapes& draw, bool flipped = false) {
  return ShapesOver(
      kNarrowWindow, [](HDC) {}, PS_SOLID, 0, draw, flipped);
}

// Edges that cross the view from points far beyond what a device's coordinates hold keep their way across it. GDI
// strays from such edges by tens of pixels: each picture is held to GDI's playing of its near likeness, whose edges
// take the same way across the view from points a unit or two away.
TEST(DeepRecord, CutsEdgesFromBeyondThirtyTwoBitsWhereTheyCrossTheView) {
  const auto polygon = [](std::initializer_list<POINT> points, bool flipped = false) {
    return ReachingShapes([=](HDC dc) { Polygon(dc, std::data(points), static_cast<int>(points.size())); }, flipped);
  };
  const auto polyline = [](std::initializer_list<POINT> points) {
    return ReachingShapes([=](HDC dc) { Polyline(dc, std::data(points), static_cast<int>(points.size())); });
  };
  const auto polygons = [](std::initializer_list<POINT> first, std::initializer_list<POINT> second) {
    return ReachingShapes([=](HDC dc) {
      std::vector<POINT> points(first);
      points.insert(points.end(), second);
      const INT counts[] = {static_cast<INT>(first.size()), static_cast<INT>(second.size())};
      PolyPolygon(dc, points.data(), counts, 2);
    });
  };
  const struct {
    const char* what;
    ByteVector bits;
    ByteVector near_likeness;
  } pictures[] = {
      {"a line whose far end lies 1.1e9 pixels away", ReachingShapes([](HDC dc) {
         MoveToEx(dc, 14, 4, nullptr);
         LineTo(dc, 4615, 4605);
       }),
       polyline({{14, 4}, {16, 6}})},
      {"a polyline from far away to far away", polyline({{-4585, -4595}, {4615, 4605}, {4615, -4595}}),
       polyline({{14, 4}, {16, 6}, {16, 4}})},
      {"a polygon with a corner 1.1e9 pixels away", polygon({{14, 4}, {4615, 4605}, {4615, 4}}),
       polygon({{14, 4}, {16, 6}, {16, 4}})},
      {"a polygon in a window that runs upwards", polygon({{14, 6}, {4615, -4595}, {4615, 6}}, true),
       polygon({{14, 6}, {16, 4}, {16, 6}}, true)},
      {"polygons with corners 1.08e9 pixels above and below",
       polygons({{14, 4}, {4615, 4605}, {4615, 4}}, {{-985, -4995}, {1015, 5005}, {-985, 5005}}),
       polygons({{14, 4}, {16, 6}, {16, 4}}, {{14, 0}, {16, 10}, {14, 10}})},
      {"a pie whose centre lies 1.1e9 pixels away",
       ReachingShapes([](HDC dc) { Pie(dc, -3385, -3395, 12615, 12605, 15, 5, 4616, 4605); }),
       polygon({{14, 4}, {16, 6}, {14, 6}})},
  };
  Canvas played(1024, 768), expected(1024, 768);
  for (const auto& [what, bits, near_likeness] : pictures) {
    SCOPED_TRACE(what);
    const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(bits)), played, kFarthestPercent);
    PlayDeepByGdi(near_likeness, expected, kFarthestPercent);
    const int inked = CountInk(expected);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_LT(outcome.seconds, kMaxSeconds);
    EXPECT_GT(inked, 500);
    EXPECT_LE(CountDifferences(played, expected, 1), inked / 100) << inked << " inked";
    SaveForLooking(NameOf(what) + "_drawn", played);
    SaveForLooking(NameOf(what) + "_played", expected);
    if (std::getenv("VRT_SAVE_PICTURES")) {
      std::printf("%s: %d apart of %d inked\n", what, CountDifferences(played, expected, 1), inked);
    }
  }
}

// Where a pixel lies from the outline of a shape, in pixels of the view: negative inside.
using Distance = std::function<double(double x, double y)>;

// From a point of the window to the view's pixels, as DrawDeep and PlayDeepByGdi map it: at 25,600 %, and at 400 %,
// where GDI draws the curves below itself.
constexpr double kPixelsPerUnit = 57.6;
constexpr double kPixelsPerUnitAt400 = 0.9;
constexpr double ViewX(double x, double per_unit = kPixelsPerUnit) { return 512 + (x - 2000) * per_unit; }
constexpr double ViewY(double y, double per_unit = kPixelsPerUnit) { return 384 + (y - 600) * per_unit; }

// Of the ellipse in the box, given in units of the window; near its outline.
Distance FromEllipse(double left, double top, double right, double bottom, double per_unit = kPixelsPerUnit) {
  const double cx = ViewX((left + right) / 2, per_unit), cy = ViewY((top + bottom) / 2, per_unit);
  const double rx = (right - left) / 2 * per_unit, ry = (bottom - top) / 2 * per_unit;
  return [=](double x, double y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return (u * u + v * v - 1) / std::hypot(2 * u / rx, 2 * v / ry);
  };
}

// Beyond a pixel or two of its outline, a pixel is blue inside where the shape is filled, in the pen's colour on a pen
// of `pen` pixels, and neither outside.
void ExpectWhereTheShapeLies(const Canvas& canvas, const Distance& distance, double pen, bool filled) {
  constexpr COLORREF kFill = RGB(0, 0, 200), kPen = RGB(160, 0, 0);
  int wrong = 0, checked = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const double d = distance(x, y);
      const COLORREF colour = canvas.At(x, y);
      if (std::abs(d) < pen / 2 - 2) {
        wrong += colour != kPen;
      } else if (d < -pen / 2 - 2 && filled) {
        wrong += colour != kFill;
      } else if (d > pen / 2 + 2) {
        wrong += colour == kFill || colour == kPen;
      } else {
        continue;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 700'000);
  EXPECT_EQ(wrong, 0);
}

// GDI's own curves of this span stray from their ellipse by tens of pixels, as its pies do from their rays: these
// shapes are held to the geometry itself. Beyond a pixel or two of its outline, a pixel is blue inside where the
// shape is filled, in the pen's colour on the pen, and neither outside.
TEST(DeepRecord, DrawsCurvesFarLargerThanTheViewWhereTheyLie) {
  const Distance edge = FromEllipse(2000, -9400, 22000, 10600);
  const Distance round = FromEllipse(-8000, -9400, 12000, 10600);
  const struct {
    const char* what;
    ByteVector bits;
    Distance distance;
    double pen;  // pixels
    bool filled;
  } shapes[] = {
      {"an ellipse's edge", FarShapes(PS_SOLID, 0, [](HDC dc) { Ellipse(dc, 2000, -9400, 22000, 10600); }), edge, 1,
       true},
      {"an ellipse in a frame", FarShapes(PS_INSIDEFRAME, 2, [](HDC dc) { Ellipse(dc, 2000, -9400, 22000, 10600); }),
       [&](double x, double y) { return edge(x, y) + kPixelsPerUnit; }, 2 * kPixelsPerUnit, true},
      {"a pie", FarShapes(PS_SOLID, 0, [](HDC dc) { Pie(dc, -8000, -9400, 12000, 10600, 9000, 600, 2000, 0); }),
       [&](double x, double y) {
         return std::max({round(x, y), 512 - x, y - 384});
       },
       1, true},
      // GDI turns counterclockwise as the device shows it, whichever way the window runs.
      {"a pie in a window that runs upwards",
       FarShapes(
           PS_SOLID, 0, [](HDC dc) { Pie(dc, -8000, 10600, 12000, -9400, 9000, 600, 2000, 1200); }, true),
       [&](double x, double y) {
         return std::max({round(x, y), 512 - x, y - 384});
       },
       1, true},
      {"a chord", FarShapes(PS_SOLID, 0, [](HDC dc) { Chord(dc, -8000, -9400, 12000, 10600, 9000, 600, 0, 600); }),
       [&](double x, double y) { return std::max(round(x, y), y - 384); }, 1, true},
      {"a whole pie", FarShapes(PS_SOLID, 0, [](HDC dc) { Pie(dc, -8000, -9400, 12000, 10600, 0, 650, 0, 650); }),
       [&](double x, double y) {
         // The pen strokes the ray too, from the centre to the left and a little down.
         const double ray = std::abs(50 * (x - 512) + 2000 * (y - 384)) / std::hypot(50, 2000);
         return x < 514 ? std::max(round(x, y), -ray) : round(x, y);
       },
       1, true},
      // GDI itself would corrupt its heap on these.
      {"an ellipse of 950,000 by 860,000 pixels",
       FarShapes(PS_SOLID, 0, [](HDC dc) { Ellipse(dc, 2000, -6866, 18493, 8066); }),
       FromEllipse(2000, -6866, 18493, 8066), 1, true},
      {"a round rectangle of the same size, all corner",
       FarShapes(PS_SOLID, 0, [](HDC dc) { RoundRect(dc, 2000, -6866, 18493, 8066, 16493, 14932); }),
       FromEllipse(2000, -6866, 18493, 8066), 1, true},
      {"an arc with a wide pen",
       FarShapes(PS_SOLID, 1, [](HDC dc) { Arc(dc, -8000, 600, 12000, 20600, 9000, 10600, -5000, 10600); }),
       [](double x, double y) {
         const Distance circle = FromEllipse(-8000, 600, 12000, 20600);
         return std::abs(circle(x, y));
       },
       kPixelsPerUnit, false},
      // Pens more than twice as wide as the view, whose strokes GDI is not handed.
      {"a line under a pen 5,760 pixels wide, its edge across the view",
       FarShapes(PS_SOLID, 100,
                 [](HDC dc) {
                   MoveToEx(dc, -30000, 640, nullptr);
                   LineTo(dc, 30000, 650);
                 }),
       [](double x, double y) {
         const double x0 = ViewX(-30000), y0 = ViewY(640), x1 = ViewX(30000), y1 = ViewY(650);
         return std::abs((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / std::hypot(x1 - x0, y1 - y0);
       },
       100 * kPixelsPerUnit, false},
      {"an arc under a pen 2,074 pixels wide, its edge across the view",
       FarShapes(PS_SOLID, 36, [](HDC dc) { Arc(dc, -8000, 620, 12000, 20620, 9000, 10620, -5000, 10620); }),
       [](double x, double y) { return std::abs(FromEllipse(-8000, 620, 12000, 20620)(x, y)); }, 36 * kPixelsPerUnit,
       false},
  };
  Canvas played(1024, 768);
  for (const auto& [what, bits, distance, pen, filled] : shapes) {
    SCOPED_TRACE(what);
    const HostDrawing drawing(DeepPicturePage(bits));
    const DeepOutcome outcome = DrawDeep(drawing, played, kPercent);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_LT(outcome.seconds, kMaxSeconds);
    SaveForLooking(NameOf(what) + "_drawn", played);
    ExpectWhereTheShapeLies(played, distance, pen, filled);
  }
}

// On a DC set to sweep clockwise, GDI sweeps an arc, a chord or a pie clockwise as the device shows it, whichever way
// the window runs: at 400 % it draws these itself, which shows the sweep that it takes, and the same shapes at 25,600 %
// are held to that geometry.
TEST(DeepRecord, SweepsFarCurvesInTheArcDirectionOfTheDC) {
  const auto pie = [](double per_unit) -> Distance {
    return [round = FromEllipse(-8000, -9400, 12000, 10600, per_unit)](double x, double y) {
      return std::max(round(x, y), std::min(x - 512, 384 - y));
    };
  };
  const struct {
    const char* what;
    Shapes draw;
    bool flipped;
    int pen;  // units; none for a cosmetic pen
    std::function<Distance(double per_unit)> geometry;
    bool filled;
  } shapes[] = {
      {"a pie", [](HDC dc) { Pie(dc, -8000, -9400, 12000, 10600, 9000, 600, 2000, 0); }, false, 0, pie, true},
      {"a pie in a window that runs upwards",
       [](HDC dc) { Pie(dc, -8000, 10600, 12000, -9400, 9000, 600, 2000, 1200); }, true, 0, pie, true},
      {"a chord", [](HDC dc) { Chord(dc, -8000, -9400, 12000, 10600, 9000, 600, 0, 600); }, false, 0,
       [](double per_unit) -> Distance {
         return [round = FromEllipse(-8000, -9400, 12000, 10600, per_unit)](double x, double y) {
           return std::max(round(x, y), 384 - y);
         };
       },
       true},
      // From the left over the top of the circle to the right.
      {"an arc", [](HDC dc) { Arc(dc, -8000, 600, 12000, 20600, -5000, 10600, 9000, 10600); }, false, 8,
       [](double per_unit) -> Distance {
         return [circle = FromEllipse(-8000, 600, 12000, 20600, per_unit)](double x, double y) {
           return std::abs(circle(x, y));
         };
       },
       false},
  };
  Canvas played(1024, 768), expected(1024, 768);
  ASSERT_TRUE(SetArcDirection(played.dc(), AD_CLOCKWISE));
  ASSERT_TRUE(SetArcDirection(expected.dc(), AD_CLOCKWISE));
  for (const auto& [what, draw, flipped, pen, geometry, filled] : shapes) {
    SCOPED_TRACE(what);
    const ByteVector bits = FarShapes(PS_SOLID, pen, draw, flipped);
    const auto pixels = [&](double per_unit) { return std::max(1.0, pen * per_unit); };
    {
      SCOPED_TRACE("played by GDI at 400 %");
      PlayDeepByGdi(bits, expected, 400);
      ExpectWhereTheShapeLies(expected, geometry(kPixelsPerUnitAt400), pixels(kPixelsPerUnitAt400), filled);
    }
    const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(bits)), played, kPercent);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_LT(outcome.seconds, kMaxSeconds);
    ExpectWhereTheShapeLies(played, geometry(kPixelsPerUnit), pixels(kPixelsPerUnit), filled);
    SaveForLooking(NameOf(what) + "_clockwise_drawn", played);
    SaveForLooking(NameOf(what) + "_clockwise_played_at_400", expected);
  }
}

// GDI strokes a curve under a wide pen point by point, but works much only where the pen can reach the view: a curve
// whose stroke lies beyond it is drawn as GDI draws it, in a few milliseconds, while one whose stroke crosses it under
// a pen of 14,400 pixels, which takes GDI some five seconds, is still left out.
TEST(DeepRecord, WeighsTheWidePenOfACurveByWhereItsStrokeReachesTheView) {
  // At 12,800 % a unit of the window is 28.8 pixels, and the view shows about 36 x 27 units about (2000, 600).
  constexpr UINT kDeep = 12800;
  const struct {
    const char* what;
    ByteVector bits;
    bool drawn;
  } pictures[] = {
      {"a round rectangle that fills the view, under a pen 2,880 pixels wide",
       FarShapes(PS_SOLID, 100, [](HDC dc) { RoundRect(dc, 0, 0, 4000, 1200, 400, 400); }), true},
      {"a round rectangle without rounding, its corner in the view",
       FarShapes(PS_SOLID, 100, [](HDC dc) { RoundRect(dc, 2000, 600, 6000, 4000, 0, 0); }), true},
      {"a round rectangle with small corners, one in the view",
       FarShapes(PS_DASH, 100, [](HDC dc) { RoundRect(dc, 1990, 590, 6000, 4000, 20, 20); }), true},
      {"an ellipse whose box holds the view",
       FarShapes(PS_SOLID, 100, [](HDC dc) { Ellipse(dc, -2000, -3000, 6000, 4200); }), true},
      {"an arc far from the view",
       FarShapes(PS_SOLID, 100, [](HDC dc) { Arc(dc, 0, 0, 4000, 1200, 4000, 600, 2000, 0); }), true},
      {"a chord far from the view",
       FarShapes(PS_SOLID, 100, [](HDC dc) { Chord(dc, 0, 0, 4000, 1200, 4000, 600, 2000, 0); }), true},
      {"a pie whose centre lies in the view",
       FarShapes(PS_SOLID, 100, [](HDC dc) { Pie(dc, 0, 0, 4000, 1200, 4000, 600, 2000, 0); }), true},
      {"an ellipse within a frame narrower than its pen",
       FarShapes(PS_INSIDEFRAME, 100, [](HDC dc) { Ellipse(dc, 1990, 590, 2010, 610); }), true},
      {"an ellipse whose stroke crosses the view, under a pen 14,400 pixels wide",
       FarShapes(PS_SOLID, 500, [](HDC dc) { Ellipse(dc, 2000, -1000, 6000, 2200); }), false},
      // GDI sweeps the rest of this ellipse through the view, in a second; the chord takes it 13 seconds.
      {"an arc whose ellipse crosses the view, under a pen 5,760 pixels wide",
       FarShapes(PS_SOLID, 200, [](HDC dc) { Arc(dc, 2000, -4000, 10000, 5200, 10000, 600, 6000, -4000); }), false},
      // GDI takes 2 seconds on this one; a larger one, whose pen turns its frame over, took it 13, and is now drawn
      // with its pen as wide as its box, in milliseconds.
      {"a chord within a frame that its pen nearly fills",
       FarShapes(PS_INSIDEFRAME, 1000, [](HDC dc) { Chord(dc, 1000, 0, 2100, 1200, 2100, 600, 1550, 0); }), false},
  };
  Canvas played(1024, 768), expected(1024, 768);
  for (const auto& [what, bits, drawn] : pictures) {
    SCOPED_TRACE(what);
    const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(bits)), played, kDeep);
    EXPECT_EQ(outcome.drawn, drawn);
    EXPECT_LT(outcome.seconds, 1);
    SaveForLooking(NameOf(what) + "_drawn", played);
    if (!drawn) continue;
    const double by_gdi = PlayDeepByGdi(bits, expected, kDeep);
    SaveForLooking(NameOf(what) + "_played", expected);
    EXPECT_LE(CountDifferences(played, expected, 1), CountInk(expected) / 100) << "GDI took " << by_gdi << " s";
  }
}

// Strokes of pens far wider than the view, each of a circle whose outline spans the view many times over: where the
// stroke covers the view it is painted at once, and where its edge crosses the view the rows worked out are weighed,
// so that many such records cannot hold the draw for long.
TEST(DeepRecord, StrokesPensFarWiderThanTheViewInTime) {
  constexpr int kCircles = 400;
  const auto circles = [](int pen_width) {
    return FarShapes(PS_SOLID, pen_width, [](HDC dc) {
      for (int i = 0; i < kCircles; ++i) Ellipse(dc, 2000 - 6000, 600 - 6000, 2000 + 6000, 600 + 6000);
    });
  };
  const struct {
    const char* what;
    ByteVector bits;
    bool drawn;
  } pictures[] = {
      {"circles whose strokes cover the view", circles(14000), true},
      // The stroke leaves a hole of 5 units, 288 pixels, about the middle of the view.
      {"circles whose strokes' inner edges cross the view", circles(11990), false},
  };
  Canvas played(1024, 768);
  for (const auto& [what, bits, drawn] : pictures) {
    SCOPED_TRACE(what);
    const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(bits)), played, kPercent);
    SaveForLooking(NameOf(what) + "_drawn", played);
    EXPECT_EQ(outcome.drawn, drawn);
    EXPECT_LT(outcome.seconds, 8);
    if (drawn) {
      EXPECT_EQ(played.Count(RGB(160, 0, 0)), 1024 * 768);
    }
  }
}

// A box record may hold words beyond its parameters, which GDI does not read: it takes the box where the parameters
// put it, and so it is weighed and drawn, however far the words beyond would reach.
TEST(DeepRecord, TakesTheBoxOfARecordWhereGdiReadsItWhateverWordsFollow) {
  // Of the records of kFormulaWindow, from the bottom to the left: one in the view, and one far larger than it.
  const Bytes small_box = Bytes().I16(603, 2003, 597, 1996);
  const Bytes far_box = Bytes().I16(30000, 30000, -20000, -20000);
  // In blue, the box, then the words beyond its parameters.
  const auto picture = [](uint16_t function, const Bytes& before_box, const Bytes& box, const Bytes& spare) {
    return MetafileOf(Meta(META_SETWINDOWORG, Bytes().I16(0, 0))
                          .Append(Meta(META_SETWINDOWEXT, Bytes().I16(kFormulaWindow.cy, kFormulaWindow.cx)))
                          .Append(Meta(META_CREATEBRUSHINDIRECT, Bytes().U16(BS_SOLID).U32(RGB(0, 0, 200)).U16(0)))
                          .Append(Meta(META_SELECTOBJECT, Bytes().U16(0)))
                          .Append(Meta(function, Bytes(before_box).Append(box).Append(spare))))
        .data();
  };
  const Bytes rays = Bytes().I16(603, 1996, 597, 2003);
  const std::pair<uint16_t, Bytes> records[] = {
      {META_RECTANGLE, {}}, {META_ELLIPSE, {}}, {META_ROUNDRECT, Bytes().I16(3, 3)},
      {META_ARC, rays},     {META_PIE, rays},   {META_CHORD, rays}};
  Canvas played(1024, 768), expected(1024, 768);
  for (const auto& [function, before_box] : records) {
    SCOPED_TRACE(function);
    // Words beyond that would give a box far larger than the view, after one within it.
    const ByteVector bits = picture(function, before_box, small_box, far_box);
    const HostDrawing drawing(DeepPicturePage(bits));
    const DeepOutcome outcome = DrawDeep(drawing, played, kPercent);
    PlayDeepByGdi(bits, expected, kPercent);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_GT(CountInk(expected), 500);
    EXPECT_LE(CountDifferences(played, expected, 1), CountInk(expected) / 100);

    // A box far larger than the view, then words that would give a small one: drawn as without those words.
    const HostDrawing without(DeepPicturePage(picture(function, before_box, far_box, {})));
    const DeepOutcome plain = DrawDeep(without, expected, kPercent);
    const DeepOutcome spared =
        DrawDeep(HostDrawing(DeepPicturePage(picture(function, before_box, far_box, small_box))), played, kPercent);
    EXPECT_EQ(spared.drawn, plain.drawn);
    EXPECT_LT(spared.seconds, kMaxSeconds);
    EXPECT_EQ(CountDifferences(played, expected), 0);
  }
  // A picture of 66 bytes, whose ellipse GDI would work out over millions of pixels: it takes no time at all.
  const ByteVector tiny = MetafileOf(Meta(META_SETWINDOWEXT, Bytes().I16(1, 1))
                                         .Append(Meta(META_SETVIEWPORTEXT, Bytes().I16(32767, 9000)))
                                         .Append(Meta(META_ELLIPSE, Bytes().I16(200, 200, 0, 0, 1, 1, 0, 0))))
                              .data();
  ASSERT_EQ(tiny.size(), 66u);
  const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(tiny)), played, 100);
  EXPECT_LT(outcome.seconds, 10);
}

// At 800,000 %, ellipses 4,000 units across under pens 2.4e9 pixels wide: where a stroke covers the view it is
// painted at once, and where its edge crosses the view only the outline from which the edge may reach it is worked out
// finely, so that a picture of a few kilobytes is drawn or refused in a moment.
TEST(DeepRecord, WorksOutFarStrokesOnlyWhereTheirEdgesMayCrossTheView) {
  // `count` of them about the view's middle, (15, 5), or `away` units to its right.
  const auto ellipses = [](int count, int away) {
    return RecordMetafile([&](HDC dc) {
      SetWindowExtEx(dc, kNarrowWindow.cx, kNarrowWindow.cy, nullptr);
      const UniquePen pen(CreatePen(PS_SOLID, 10000, RGB(160, 0, 0)));
      SelectObject(dc, pen.get());
      SelectObject(dc, GetStockObject(NULL_BRUSH));
      for (int i = 0; i < count; ++i) Ellipse(dc, 15 + away, -1995, 4015 + away, 2005);
      SelectObject(dc, GetStockObject(BLACK_PEN));
    });
  };
  const struct {
    const char* what;
    ByteVector bits;
    bool covered;
  } pictures[] = {
      // Each took 70 ms, for flattening all of its outline.
      {"strokes that cover the view from an ellipse's end in it", ellipses(400, 0), true},
      // Each works out the rows of its stroke that cross the view.
      {"strokes whose outer edges cross the view", ellipses(40, 5000), false},
  };
  Canvas played(1024, 768);
  for (const auto& [what, bits, covered] : pictures) {
    SCOPED_TRACE(what);
    ASSERT_LT(bits.size(), 6000u);
    const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(bits)), played, kFarthestPercent);
    SaveForLooking(NameOf(what) + "_drawn", played);
    EXPECT_LT(outcome.seconds, 8);
    if (covered) {
      EXPECT_TRUE(outcome.drawn);
      EXPECT_EQ(played.Count(RGB(160, 0, 0)), 1024 * 768);
    } else if (outcome.drawn) {
      // Half of the view lies within the stroke's reach of the ellipse's left end.
      EXPECT_NEAR(played.Count(RGB(160, 0, 0)), 1024 * 768 / 2, 1024 * 768 / 50);
    }
  }
}

// Shapes whose corners lie beyond 32 bits of device pixels on both sides of the view: GDI's own mapping of points
// answers the same number for all of them, so measured that way they would span nothing and be handed to GDI, which
// draws nothing of them. Each fills the view with its brush.
TEST(DeepRecord, FillsTheViewWithShapesWhoseCornersLieBeyondThirtyTwoBitsOnBothSides) {
  // A window of 2 x 1, a blue brush, no pen and Rectangle(-32000, -32000, 32000, 32000), as reported: 158 bytes.
  const ByteVector reported =
      Bytes::FromBase64(
          "AQAJAAADTwAAAAQACAAAAAAABQAAAAsCAAAAAAUAAAAMAgEAAgAHAAAA/AIAAAAAyAAAAAQAAAAtAQAACAAAAPoCBQABAAAAAAAAAAQAAAAt"
          "AQEABwAAABsEAH0AfQCDAIMHAAAA/AIAAP///wAAAAQAAAAtAQIACAAAAPoCAAAAAAAAAAAAAAQAAAAtAQMABAAAAPABAAADAAAAAAA=")
          .data();
  ASSERT_EQ(reported.size(), 158u);
  // About the middle of kNarrowWindow, (15, 5), at 1,000,000 %: 10,000 units lie 3e9 pixels away.
  constexpr POINT kFar{10000, 10000};
  const RECT box{15 - kFar.x, 5 - kFar.y, 15 + kFar.x, 5 + kFar.y};
  const struct {
    const char* what;
    ByteVector bits;
    UINT percent;
    int least_filled;  // of 1,000 pixels
  } pictures[] = {
      {"the reported rectangle at 6,400 %", reported, 6400, 1000},
      {"the reported rectangle at 25,600 %", reported, 25600, 1000},
      {"the reported rectangle at 800,000 %", reported, kFarthestPercent, 1000},
      {"a rectangle", ReachingShapes([&](HDC dc) { Rectangle(dc, box.left, box.top, box.right, box.bottom); }),
       1'000'000, 1000},
      {"an ellipse", ReachingShapes([&](HDC dc) { Ellipse(dc, box.left, box.top, box.right, box.bottom); }), 1'000'000,
       1000},
      {"a round rectangle",
       ReachingShapes([&](HDC dc) { RoundRect(dc, box.left, box.top, box.right, box.bottom, 2000, 2000); }), 1'000'000,
       1000},
      {"a polygon", ReachingShapes([&](HDC dc) {
         const POINT points[] = {{box.left, box.top}, {box.right, box.top}, {15, box.bottom}};
         Polygon(dc, points, 3);
       }),
       1'000'000, 1000},
      // Swept from just above the right-hand end of the axis through the centre, round to just below it.
      {"a chord",
       ReachingShapes([&](HDC dc) { Chord(dc, box.left, box.top, box.right, box.bottom, 9000, 4, 9000, 6); }),
       1'000'000, 1000},
      // Its centre is that of the view, and the wedge that it leaves out is too narrow to cover a pixel's centre.
      {"a pie", ReachingShapes([&](HDC dc) { Pie(dc, box.left, box.top, box.right, box.bottom, 9000, 4, 9000, 6); }),
       1'000'000, 998},
  };
  Canvas played(1024, 768);
  for (const auto& [what, bits, percent, least_filled] : pictures) {
    SCOPED_TRACE(what);
    const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(bits)), played, percent);
    SaveForLooking(NameOf(what) + "_drawn", played);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_LT(outcome.seconds, kMaxSeconds);
    EXPECT_GE(played.Count(RGB(0, 0, 200)), 1024 * 768 / 1000 * least_filled);
  }
}

// At 1,000,000 % the picture's contents span more than 32 bits of the page's own units: the view is still centred on
// the picture's middle, where GDI shows it.
TEST(DeepRecord, CentresThePictureAtAMillionPercent) {
  const ByteVector bits = FarShapes(PS_SOLID, 0, [](HDC dc) { Rectangle(dc, 1990, 590, 2000, 600); });
  Canvas played(1024, 768), expected(1024, 768);
  const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(bits)), played, 1'000'000);
  PlayDeepByGdi(bits, expected, 1'000'000);
  EXPECT_TRUE(outcome.drawn);
  // The rectangle's corner lies in the middle of the view, over the black square.
  EXPECT_EQ(expected.At(256, 192), RGB(0, 0, 200));
  EXPECT_EQ(expected.At(768, 576), kBlack);
  EXPECT_LE(CountDifferences(played, expected, 1), CountInk(expected) / 100);
}

}  // namespace
}  // namespace vrt::test
