// Arcs, chords and pies of a metafile picture under inside-frame pens from none to nearly twice as wide as their box,
// drawn and recorded as a host does, against GDI's own playing of them: upright, and in a window that the box stretches
// across and squeezes down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

constexpr COLORREF kPenColour = RGB(160, 0, 0), kFillColour = RGB(0, 0, 200);

// Nine boxes of 21 x 37 units, one for each pen, in cells of 42 units across a window of 128 x 128.
constexpr SIZE kWindow{128, 128};
constexpr int kCell = 42;
constexpr SIZE kBox{21, 37};
constexpr int kPens[] = {0, 1, 3, 7, 10, 20, 21, 30, 40};

RECT BoxOf(int index) {
  const int left = kCell * (index % 3) + 11, top = kCell * (index / 3) + 3;
  return {left, top, left + kBox.cx, top + kBox.cy};
}

enum class Shape { Arc, Chord, Pie };

// Where the rays of an arc, chord or pie point from the middle of its box, counterclockwise from the first to the
// second: each rises or falls by about 1.5 units for a unit across.
enum class Ends { UpperRightToLowerLeft, AcrossTheRight, AcrossTheBottom, RoundTheLeft };

// Which ends of the box's long middle line the arc reaches, stroked along a frame a pixel across: it reaches the end
// whose direction from the centre it sweeps, and keeps to the centre otherwise.
struct Reach {
  bool first, last;  // the top and bottom of a box higher than wide; else its left and right
};

struct Case {
  const char* name;
  Shape shape;
  Ends ends = Ends::UpperRightToLowerLeft;
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.name; }

struct Rays {
  POINT start, end;
};

// The box's middle lies half a unit below and right of (x, y).
Rays RaysOf(Ends ends, const RECT& box) {
  const LONG x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
  const LONG right = x + 21, left = x - 20, up = y - 29, down = y + 30;
  switch (ends) {
    case Ends::UpperRightToLowerLeft: return {{right, up}, {left - 3, down}};
    case Ends::AcrossTheRight: return {{right, down}, {right, up}};
    case Ends::AcrossTheBottom: return {{left, down}, {right, down}};
    case Ends::RoundTheLeft: return {{right, up}, {right, down}};
  }
  return {};
}

// From about 55 degrees to about 231 the first sweeps up and left; from about -55 to 55 the second sweeps right; from
// about 235 to 305 the third sweeps down; from about 55 round to 305 the fourth sweeps up, left and down. Stretched,
// each ray keeps its quadrant.
Reach ReachOf(Ends ends, bool upright) {
  switch (ends) {
    case Ends::UpperRightToLowerLeft: return {true, false};
    case Ends::AcrossTheRight: return upright ? Reach{false, false} : Reach{false, true};
    case Ends::AcrossTheBottom: return upright ? Reach{false, true} : Reach{false, false};
    case Ends::RoundTheLeft: return upright ? Reach{true, true} : Reach{true, false};
  }
  return {};
}

void DrawShape(HDC dc, const Case& item, const RECT& box, const Rays& rays) {
  const auto [left, top, right, bottom] = box;
  const auto [start, end] = rays;
  switch (item.shape) {
    case Shape::Arc: Arc(dc, left, top, right, bottom, start.x, start.y, end.x, end.y); break;
    case Shape::Chord: Chord(dc, left, top, right, bottom, start.x, start.y, end.x, end.y); break;
    case Shape::Pie: Pie(dc, left, top, right, bottom, start.x, start.y, end.x, end.y); break;
  }
}

// Where GDI puts a length of the window on the device, about a corner that lies on a pixel.
LONG OnDevice(LONG length, double scale) { return static_cast<LONG>(std::floor(length * scale + 0.5)); }

