// Pictures drawn far zoomed in, against GDI playing the same metafile mapped the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "api/test_drawings.h"
#include "support/deep_view.h"
#include "support/formula_metafile.h"

namespace vrt::test {
namespace {

// The goal is 2 s; this leaves room for sanitizers and a busy machine.
constexpr double kMaxSeconds = 60;
// Of the pixels that GDI inks, those that may differ.
constexpr double kMostApart = 0.03;

// The window of all these pictures, shown as 900 x 270 pixels at 100 %.
void InWindow(HDC dc) {
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, kFormulaWindow.cx, kFormulaWindow.cy, nullptr);
}

// A polygon far larger than the window under thousands of small ones about its top left corner, in a few hundred
// bytes of the drawing: zoomed in, only the large one can be seen.
ByteVector PolygonsMetafile() {
  return RecordMetafile([](HDC dc) {
    InWindow(dc);
    const UniqueBrush blue(CreateSolidBrush(RGB(0, 0, 200))), green(CreateSolidBrush(RGB(0, 160, 0)));
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, blue.get());
    const POINT all[] = {{-3000, -3000}, {7000, -1000}, {2000, 5000}};
    Polygon(dc, all, 3);
    SelectObject(dc, green.get());
    for (int i = 0; i < 30'000; ++i) {
      const POINT cell[] = {{100, 100}, {108, 101}, {109, 107}, {102, 109}, {99, 104}};
      Polygon(dc, cell, 5);
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
  });
}

// Large letters with an opaque background, and two more on a band that they fill.
ByteVector TitleMetafile() {
  return RecordText(kFormulaWindow, 900, "Arial", [](HDC dc) {
    SetBkColor(dc, RGB(255, 255, 0));
    SetTextColor(dc, RGB(0, 0, 160));
    TextOutA(dc, 150, 100, "Kelp", 4);
    const RECT band{1500, 400, 2500, 800};
    SetBkColor(dc, RGB(0, 200, 200));
    ExtTextOutA(dc, 1700, 200, ETO_OPAQUE, &band, "Wg", 2, nullptr);
  });
}

// Large letters whose fills end about the middle of the window: the opaque background of a run aligned on its right
// and bottom, and the rectangle of a run clipped to it.
ByteVector EdgesMetafile() {
  return RecordText(kFormulaWindow, 900, "Arial", [](HDC dc) {
    SetTextColor(dc, RGB(0, 0, 160));
    SetBkColor(dc, RGB(255, 255, 0));
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    TextOutA(dc, 1990, 640, "Hb", 2);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, RGB(0, 200, 200));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    const RECT band{2010, 560, 2800, 1200};
    ExtTextOutA(dc, 1990, 300, ETO_OPAQUE | ETO_CLIPPED, &band, "H", 1, nullptr);
  });
}

// An O about the middle of the window, whose hole fills the view when zoomed in, and marks in the corners.
ByteVector HollowMetafile() {
  return RecordText(kFormulaWindow, 1000, "Arial", [](HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    TextOutA(dc, 2000, 960, "O", 1);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, 300, 100);
    Ellipse(dc, 3700, 1000, 4000, 1200);
  });
}

// Polygons far larger than the view, glyphs far larger than the view, and a view with nothing in it are drawn, as GDI
// draws them, whatever GDI's own time: glyphs that GDI would take seconds to render are filled from their outlines.
TEST(DeepPicture, ShowsWhatGdiShows) {
  const struct {
    const char* what;
    ByteVector bits;
    std::vector<UINT> zooms;
  } pictures[] = {
      {"polygons", PolygonsMetafile(), {1600, 25600}}, {"formula", FormulaMetafile(), {3200, 6400, 12800, 25600}},
      {"title", TitleMetafile(), {1600, 6400, 12800}}, {"edges", EdgesMetafile(), {1600, 6400}},
      {"hollow", HollowMetafile(), {6400, 25600}},
  };
  const char* save = std::getenv("VRT_SAVE_PICTURES");
  Canvas played(1024, 768), expected(1024, 768);
  for (const auto& [what, bits, zooms] : pictures) {
    const HostDrawing drawing(DeepPicturePage(bits));
    for (const UINT percent : zooms) {
      SCOPED_TRACE(std::string(what) + " at " + std::to_string(percent) + " %");
      const DeepOutcome outcome = DrawDeep(drawing, played, percent);
      const double by_gdi = PlayDeepByGdi(bits, expected, percent);
      const int inked = played.width() * played.height() - expected.Count(kWhite);
      EXPECT_TRUE(outcome.drawn);
      EXPECT_LT(outcome.seconds, kMaxSeconds);
      EXPECT_LE(CountDifferences(played, expected, 1), kMostApart * inked) << "GDI took " << by_gdi << " s";
      EXPECT_EQ(inked == 0, std::string_view(what) == "hollow");
      if (save) {
        const std::string stem = std::string(save) + "/" + what + "-" + std::to_string(percent);
        played.SavePng(stem + "-played.png");
        expected.SavePng(stem + "-gdi.png");
      }
    }
  }
}

}  // namespace
}  // namespace vrt::test
