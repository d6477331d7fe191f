// Shapes, pens and fills of metafile pictures whose units are larger than a pixel, or whose window stretches one axis
// more than the other, drawn and recorded as a host does, against GDI's own playing of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

constexpr int kCorner = 76;  // of the box, in pixels of the page

using Drawing = std::function<void(HDC)>;

// A window of 150 units from the origin, which the box shows at `box` pixels.
struct Frame {
  SIZE window{150, 150};
  SIZE box{150, 150};
  SIZE canvas{256, 256};

  PictureFrame Picture() const {
    return {{kCorner, kCorner, kCorner + box.cx, kCorner + box.cy}, canvas.cx, canvas.cy};
  }
};

constexpr Frame kActualSize{};
constexpr Frame kMagnified{.box = {450, 450}, .canvas = {560, 560}};
// Three pixels a unit across and four down.
constexpr Frame kStretched{.window = {150, 75}, .box = {450, 300}, .canvas = {560, 400}};

ByteVector Record(const Drawing& draw, const Frame& frame) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, frame.window.cx, frame.window.cy, nullptr);
    draw(dc);
  });
}

// Draws with a pen and a brush of its own, and puts the stock ones back.
void With(HDC dc, HPEN pen, HBRUSH brush, const Drawing& draw) {
  const UniquePen own_pen(pen);
  const UniqueBrush own_brush(brush);
  SelectObject(dc, pen ? pen : GetStockObject(BLACK_PEN));
  SelectObject(dc, brush ? brush : GetStockObject(WHITE_BRUSH));
  draw(dc);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

HBRUSH Green() { return CreateSolidBrush(kGreen); }

struct Case {
  const char* name;
  Drawing draw;
  Frame frame;
  Tolerance tolerance = {};
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.name; }

// Rays on one line from the centre, and rays so close that no pixel of the outline lies between them: GDI draws the
// whole ellipse, or the whole outline of an arc.
void ArcsOfOneRay(HDC dc) {
  With(dc, nullptr, Green(), [](HDC inner) {
    Pie(inner, 10, 10, 70, 70, 300, 40, 200, 40);
    Chord(inner, 80, 10, 140, 70, 110, -100, 110, -20);
    Arc(inner, 10, 80, 70, 140, 1000, 900, 1001, 900);
    Pie(inner, 80, 80, 140, 140, 3000, 999, 3000, 1000);
  });
}

// A chord, then a pie, above the same two below, each with its box and its ends.
struct FourChordsAndPies {
  RECT boxes[4];
  POINT ends[4][2];
};

void Draw(HDC dc, const FourChordsAndPies& shapes) {
  With(dc, nullptr, Green(), [&](HDC inner) {
    for (int i = 0; i < 4; ++i) {
      const auto [left, top, right, bottom] = shapes.boxes[i];
      const auto [start, end] = shapes.ends[i];
      (i % 2 ? Pie : Chord)(inner, left, top, right, bottom, start.x, start.y, end.x, end.y);
    }
  });
}

// Ends on one ray from the centre at different distances, inside the ellipse and beyond it, in boxes whose centre
// falls between pixels and on one: GDI takes their angles alone, so that the chord or pie is the whole ellipse.
constexpr FourChordsAndPies kOneRay{
    {{10, 10, 70, 70}, {80, 10, 140, 70}, {10, 80, 71, 141}, {80, 80, 141, 141}},
    {{{50, 30}, {90, -10}}, {{130, 40}, {120, 40}}, {{41, 100}, {41, 60}}, {{90, 140}, {60, 170}}}};

// One end at the centre, whose angle GDI takes as that of the x axis, and ends whose angles differ a little.
constexpr FourChordsAndPies kNearlyOneRay{
    {{10, 10, 70, 70}, {80, 10, 140, 70}, {10, 80, 70, 140}, {80, 80, 140, 140}},
    {{{40, 40}, {90, 40}}, {{110, 40}, {110, 0}}, {{100, 111}, {100, 109}}, {{200, 100}, {100, 111}}}};

// In boxes three units high or wide: rays on one slanting line, rays that pass the tip of the outline so close
// together that no pixel lies between them, and rays a little apart across the outline's flat side.
void ArcsInThinBoxes(HDC dc) {
  With(dc, nullptr, Green(), [](HDC inner) {
    Arc(inner, 10, 10, 140, 13, 84, 16, 78, 13);
    Chord(inner, 10, 30, 140, 33, 170, 31, 160, 31);
    Pie(inner, 20, 50, 23, 140, 100, 100, 100, 90);
    Pie(inner, 40, 50, 43, 140, 60, 40, 60, 40);
  });
}

// A pen selected under one mapping and used under another, which GDI widens by the x scale of the second.
void PenOfAnEarlierMapping(HDC dc) {
  With(dc, CreatePen(PS_SOLID, 4, kBlue), nullptr, [](HDC inner) {
    ScaleWindowExtEx(inner, 1, 2, 1, 1, nullptr);
    MoveToEx(inner, 150, 10, nullptr);
    LineTo(inner, 150, 140);
    MoveToEx(inner, 20, 50, nullptr);
    LineTo(inner, 280, 50);
  });
}

void DashedShapes(HDC dc, int width) {
  With(dc, CreatePen(PS_DASH, width, kRed), nullptr, [](HDC inner) {
    Ellipse(inner, 10, 10, 140, 80);
    const POINT zigzag[] = {{10, 100}, {70, 140}, {140, 100}};
    Polyline(inner, zigzag, 3);
  });
}

// The pen is wider than the boxes, so that their frames moved in by half its width pass each other.
void InsideFrameWiderThanTheBox(HDC dc) {
  With(dc, CreatePen(PS_INSIDEFRAME, 30, kBlue), Green(), [](HDC inner) {
    Rectangle(inner, 10, 10, 30, 140);
    Ellipse(inner, 50, 10, 70, 140);
    RoundRect(inner, 90, 10, 110, 140, 10, 10);
    Rectangle(inner, 120, 10, 140, 20);
  });
}

// Beside one square, boxes of no width or no height, of which GDI draws nothing.
void FlatBoxes(HDC dc) {
  With(dc, nullptr, Green(), [](HDC inner) {
    Rectangle(inner, 100, 10, 130, 40);
    Rectangle(inner, 10, 10, 10, 140);
    Ellipse(inner, 30, 10, 30, 140);
    Rectangle(inner, 50, 70, 140, 70);
    Ellipse(inner, 50, 100, 140, 100);
    RoundRect(inner, 50, 120, 140, 120, 10, 10);
  });
}

// Rectangles of one to four units across, in a thin pen or none.
void NarrowBoxes(HDC dc, HPEN pen) {
  With(dc, pen, Green(), [](HDC inner) {
    for (int width = 1; width <= 4; ++width) Rectangle(inner, 30 * width, 10, 30 * width + width, 140);
  });
}

void BoxesWithoutAPen(HDC dc) {
  With(dc, CreatePen(PS_NULL, 0, 0), Green(), [](HDC inner) {
    for (int i = 0; i < 6; ++i) {
      Rectangle(inner, 10 + 22 * i, 10, 24 + 22 * i, 24);
      RoundRect(inner, 10 + 22 * i, 40, 24 + 22 * i, 54, 6, 6);
    }
  });
}

// Over a red square, so that what the hatch paints between its lines shows.
void TransparentHatch(HDC dc) {
  With(dc, nullptr, CreateSolidBrush(kRed), [](HDC inner) { Rectangle(inner, 40, 40, 110, 110); });
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, kGreen);
  With(dc, nullptr, CreateHatchBrush(HS_CROSS, kBlue), [](HDC inner) { Rectangle(inner, 10, 10, 140, 140); });
}