// What an inside-frame pen at least as wide as the narrow side of the box `pixels` strokes, as wide as that side,
// along the frame that it leaves a pixel across: the band along the box's long middle line from the centre, or from the
// end that it reaches, to the other, with round tips. Painted in pixels, in the pen's colour.
void PaintBand(HDC dc, const RECT& pixels, Reach reach) {
  const LONG width = pixels.right - pixels.left, height = pixels.bottom - pixels.top;
  const LONG pen = std::min(width, height);
  const LONG middle_x = (pixels.left + pixels.right) / 2, middle_y = (pixels.top + pixels.bottom) / 2;
  RECT band = pixels;
  if (width <= height) {
    band.top = reach.first ? pixels.top : middle_y - pen / 2;
    band.bottom = reach.last ? pixels.bottom : middle_y + pen / 2;
  } else {
    band.left = reach.first ? pixels.left : middle_x - pen / 2;
    band.right = reach.last ? pixels.right : middle_x + pen / 2;
  }
  const UniqueBrush brush(CreateSolidBrush(kPenColour));
  SaveDC(dc);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, brush.get());
  RoundRect(dc, band.left, band.top, band.right, band.bottom, pen, pen);
  RestoreDC(dc, -1);
}

// The nine shapes, each under its inside-frame pen, in a window of 128 x 128 that the box shows at `shown` pixels.
// Wine's GDI mishandles an arc, chord or pie whose pen is wider on the device than its box's narrow side, and draws
// nothing, or a dot, for some of these rays where the pen is as wide as that side, or a pixel narrower: for GDI's own
// playing, each shape whose pen is at least as wide is the band that the pen strokes.
ByteVector Record(const Case& item, SIZE shown, bool for_gdi) {
  const double across = 1.0 * shown.cx / kWindow.cx, down = 1.0 * shown.cy / kWindow.cy;
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kWindow.cx, kWindow.cy, nullptr);
    const UniqueBrush brush(CreateSolidBrush(kFillColour));
    SelectObject(dc, brush.get());
    for (int i = 0; i < static_cast<int>(std::size(kPens)); ++i) {
      const RECT box = BoxOf(i);
      const RECT pixels{OnDevice(box.left, across), OnDevice(box.top, down), OnDevice(box.right, across),
                        OnDevice(box.bottom, down)};
      const LONG narrow = std::min(pixels.right - pixels.left, pixels.bottom - pixels.top);
      if (for_gdi && OnDevice(kPens[i], across) >= narrow) {
        SaveDC(dc);
        SetWindowExtEx(dc, shown.cx, shown.cy, nullptr);
        const bool upright = pixels.right - pixels.left <= pixels.bottom - pixels.top;
        PaintBand(dc, pixels, ReachOf(item.ends, upright));
        RestoreDC(dc, -1);
        continue;
      }
      const UniquePen pen(CreatePen(PS_INSIDEFRAME, kPens[i], kPenColour));
      SelectObject(dc, pen.get());
      DrawShape(dc, item, box, RaysOf(item.ends, box));
      SelectObject(dc, GetStockObject(BLACK_PEN));
    }
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
  });
}

const Case kCases[] = {
    {"arcs from the upper right to the lower left", Shape::Arc},
    {"arcs across the right", Shape::Arc, Ends::AcrossTheRight},
    {"arcs across the bottom", Shape::Arc, Ends::AcrossTheBottom},
    {"arcs round the left", Shape::Arc, Ends::RoundTheLeft},
    {"chords from the upper right to the lower left", Shape::Chord},
    {"chords across the right", Shape::Chord, Ends::AcrossTheRight},
    {"chords across the bottom", Shape::Chord, Ends::AcrossTheBottom},
    {"chords round the left", Shape::Chord, Ends::RoundTheLeft},
    {"pies from the upper right to the lower left", Shape::Pie},
    {"pies across the right", Shape::Pie, Ends::AcrossTheRight},
    {"pies across the bottom", Shape::Pie, Ends::AcrossTheBottom},
    {"pies round the left", Shape::Pie, Ends::RoundTheLeft},
};

