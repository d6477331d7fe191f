// Arcs, chords and pies of a metafile picture under an inside-frame pen wider than their box, drawn through DrawPage.
// GDI mishandles these pictures themselves, and the device strokes them along the frame with the pen as wide as the
// box's narrow side. The oracle is GDI's playing of each with the pen that wide where GDI draws it, and geometry where
// it draws nothing or a dot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "geometry/point.h"
#include "support/deep_view.h"
#include "support/formula_metafile.h"
#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

constexpr COLORREF kPenColour = RGB(160, 0, 0), kFillColour = RGB(0, 0, 200);
// The device strokes the frame with its own edges, which may lie a pixel from GDI's: a few may lie further.
constexpr int kEdgePixels = 4;

// Drawn through DrawPage, the picture is what GDI plays of `oracle` in the same box, but for a few pixels of its
// edges, each within a pixel of its match.
void ExpectDrawnAs(const std::string& name, const ByteVector& bits, const ByteVector& oracle,
                   const PictureFrame& frame) {
  const HostDrawing drawing(PageWith(Picture(bits, frame.page_box(), frame.extents())));
  ASSERT_TRUE(HVRTDRAWING{drawing});
  Canvas played(frame.canvas_width, frame.canvas_height), drawn(frame.canvas_width, frame.canvas_height);
  PlayInto(played, UniqueMetafile(SetMetaFileBitsEx(static_cast<UINT>(oracle.size()), oracle.data())).get(),
           {frame.box.left, frame.box.top}, frame.size());
  EXPECT_TRUE(drawing.Draw(drawn));
  SaveForLooking(name + "_played", played);
  SaveForLooking(name + "_drawn", drawn);
  EXPECT_GT(CountInk(played), 20);
  EXPECT_LE(CountDifferences(played, drawn, 1), kEdgePixels);
}

// The metafile reader's fuzz target found this picture: in a window of 486 x 162 units, an arc in a box of 70 x 70
// under an inside-frame pen 256 units wide, on which GDI asks for a block of a negative size.
const ByteVector kArcUnderAWidePen{
    0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x38, 0x00, 0x00, 0x00, 0x04, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,
    0x00, 0x00, 0x00, 0x0b, 0x02, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x0c, 0x02, 0xa2, 0x00, 0xe6, 0x01,
    0x08, 0x00, 0x00, 0x00, 0xfa, 0x02, 0x06, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
    0x00, 0x2d, 0x01, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0xfc, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x2d, 0x01, 0x01, 0x00, 0x0b, 0x00, 0x00, 0x00, 0x17, 0x08, 0x2b, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x50, 0x00, 0x4b, 0x00, 0x4b, 0x00, 0x05, 0x00, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00};
// Where the pen's width lies in it.
constexpr size_t kPenWidthAt = 46;

TEST(TurnedFrame, DrawsTheFoundArcAsGdiDrawsItWithAPenAsWideAsItsBox) {
  ASSERT_EQ(kArcUnderAWidePen.size(), 112u);
  ASSERT_EQ(kArcUnderAWidePen[kPenWidthAt] | kArcUnderAWidePen[kPenWidthAt + 1] << 8, 256);
  ByteVector oracle = kArcUnderAWidePen;
  oracle[kPenWidthAt] = 70;
  oracle[kPenWidthAt + 1] = 0;
  // A unit of the window to a pixel.
  ExpectDrawnAs("found_arc", kArcUnderAWidePen, oracle, {{10, 10, 496, 172}, 506, 182});
}

// The pixels in the pen's colour and, of those more than `slack` from the stroke's edge, the ones whose colour says
// otherwise than the stroke: within `radius` of a shape that lies `distance` from each pixel's centre.
struct Stroked {
  int inked = 0;
  int wrong = 0;
};
Stroked CompareWithStroke(const Canvas& canvas, double radius, double slack,
                          const std::function<double(double x, double y)>& distance) {
  Stroked stroked;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const double apart = distance(x + 0.5, y + 0.5);
      const bool inked = canvas.At(x, y) == kPenColour;
      stroked.inked += inked;
      if (std::abs(apart - radius) >= slack) stroked.wrong += inked != (apart < radius);
    }
  }
  return stroked;
}

