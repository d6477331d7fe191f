// Arcs, chords and pies of a metafile picture under inside-frame pens from none to nearly twice as wide as their box,
// drawn and recorded as a host does, against GDI's own playing of them: upright, and in a window that the box stretches
// across and squeezes down. Then under pens a pixel narrower than the box, which leave GDI a frame two pixels across,
// and narrower, which leave it three or more: upright at a unit to a pixel, and in a window of finer units, and
// stretched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

constexpr COLORREF kPenColour = RGB(160, 0, 0), kFillColour = RGB(0, 0, 200);

// Up to nine boxes of 21 x 37 units, one for each pen, in cells of 42 units across a window of 128 x 128; in a window
// of finer units, each of these lengths is that many times as many.
constexpr SIZE kWindow{128, 128};
constexpr int kCell = 42;
constexpr SIZE kBox{21, 37};
constexpr int kPens[] = {0, 1, 3, 7, 10, 20, 21, 30, 40};

RECT BoxOf(int index, int unit) {
  const int left = unit * (kCell * (index % 3) + 11), top = unit * (kCell * (index / 3) + 3);
  return {left, top, left + unit * kBox.cx, top + unit * kBox.cy};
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

// The box's middle lies half a unit below and right of (x, y), or on it in finer units.
Rays RaysOf(Ends ends, const RECT& box, int unit) {
  const LONG x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
  const LONG right = x + 21 * unit, left = x - 20 * unit, up = y - 29 * unit, down = y + 30 * unit;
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

// What an inside-frame pen `pen` pixels wide, at most a pixel narrower than the narrow side of the box `pixels`,
// strokes along the frame that it leaves two pixels across or less, as GDI strokes a frame a pixel wider: the band, no
// wider than that side and on its near edge, along the box's long middle line from the centre, or from the end that it
// reaches, to the other, with round tips. Painted in pixels, in the pen's colour.
void PaintBand(HDC dc, const RECT& pixels, Reach reach, LONG pen) {
  const LONG width = pixels.right - pixels.left, height = pixels.bottom - pixels.top;
  pen = std::min({pen, width, height});
  const LONG middle_x = (pixels.left + pixels.right) / 2, middle_y = (pixels.top + pixels.bottom) / 2;
  RECT band = pixels;
  if (width <= height) {
    band.right = pixels.left + pen;
    band.top = reach.first ? pixels.top : middle_y - pen / 2;
    band.bottom = reach.last ? pixels.bottom : middle_y + pen / 2;
  } else {
    band.bottom = pixels.top + pen;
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

struct Shown {
  const char* name;
  SIZE size;     // in pixels, for the window
  int unit = 1;  // the window's units to one of 128 x 128
  std::vector<int> pens = {std::begin(kPens), std::end(kPens)};
};

// The shapes, each under its inside-frame pen, in a window that the box shows at `shown` pixels. Wine's GDI mishandles
// an arc, chord or pie whose pen is wider on the device than its box's narrow side, and draws nothing, or a dot, for
// some of these rays where the pen is as wide as that side, or a pixel narrower: for GDI's own playing, each shape
// whose pen is at most a pixel narrower is the band that the pen strokes, as GDI strokes it under a pen two pixels
// narrower.
ByteVector Record(const Case& item, const Shown& shown, bool for_gdi) {
  const SIZE window{shown.unit * kWindow.cx, shown.unit * kWindow.cy};
  const double across = 1.0 * shown.size.cx / window.cx, down = 1.0 * shown.size.cy / window.cy;
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, window.cx, window.cy, nullptr);
    const UniqueBrush brush(CreateSolidBrush(kFillColour));
    SelectObject(dc, brush.get());
    for (int i = 0; i < static_cast<int>(shown.pens.size()); ++i) {
      const RECT box = BoxOf(i, shown.unit);
      const RECT pixels{OnDevice(box.left, across), OnDevice(box.top, down), OnDevice(box.right, across),
                        OnDevice(box.bottom, down)};
      const LONG narrow = std::min(pixels.right - pixels.left, pixels.bottom - pixels.top);
      const LONG pen_pixels = OnDevice(shown.pens[i], across);
      if (for_gdi && pen_pixels >= narrow - 1) {
        SaveDC(dc);
        SetWindowExtEx(dc, shown.size.cx, shown.size.cy, nullptr);
        const bool upright = pixels.right - pixels.left <= pixels.bottom - pixels.top;
        PaintBand(dc, pixels, ReachOf(item.ends, upright), pen_pixels);
        RestoreDC(dc, -1);
        continue;
      }
      const UniquePen pen(CreatePen(PS_INSIDEFRAME, shown.pens[i], kPenColour));
      SelectObject(dc, pen.get());
      DrawShape(dc, item, box, RaysOf(item.ends, box, shown.unit));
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

const Shown kShown[] = {
    {"upright", {670, 670}},
    {"stretched", {192, 96}},
    // Boxes of 21 x 37 pixels under pens of 20 and 19.
    {"a_pixel_a_unit", {128, 128}, 1, {20, 19}},
    // Boxes of 110 x 194 pixels under pens of 109, 108 and 107.
    {"finer_units", {670, 670}, 10, {208, 206, 204}},
    // Boxes of 31 x 28 pixels under pens of 27, 26 and 24.
    {"stretched_narrower", {192, 96}, 1, {18, 17, 16}},
    // Boxes of 21 x 37 pixels under even and odd pens from 18 down.
    {"narrower_a_pixel_a_unit", {128, 128}, 1, {18, 17, 16, 15, 14, 12, 11, 8, 6}},
    // Boxes of 31 x 28 pixels under pens of 24, 21, 20, 18, 15, 14, 12, 9 and 6.
    {"stretched_even_and_odd", {192, 96}, 1, {16, 14, 13, 12, 10, 9, 8, 6, 4}},
};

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
  ASSERT_NO_FATAL_FAILURE(RenderPicture(seen, name, Record(item, shown, false), frame, Record(item, shown, true)));
  const double across = 1.0 * shown.size.cx / kWindow.cx, down = 1.0 * shown.size.cy / kWindow.cy;
  // Of the picture drawn on a DC, and recorded.
  struct Weighed {
    const char* how;
    const Canvas& picture;
    int differences = 0;
  } weighed[] = {{"drawn", seen.drawn}, {"recorded", seen.recorded}};
  int all_ink = 0;
  for (int i = 0; i < static_cast<int>(shown.pens.size()); ++i) {
    SCOPED_TRACE(shown.pens[i]);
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
        std::printf("%s %s pen %d: %.1f %% of %d pixels apart\n", name.c_str(), each.how, shown.pens[i],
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
