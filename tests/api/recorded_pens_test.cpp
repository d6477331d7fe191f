// Thin pens of a metafile picture in a recorded page, played at the sizes that a screen and printers play it, against
// GDI's own playing of the picture at the same size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

// The picture's box on the page, in pixels at 100 %; its window counts in hundredths of a millimetre.
constexpr RECT kBox{10, 10, 210, 170};
constexpr int kLineStart = 300, kLineEnd = 5000, kFirstRow = 300, kRowSpacing = 350;

struct PenRow {
  int style;
  int width;  // in hundredths of a millimetre
};

constexpr PenRow kRows[] = {{PS_SOLID, 10}, {PS_SOLID, 12},   {PS_SOLID, 14},     {PS_SOLID, 16},
                            {PS_SOLID, 18}, {PS_SOLID, 20},   {PS_SOLID, 22},     {PS_DASH, 20},
                            {PS_DOT, 20},   {PS_DASHDOT, 20}, {PS_DASHDOTDOT, 20}};

ByteVector RowsOfPens(SIZE extents) {
  return RecordMetafile([&](HDC dc) {
    SetWindowExtEx(dc, extents.cx, extents.cy, nullptr);
    for (size_t row = 0; row < std::size(kRows); ++row) {
      const UniquePen pen(CreatePen(kRows[row].style, kRows[row].width, kBlue));
      SelectObject(dc, pen.get());
      const int y = kFirstRow + kRowSpacing * static_cast<int>(row);
      MoveToEx(dc, kLineStart, y, nullptr);
      LineTo(dc, kLineEnd, y);
      SelectObject(dc, GetStockObject(BLACK_PEN));
    }
  });
}

// What a row shows across the middle of its line: the share of columns with ink, the longest stretch of columns
// without, and how thick the line is where it shows, as the middle of the inked columns' heights.
struct RowSeen {
  double covered = 0;
  int widest_gap = 0;
  int thickness = 0;
};

RowSeen SeeRow(const Canvas& canvas, int left, int right, int top, int bottom) {
  std::vector<int> heights;
  RowSeen seen;
  int gap = 0;
  for (int x = left; x < right; ++x) {
    int inked = 0;
    for (int y = top; y < bottom; ++y) inked += canvas.At(x, y) != kWhite;
    gap = inked ? 0 : gap + 1;
    seen.widest_gap = std::max(seen.widest_gap, gap);
    if (inked) heights.push_back(inked);
  }
  if (heights.empty()) return seen;
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  seen.covered = 1.0 * heights.size() / std::max(right - left, 1);
  seen.thickness = heights[heights.size() / 2];
  return seen;
}

// GDI's playing of the picture and that of its recording, at `dpi`.
struct PlayedAt {
  PlayedAt(const ByteVector& bits, const PictureFrame& frame, const HostDrawing& drawing, int dpi,
           const std::string& name)
      : played(Pixels(frame.box.right + 10, dpi), Pixels(frame.box.bottom + 10, dpi)),
        recorded(played.width(), played.height()) {
    PlayInto(played, UniqueMetafile(SetMetaFileBitsEx(bits.size(), bits.data())).get(),
             {Pixels(frame.box.left, dpi), Pixels(frame.box.top, dpi)},
             {Pixels(frame.size().cx, dpi), Pixels(frame.size().cy, dpi)});
    EXPECT_TRUE(PlayRecorded(recorded, DrawPageAsMetafile(drawing, nullptr), dpi));
    SaveForLooking(name + "_" + std::to_string(dpi) + "_played", played);
    SaveForLooking(name + "_" + std::to_string(dpi) + "_recorded", recorded);
  }

  static int Pixels(double at_100, int dpi) { return static_cast<int>(at_100 * dpi / 96); }

  // Of GDI's inked pixels, the share without a match in the recording within about a unit of it.
  double PercentApart(int dpi) const {
    return 100.0 * CountDifferences(played, recorded, 1 + dpi / 150, 16) / std::max(CountInk(played), 1);
  }

  Canvas played, recorded;
};