struct Shown {
  const char* name;
  SIZE size;  // in pixels, for the window of 128 x 128
};

constexpr Shown kShown[] = {{"upright", {670, 670}}, {"stretched", {192, 96}}};

class InsideFrameOracle : public testing::TestWithParam<std::tuple<Case, Shown>> {};

// The part of the picture in the cell of one pen.
Canvas CellOf(const Canvas& picture, const RECT& cell) {
  Canvas part(cell.right - cell.left, cell.bottom - cell.top);
  BitBlt(part.dc(), 0, 0, part.width(), part.height(), picture.dc(), cell.left, cell.top, SRCCOPY);
  return part;
}

// Each pen's cell is weighed alone, so that a thin pen drawn too thin shows beside wide ones.
TEST_P(InsideFrameOracle, DrawnAndRecordedAsGdiPlaysIt) {
  const auto& [item, shown] = GetParam();
  constexpr int kMargin = 10;
  const PictureFrame frame{{kMargin, kMargin, kMargin + shown.size.cx, kMargin + shown.size.cy},
                           shown.size.cx + 2 * kMargin,
                           shown.size.cy + 2 * kMargin};
  const std::string name = NameOf(item.name) + "_" + shown.name;
  PictureRenderings seen(frame);
  ASSERT_NO_FATAL_FAILURE(
      RenderPicture(seen, name, Record(item, shown.size, false), frame, Record(item, shown.size, true)));
  const double across = 1.0 * shown.size.cx / kWindow.cx, down = 1.0 * shown.size.cy / kWindow.cy;
  // Of the picture drawn on a DC, and recorded.
  struct Weighed {
    const char* how;
    const Canvas& picture;
    int differences = 0;
  } weighed[] = {{"drawn", seen.drawn}, {"recorded", seen.recorded}};
  int all_ink = 0;
  for (int i = 0; i < static_cast<int>(std::size(kPens)); ++i) {
    SCOPED_TRACE(kPens[i]);
    const int column = i % 3, row = i / 3;
    // With a pixel or two of its neighbours, so that each pixel at its edge may find its like.
    const RECT cell{kMargin + OnDevice(kCell * column, across) - 2, kMargin + OnDevice(kCell * row, down) - 2,
                    kMargin + OnDevice(kCell * (column + 1), across) + 2,
                    kMargin + OnDevice(kCell * (row + 1), down) + 2};
    const Canvas played = CellOf(seen.played, cell);
    const int ink = CountInk(played);
    all_ink += ink;
    EXPECT_GT(ink, 10);
    for (Weighed& each : weighed) {
      SCOPED_TRACE(each.how);
      const int differences = CountDifferences(played, CellOf(each.picture, cell), 1, 16);
      each.differences += differences;
      if (std::getenv("VRT_SAVE_PICTURES")) {
        std::printf("%s %s pen %d: %.1f %% of %d pixels apart\n", name.c_str(), each.how, kPens[i],
                    100.0 * differences / std::max(ink, 1), ink);
      }
      EXPECT_LE(differences * 100, ink * 6) << differences << " of " << ink;
    }
  }
  for (const Weighed& each : weighed) {
    SCOPED_TRACE(each.how);
    EXPECT_LE(each.differences * 100, all_ink * 3) << each.differences << " of " << all_ink;
    if (std::getenv("VRT_SAVE_PICTURES")) {
      std::printf("%s %s: %.1f %% of %d pixels apart\n", name.c_str(), each.how, 100.0 * each.differences / all_ink,
                  all_ink);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachShape, InsideFrameOracle,
                         testing::Combine(testing::ValuesIn(kCases), testing::ValuesIn(kShown)),
                         [](const auto& tested) {
                           return NameOf(std::get<0>(tested.param).name) + "_" + std::get<1>(tested.param).name;
                         });

}  // namespace
}  // namespace vrt::test