const Case kCases[] = {
    {"arcs of one ray", ArcsOfOneRay, kActualSize},
    {"arcs of one ray magnified", ArcsOfOneRay, kMagnified},
    {"arcs of one ray stretched", ArcsOfOneRay, kStretched},
    {"chords and pies of one ray", [](HDC dc) { Draw(dc, kOneRay); }, kActualSize},
    {"chords and pies of one ray magnified", [](HDC dc) { Draw(dc, kOneRay); }, kMagnified},
    {"chords and pies of one ray stretched", [](HDC dc) { Draw(dc, kOneRay); }, kStretched},
    {"chords and pies nearly of one ray", [](HDC dc) { Draw(dc, kNearlyOneRay); }, kActualSize},
    {"chords and pies nearly of one ray stretched", [](HDC dc) { Draw(dc, kNearlyOneRay); }, kStretched},
    {"arcs in thin boxes magnified", ArcsInThinBoxes, kMagnified},
    {"pen of an earlier mapping", PenOfAnEarlierMapping, kActualSize},
    {"pen of an earlier mapping stretched", PenOfAnEarlierMapping, kStretched},
    // GDI draws a styled pen solid once it is wider than a pixel.
    {"dashed pen two units wide", [](HDC dc) { DashedShapes(dc, 2); }, kActualSize},
    {"dashed pen magnified", [](HDC dc) { DashedShapes(dc, 1); }, kMagnified},
    {"inside-frame pen wider than the box", InsideFrameWiderThanTheBox, kActualSize},
    {"inside-frame pen wider than the box stretched", InsideFrameWiderThanTheBox, kStretched},
    {"flat boxes", FlatBoxes, kMagnified},
    {"narrow boxes magnified", [](HDC dc) { NarrowBoxes(dc, nullptr); }, kMagnified},
    {"narrow boxes without a pen", [](HDC dc) { NarrowBoxes(dc, CreatePen(PS_NULL, 0, 0)); }, kStretched},
    {"boxes without a pen magnified", BoxesWithoutAPen, kMagnified},
    {"hatch in transparent mode", TransparentHatch, kActualSize},
    {"hatch in transparent mode magnified", TransparentHatch, kMagnified},
};