// Each row of the recording, played at `dpi`, shows its line whole, or every millimetre of it where it is dashed, and
// as thick as GDI plays the picture's within a pixel.
TEST(RecordedPens, ThinPensPlayAsWideAsGdiPlaysThem) {
  const PictureFrame frame{.box = kBox};
  const SIZE extents = frame.extents();
  const ByteVector bits = RowsOfPens(extents);
  const HostDrawing drawing(PageWith(Picture(bits, frame.page_box(), extents)));
  for (const int dpi : {96, 300, 600}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const PlayedAt seen(bits, frame, drawing, dpi, "thin_pens");
    // In pixels of the canvas, from units of the picture's window.
    const auto across = [&](int x) {
      return PlayedAt::Pixels(kBox.left + 1.0 * x * frame.size().cx / extents.cx, dpi);
    };
    const auto down = [&](int y) { return PlayedAt::Pixels(kBox.top + 1.0 * y * frame.size().cy / extents.cy, dpi); };
    for (size_t row = 0; row < std::size(kRows); ++row) {
      const int y = kFirstRow + kRowSpacing * static_cast<int>(row);
      const int left = across(kLineStart + 100), right = across(kLineEnd - 100);
      const int top = down(y - kRowSpacing / 2), bottom = down(y + kRowSpacing / 2);
      const RowSeen gdi = SeeRow(seen.played, left, right, top, bottom);
      const RowSeen ours = SeeRow(seen.recorded, left, right, top, bottom);
      SCOPED_TRACE("row of style " + std::to_string(kRows[row].style) + ", " + std::to_string(kRows[row].width) +
                   " hundredths of a millimetre");
      ASSERT_GT(gdi.covered, 0.3);
      // The engine's dashes are not GDI's, but none may go missing.
      if (kRows[row].style == PS_SOLID) {
        EXPECT_GT(ours.covered, 0.95 * gdi.covered);
      }
      EXPECT_LT(ours.widest_gap, dpi / 25.4);
      EXPECT_NEAR(ours.thickness, gdi.thickness, 1);
      if (std::getenv("VRT_SAVE_PICTURES")) {
        std::printf("%d dpi, style %d, width %d: covered %.2f (GDI %.2f), gap %d px, %d px thick (GDI %d)\n", dpi,
                    kRows[row].style, kRows[row].width, ours.covered, gdi.covered, ours.widest_gap, ours.thickness,
                    gdi.thickness);
      }
    }
    if (std::getenv("VRT_SAVE_PICTURES")) {
      std::printf("rows at %d dpi: %.1f %% of %d inked pixels apart\n", dpi, seen.PercentApart(dpi),
                  CountInk(seen.played));
    }
  }
}

// Shapes of a pen of 0.18 mm, as a picture's window counts them.
void DrawThinShapes(HDC dc) {
  const UniquePen pen(CreatePen(PS_SOLID, 18, kBlue));
  SelectObject(dc, pen.get());
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 300, 300, 2000, 1500);
  Ellipse(dc, 2500, 300, 4500, 1500);
  RoundRect(dc, 300, 2000, 2000, 3500, 400, 400);
  const POINT triangle[] = {{2500, 2000}, {4500, 2500}, {2600, 3500}};
  Polygon(dc, triangle, 3);
  SelectObject(dc, GetStockObject(BLACK_PEN));
}

// Flat boxes of pens from 0.10 to 0.22 mm, their sides on every side of the pixels' middles.
void DrawThinBoxes(HDC dc) {
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  for (int i = 0; i < 7; ++i) {
    const UniquePen pen(CreatePen(PS_SOLID, 10 + 2 * i, kBlue));
    SelectObject(dc, pen.get());
    Rectangle(dc, 200 + 37 * i, 200 + 541 * i, 4800 - 23 * i, 500 + 541 * i);
    SelectObject(dc, GetStockObject(BLACK_PEN));
  }
}

// Outlines of thin pens play as GDI plays them: none vanishes between pixels at 96 dpi, nor keeps its width at 600.
TEST(RecordedPens, ThinOutlinesPlayAsGdiPlaysThem) {
  const PictureFrame frame{.box = kBox};
  const SIZE extents = frame.extents();
  const struct {
    const char* name;
    void (*draw)(HDC);
  } pictures[] = {{"thin_shapes", DrawThinShapes}, {"thin_boxes", DrawThinBoxes}};
  for (const auto& [name, draw] : pictures) {
    const ByteVector bits = RecordMetafile([&](HDC dc) {
      SetWindowExtEx(dc, extents.cx, extents.cy, nullptr);
      draw(dc);
    });
    const HostDrawing drawing(PageWith(Picture(bits, frame.page_box(), extents)));
    for (const int dpi : {96, 300, 600}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(dpi) + " dpi");
      const PlayedAt seen(bits, frame, drawing, dpi, name);
      // Widths are kept to units of the recording, a third of a pixel at 300 dpi.
      const int ink = CountInk(seen.played);
      EXPECT_NEAR(CountInk(seen.recorded), ink, ink * 0.1);
      EXPECT_LT(seen.PercentApart(dpi), 2);
      if (std::getenv("VRT_SAVE_PICTURES")) {
        std::printf("%s at %d dpi: %d inked, GDI %d, %.1f %% apart\n", name, dpi, CountInk(seen.recorded), ink,
                    seen.PercentApart(dpi));
      }
    }
  }
}

}  // namespace
}  // namespace vrt::test
