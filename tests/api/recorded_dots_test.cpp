// What the engine steps or sets pixel by pixel in a recorded page, played at the sizes that a screen and printers play
// it, against DrawPage at the same scale.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/host_drawing.h"
#include "support/metafile_oracle.h"

namespace vrt::test {
namespace {

// A page of 240 x 130 pixels at 100 %.
constexpr SIZE kPage{240, 130};

struct PlayedSize {
  int dpi;
  UINT percent;  // at which DrawPage draws the page as large on the screen (312.5 for 300 dpi)
};

constexpr PlayedSize kSizes[] = {{96, 100}, {300, 312}, {600, 625}};

// Played at each size, the recording inks as many pixels as DrawPage draws, within `percent`, over the same box.
void ExpectInkedAsDrawn(const char* name, const ModelDrawing& model, int percent) {
  const HostDrawing drawing(model);
  for (const auto& [dpi, scale] : kSizes) {
    SCOPED_TRACE(std::string(name) + " at " + std::to_string(dpi) + " dpi");
    const int width = MulDiv(kPage.cx, dpi, 96), height = MulDiv(kPage.cy, dpi, 96);
    const Canvas drawn(width, height), recorded(width, height);
    ASSERT_TRUE(drawing.Draw(drawn, scale));
    ASSERT_TRUE(PlayRecorded(recorded, DrawPageAsMetafile(drawing, nullptr), dpi));
    const std::string file = NameOf(name) + "_" + std::to_string(dpi);
    SaveForLooking(file + "_drawn", drawn);
    SaveForLooking(file + "_recorded", recorded);

    // The picture's extents keep a margin narrower than that of its window, which plays it about 0.25 % small.
    const LONG strayed = ExpectInkedAlike(drawn, recorded, percent, 1 + dpi / 150);
    if (std::getenv("VRT_SAVE_PICTURES")) {
      std::printf("%s: %d inked, drawn %d; ink box %ld px apart\n", file.c_str(), CountInk(recorded), CountInk(drawn),
                  static_cast<long>(strayed));
    }
  }
}

ModelSymbol Dashed(ModelOutline outline, uint8_t dashes) {
  ModelPen pen = ThinPen(kBlue);
  pen.dashes = dashes;
  return Shape(std::move(outline)).With(pen).With(NoFill());
}

// The engine steps these patterns itself, in pixels of the recording, which hosts play at many sizes.
TEST(RecordedDots, DashesPlayAsLongAndAsThinAsDrawn) {
  const PathOutline zigzag{{Px(10, 120), Px(60, 20), Px(110, 120), Px(160, 20), Px(230, 70)},
                           std::vector<uint8_t>(5, PathOutline::kPlain)};
  const struct {
    const char* name;
    ModelSymbol line;
  } cases[] = {
      {"dashed diagonal", Dashed(LineOutline{Px(10, 10), Px(230, 120)}, 6)},
      {"dotted zigzag", Dashed(zigzag, 42)},
      {"dashed ellipse", Dashed(EllipseOutline{Px(20, 10, 220, 120)}, 27)},
  };
  for (const auto& [name, line] : cases) ExpectInkedAsDrawn(name, PageWith(line), 5);
}

// Each dot is smaller than a pixel of the recording, and so than one of a printer of 600 dpi: DrawPage draws it as one
// pixel at every scale, whether it covers a point of the recording or straddles two.
TEST(RecordedDots, DotsPlayAsOnePixelAsDrawn) {
  for (const int size : {0, 20, 42}) {
    ModelSymbols symbols{Box({0, 0, 100, 100}, kWhite)};
    for (int row = 0; row < 9; ++row) {
      for (int column = 0; column < 17; ++column) {
        const POINT at = Px(10 + 13.3 * column, 10 + 12.7 * row);
        symbols.push_back(Box({at.x, at.y, at.x + size, at.y + size}, kRed));
      }
    }
    ExpectInkedAsDrawn(("dots of " + std::to_string(size) + " um").c_str(), OneLayer(symbols), 3);
  }
}

}  // namespace
}  // namespace vrt::test