using Shape = std::function<void(HDC)>;

// In a window of 300 x 200 units, a unit to a pixel unless it says otherwise, the shape in blue under an inside-frame
// pen of `pen_width` units in dark red.
ByteVector Framed(int pen_width, const Shape& draw, POINT origin = {0, 0}, SIZE window = {300, 200}) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    SetWindowExtEx(dc, window.cx, window.cy, nullptr);
    const UniqueBrush blue(CreateSolidBrush(kFillColour));
    const UniquePen pen(CreatePen(PS_INSIDEFRAME, pen_width, kPenColour));
    SelectObject(dc, blue.get());
    SelectObject(dc, pen.get());
    draw(dc);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
  });
}

// In device pixels, GDI moves the frame of a box w x h in by a pen's width p less a pixel, and then works out its
// points in a block of (w - p + 1) + (h - p + 1) times 24 bytes. Each way that the frame turns over fails otherwise.
TEST(TurnedFrame, DrawsEachWayThatThePenTurnsTheFrameOverAsGdiStrokesAFrameAPixelAcross) {
  const struct {
    const char* what;
    int pen;     // units
    int narrow;  // the box's narrow side, in units of the pen's own scale
    Shape draw;
    POINT origin = {0, 0};
    SIZE window = {300, 200};
  } cases[] = {
      // GDI writes the pie's centre into a block of no bytes.
      {"a pie under a pen a pixel wider than its box", 41, 40,
       [](HDC dc) { Pie(dc, 40, 40, 80, 80, 100, 30, 20, 70); }},
      // GDI works out more points than its block holds.
      {"a chord in a box far wider than high", 30, 5, [](HDC dc) { Chord(dc, 20, 100, 90, 105, 160, 40, -50, 130); }},
      // GDI asks for a block of a negative size.
      {"a pie in a box given backwards", 100, 60, [](HDC dc) { Pie(dc, 260, 180, 200, 120, 300, 100, 180, 170); }},
      {"a chord in a window that runs backwards",
       90,
       50,
       [](HDC dc) { Chord(dc, 100, 100, 150, 150, 200, 125, 50, 125); },
       {300, 200},
       {-300, -200}},
      // Three pixels a unit across and one down: a box of 120 x 12 pixels under a pen of 30.
      {"a chord whose pen scales across and its box down",
       10,
       4,
       [](HDC dc) { Chord(dc, 20, 20, 60, 32, 80, 0, 0, 30); },
       {0, 0},
       {100, 200}},
  };
  for (const auto& [what, pen, narrow, draw, origin, window] : cases) {
    SCOPED_TRACE(what);
    ExpectDrawnAs(NameOf(what), Framed(pen, draw, origin, window), Framed(narrow, draw, origin, window),
                  {{10, 10, 310, 210}, 320, 220});
  }
}

// Under a pen as wide as the box's narrow side n, GDI's frame is a pixel across, and GDI draws nothing for some ends
// of an arc on it, or a dot where it should stroke a band. The stroke is every pixel whose centre lies within n / 2 of
// the arc, which lies within half a pixel of a segment: a pixel at its edge may go either way.
TEST(TurnedFrame, StrokesAnArcAlongAFrameAPixelAcrossWhereGdiDrawsNothingOrADot) {
  const struct {
    const char* what;
    int pen;
    double narrow;  // in pixels, a unit to a pixel
    Shape draw;
    DoublePoint from, to;  // the segment, in the canvas's pixels
  } cases[] = {
      // GDI draws nothing for this arc from the east to the west under a pen of 50: its disc is filled.
      {"an arc in a square box", 60, 50, [](HDC dc) { Arc(dc, 20, 20, 70, 70, 170, 45, -30, 45); }, {55, 55}, {55, 55}},
      // GDI draws nothing under this pen, and a dot under one of 8: the upper half of the frame about x = 164.5,
      // from its top at y = 34 down to its middle row.
      {"an arc in a box far higher than wide",
       30,
       8,
       [](HDC dc) { Arc(dc, 150, 20, 158, 100, 200, 20, 100, 100); },
       {164.5, 34},
       {164.5, 70.5}},
  };
  for (const auto& [what, pen, narrow, draw, from, to] : cases) {
    SCOPED_TRACE(what);
    const PictureFrame frame{{10, 10, 310, 210}, 320, 220};
    const HostDrawing drawing(PageWith(Picture(Framed(pen, draw), frame.page_box(), frame.extents())));
    ASSERT_TRUE(HVRTDRAWING{drawing});
    Canvas drawn(frame.canvas_width, frame.canvas_height);
    EXPECT_TRUE(drawing.Draw(drawn));
    SaveForLooking(NameOf(what) + "_drawn", drawn);
    const auto apart = [&](double x, double y) {
      const DoublePoint along = to - from, off = DoublePoint{x, y} - from;
      const double length = along.x * along.x + along.y * along.y;
      const double t = length > 0 ? std::clamp((off.x * along.x + off.y * along.y) / length, 0.0, 1.0) : 0;
      return std::hypot(off.x - t * along.x, off.y - t * along.y);
    };
    const Stroked stroked = CompareWithStroke(drawn, narrow / 2, 1, apart);
    EXPECT_GT(stroked.inked, 20);
    EXPECT_EQ(stroked.wrong, 0);
  }
}

