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

// Each row of the recording, played at `dpi`, shows as much of its line as GDI shows of the picture's, and as thick
// within a pixel.
TEST(RecordedPens, ThinPensPlayAsWideAsGdiPlaysThem) {
  const PictureFrame frame{.box = kBox};
  const SIZE extents = frame.extents();
  const ByteVector bits = RowsOfPens(extents);
  const HostDrawing drawing(PageWith(Picture(bits, frame.page_box(), extents)));
  for (const int dpi : {96, 300, 600}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const auto pixels = [dpi](double at_100) { return static_cast<int>(at_100 * dpi / 96); };
    const int width = pixels(kBox.right + 10), height = pixels(kBox.bottom + 10);
    const Canvas played(width, height), recorded(width, height);
    PlayInto(played, UniqueMetafile(SetMetaFileBitsEx(bits.size(), bits.data())).get(),
             {pixels(kBox.left), pixels(kBox.top)}, {pixels(frame.size().cx), pixels(frame.size().cy)});
    ASSERT_TRUE(PlayRecorded(recorded, DrawPageAsMetafile(drawing, nullptr), dpi));
    SaveForLooking("thin_pens_" + std::to_string(dpi) + "_played", played);
    SaveForLooking("thin_pens_" + std::to_string(dpi) + "_recorded", recorded);

    // In pixels of the canvas, from units of the picture's window.
    const auto across = [&](int x) { return pixels(kBox.left + 1.0 * x * frame.size().cx / extents.cx); };
    const auto down = [&](int y) { return pixels(kBox.top + 1.0 * y * frame.size().cy / extents.cy); };
    for (size_t row = 0; row < std::size(kRows); ++row) {
      const int y = kFirstRow + kRowSpacing * static_cast<int>(row);
      const int left = across(kLineStart + 100), right = across(kLineEnd - 100);
      const int top = down(y - kRowSpacing / 2), bottom = down(y + kRowSpacing / 2);
      const RowSeen gdi = SeeRow(played, left, right, top, bottom), ours = SeeRow(recorded, left, right, top, bottom);
      SCOPED_TRACE("row of style " + std::to_string(kRows[row].style) + ", " + std::to_string(kRows[row].width) +
                   " hundredths of a millimetre");
      ASSERT_GT(gdi.covered, 0.3);
      // The engine's dashes are not GDI's, but none may go missing: there is ink in every millimetre.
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
      std::printf("%d dpi: %.1f %% of %d inked pixels apart\n", dpi,
                  100.0 * CountDifferences(played, recorded, 1 + dpi / 150, 16) / std::max(CountInk(played), 1),
                  CountInk(played));
    }
  }
}

}  // namespace
}  // namespace vrt::test