class ShapeOracle : public testing::TestWithParam<Case> {};

TEST_P(ShapeOracle, RecordedAndDrawnAsGdiPlaysIt) {
  const Case& item = GetParam();
  ExpectDrawnAndRecordedAsPlayed(NameOf(item.name), Record(item.draw, item.frame), item.frame.Picture(),
                                 item.tolerance);
}

INSTANTIATE_TEST_SUITE_P(EachShape, ShapeOracle, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& tested) { return NameOf(tested.param.name); });

// Every shape that GDI frames, with one pen: a row of boxes wider than most pens and a row of boxes narrower than most,
// each in a cell that leaves room for a plain pen's stroke outside its box.
struct PenCase {
  UINT style;
  int width;   // in units of the picture
  SIZE scale;  // pixels a unit across and down
};

std::string NameOf(const PenCase& item) {
  return test::NameOf((std::string(item.style == PS_INSIDEFRAME ? "inside frame " : "plain ") +
                       std::to_string(item.width) + " at " + std::to_string(item.scale.cx) + " to " +
                       std::to_string(item.scale.cy))
                          .c_str());
}

void PrintTo(const PenCase& item, std::ostream* out) { *out << NameOf(item); }

enum class Framed { Arc, Chord, Pie, Ellipse, Rectangle, RoundRect };
constexpr Framed kFramed[] = {Framed::Arc,     Framed::Chord,     Framed::Pie,
                              Framed::Ellipse, Framed::Rectangle, Framed::RoundRect};
// No narrower box: Wine's GDI fills an ellipse or a round corner from a region of which it leaves some rows unset where
// the box is far taller than wide (8 by 210 pixels, say), so that its own playing paints them from stale memory, some
// across the whole picture, and differs from run to run.
constexpr SIZE kWideBox{70, 70}, kNarrowBox{16, 70};

