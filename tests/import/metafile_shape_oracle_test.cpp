// Shapes, pens and fills of metafile pictures whose units are larger than a pixel, or whose window stretches one axis
// more than the other, drawn and recorded as a host does, against GDI's own playing of them.
#include <gtest/gtest.h>

#include <functional>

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
    {"arcs in thin boxes magnified", ArcsInThinBoxes, kMagnified},
    {"pen of an earlier mapping", PenOfAnEarlierMapping, kActualSize},
    {"pen of an earlier mapping stretched", PenOfAnEarlierMapping, kStretched},
    // GDI draws a styled pen solid once it is wider than a pixel.
    {"dashed pen two units wide", [](HDC dc) { DashedShapes(dc, 2); }, kActualSize},
    {"dashed pen magnified", [](HDC dc) { DashedShapes(dc, 1); }, kMagnified},
    // The engine's stroke leaves a dot of the fill where the frame has passed itself in both directions.
    {"inside-frame pen wider than the box", InsideFrameWiderThanTheBox, kActualSize, {.percent = 8}},
    {"inside-frame pen wider than the box stretched", InsideFrameWiderThanTheBox, kStretched, {.percent = 6}},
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

}  // namespace
}  // namespace vrt::test