// At 25,600 % a unit of the window is 57.6 pixels, and the view shows about 18 x 13 units about (2000, 600): a chord
// two units high and 3,000 long, its ellipse whole, spans more pixels than GDI is handed, and is drawn in device
// pixels. Its pen of 1,152 pixels is as wide as its box's 115 where it is drawn: a band along the box's middle row, as
// GDI strokes a chord of that box, wherever its end lies.
TEST(TurnedFrame, NarrowsThePenOfAFarChordAsGdiDrawsANearOne) {
  constexpr UINT kPercent = 25600;
  constexpr double kPixelsPerUnit = 57.6;
  const ByteVector bits = RecordMetafile([](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kFormulaWindow.cx, kFormulaWindow.cy, nullptr);
    const UniquePen pen(CreatePen(PS_INSIDEFRAME, 20, kPenColour));
    SelectObject(dc, pen.get());
    Chord(dc, -500, 599, 2500, 601, 3000, 600, 3000, 600);
    SelectObject(dc, GetStockObject(BLACK_PEN));
  });
  Canvas played(1024, 768);
  const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(bits)), played, kPercent);
  SaveForLooking("far_chord_drawn", played);
  EXPECT_TRUE(outcome.drawn);
  // The view's middle row shows the box's middle.
  EXPECT_EQ(CompareWithStroke(played, kPixelsPerUnit, 2, [](double, double y) { return std::abs(y - 384); }).wrong, 0);
}

// In the same view, an arc in a box two units wide and 20,000 high about (2000, 600), which is drawn in device pixels,
// its rays to the right of the centre, one a little below and one a little above. As the frame that its pen leaves
// narrows, GDI's arc keeps to the centre: the stroke is the disc of the pen, as wide as the box's 115 pixels, about the
// view's middle.
TEST(TurnedFrame, KeepsTheStrokeOfAFarArcThatSweepsNeitherEndOfItsFrameAboutItsCentre) {
  constexpr UINT kPercent = 25600;
  constexpr double kPixelsPerUnit = 57.6;
  const ByteVector bits = RecordMetafile([](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kFormulaWindow.cx, kFormulaWindow.cy, nullptr);
    const UniquePen pen(CreatePen(PS_INSIDEFRAME, 20, kPenColour));
    SelectObject(dc, pen.get());
    Arc(dc, 1999, -9400, 2001, 10600, 2100, 700, 2100, 500);
    SelectObject(dc, GetStockObject(BLACK_PEN));
  });
  Canvas played(1024, 768);
  const DeepOutcome outcome = DrawDeep(HostDrawing(DeepPicturePage(bits)), played, kPercent);
  SaveForLooking("far_arc_drawn", played);
  EXPECT_TRUE(outcome.drawn);
  const Stroked stroked =
      CompareWithStroke(played, kPixelsPerUnit, 2, [](double x, double y) { return std::hypot(x - 512, y - 384); });
  EXPECT_GT(stroked.inked, 1000);
  EXPECT_EQ(stroked.wrong, 0);
}

}  // namespace
}  // namespace vrt::test