int CellOf(const PenCase& item) { return kWideBox.cx + item.width + 10; }

// Wine's GDI draws an arc, chord or pie whose pen is wider than its box at random, and sometimes spoils its heap.
bool PenFitsTheBox(const PenCase& item, SIZE box) {
  const int pen = item.width * item.scale.cx;
  return pen <= box.cx * item.scale.cx && pen <= box.cy * item.scale.cy;
}

void DrawFramed(HDC dc, Framed shape, const RECT& box) {
  const auto [left, top, right, bottom] = box;
  // From the upper right round to the left, below the middle.
  const POINT start{right + 5, top - 5}, end{left - 5, (top + bottom) / 2 + 3};
  switch (shape) {
    case Framed::Arc: Arc(dc, left, top, right, bottom, start.x, start.y, end.x, end.y); break;
    case Framed::Chord: Chord(dc, left, top, right, bottom, start.x, start.y, end.x, end.y); break;
    case Framed::Pie: Pie(dc, left, top, right, bottom, start.x, start.y, end.x, end.y); break;
    case Framed::Ellipse: Ellipse(dc, left, top, right, bottom); break;
    case Framed::Rectangle: Rectangle(dc, left, top, right, bottom); break;
    case Framed::RoundRect: RoundRect(dc, left, top, right, bottom, 24, 24); break;
  }
}

void FramedShapes(HDC dc, const PenCase& item) {
  const int cell = CellOf(item);
  With(dc, CreatePen(item.style, item.width, kBlue), Green(), [&](HDC inner) {
    for (const SIZE box : {kWideBox, kNarrowBox}) {
      const int top = (box.cx == kWideBox.cx ? 0 : cell) + (cell - box.cy) / 2;
      int left = (cell - box.cx) / 2;
      for (const Framed shape : kFramed) {
        const bool round = shape == Framed::Arc || shape == Framed::Chord || shape == Framed::Pie;
        if (!round || PenFitsTheBox(item, box)) DrawFramed(inner, shape, {left, top, left + box.cx, top + box.cy});
        left += cell;
      }
    }
  });
}

class PenOracle : public testing::TestWithParam<PenCase> {};

TEST_P(PenOracle, FramedAsGdiPlaysIt) {
  const PenCase& item = GetParam();
  const SIZE window{static_cast<LONG>(std::size(kFramed)) * CellOf(item), 2 * CellOf(item)};
  const ByteVector bits = RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, window.cx, window.cy, nullptr);
    FramedShapes(dc, item);
  });
  const SIZE box{window.cx * item.scale.cx, window.cy * item.scale.cy};
  constexpr int kMargin = 20;
  const PictureFrame frame{
      {kMargin, kMargin, kMargin + box.cx, kMargin + box.cy}, box.cx + 2 * kMargin, box.cy + 2 * kMargin};
  // The engine's stroke of a chord or pie whose pen covers all within its frame leaves holes.
  const bool covering = item.width * item.scale.cx >= 60;
  // The recording plays about 0.25 % small, which moves the far side of a picture 600 pixels wide by one or two.
  ExpectDrawnAndRecordedAsPlayed(NameOf(item), bits, frame,
                                 covering ? Tolerance{.slack = 3, .percent = 8} : Tolerance{.slack = 2, .reach = 1});
}

std::vector<PenCase> PenCases() {
  std::vector<PenCase> cases;
  for (const SIZE scale : {SIZE{1, 1}, SIZE{3, 1}, SIZE{1, 3}}) {
    for (const UINT style : {UINT{PS_INSIDEFRAME}, UINT{PS_SOLID}}) {
      for (const int width : {1, 5, 20, 60}) cases.push_back({style, width, scale});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EachPen, PenOracle, testing::ValuesIn(PenCases()),
                         [](const testing::TestParamInfo<PenCase>& tested) { return NameOf(tested.param); });

}  // namespace
}  // namespace vrt::test
