/*
 * Checks pens and fills twice: first by the style objects that the conversion makes, then by the
 * pixels they paint. The LegacyStyles fixture reads a file that holds just gradient and pattern
 * tables, then applies one element's codes to a styled object, so each check depends on those
 * tables having been read. The painted test lays a grid of squares out in a file, imports and
 * draws them, and counts colours in each square. Its helpers share the grid's measures, so a
 * square is written and looked up at the same place.
 */
#include "import/legacy_styles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "import/legacy_pages.h"
#include "import/picture_element.h"
#include "import/record_dispatcher.h"
#include "open_importer.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "styles/attributes/fill_pen.h"
#include "styles/fills/gradient_fill.h"
#include "styles/fills/hatch_fill.h"
#include "support/canvas.h"
#include "symbols/pages/layer.h"

namespace vrt::test {
namespace {

class LegacyStyles : public testing::Test {
 protected:
  LegacyStyles() {
    EXPECT_TRUE(ReadLegacyRecords(open_.importer));
    element_.fill.colour = kRed;
    element_.second_colour = kBlue;
  }

  // The result belongs to styled_, which the next call styles anew, so look at it before calling
  // again.
  const CPen& Pen(uint8_t flags, int16_t width) {
    element_.flags = ElementFlags::FromBits(flags);
    element_.pen_width = width;
    ApplyLegacyPen(open_.importer, element_, styled_);
    return *styled_.GetPen();
  }
  const CFill& Fill(uint8_t byte) {
    element_.fill.byte = byte;
    ApplyLegacyFill(open_.importer, element_, styled_);
    return *styled_.GetFill();
  }

  // The first byte of each record is the number that a fill byte refers to in its low six bits:
  // 0x41 finds gradient 1 and 0xA1 finds pattern 33.
  OpenImporter open_{LegacyFile()
                         .Add(30, Bytes().U8(1, 7, 150, 20).U16(900))
                         .Add(30, Bytes().U8(64, 1, 1, 1).U16(1))
                         .Add(28, Bytes().U8(33).U16(0xFF40, 0, 0, 0, 0, 0, 0, 0x01))
                         .Add(28, Bytes().U8(1).Fill(16, 0xFF))
                         .Write()};
  PictureElement element_{ElementType::Rectangle};
  StyleOwner<CStyledElement> styled_;
};

TEST_F(LegacyStyles, Pens) {
  EXPECT_EQ(Pen(5, 30).type(), PenType::Null);
  EXPECT_EQ(Pen(2, -1).type(), PenType::Colour);
  EXPECT_EQ(Pen(2, 0).dash_index(), 2);
  EXPECT_EQ(Pen(7, 3).dash_index(), 4);

  element_.cap_and_join = 0x29;
  const CFillPen& wide = *AsFillPen(Pen(8, 3));
  // Three units at 480 to the inch are 158.75 drawing units, cut to 158.
  EXPECT_EQ(wide.nib(), (PenNib{.size = {158, 158}, .cap = StrokeCap::Butt, .join = StrokeJoin::Miter}));
  EXPECT_EQ(wide.GetPenFill().rule(), FillRule::Winding);
}

TEST_F(LegacyStyles, Fills) {
  // The top two bits choose the kind of fill. They are clear here, so there is no fill, whatever
  // the low bits say.
  EXPECT_EQ(Fill(0x3F).type(), FillType::Null);
  EXPECT_EQ(Fill(0x40).type(), FillType::Solid);
  EXPECT_EQ(AsHatchFill(Fill(0xC7))->GetHatchFillKind(), HatchKind::DiagonalCross);
  const GradientData gradient = AsGradientFill(Fill(0x41))->data();
  // The file gives 150 for the horizontal centre, which is held to 100.
  EXPECT_EQ(std::tuple(gradient.kind, gradient.centre_x, gradient.centre_y, gradient.angle),
            std::tuple(GradientKind::Rectangular, 100, 20, 900));

  element_.flags = ElementFlag::Winding;
  // One byte for each kind: gradient, built-in pattern, pattern from the file, and hatch.
  for (const uint8_t byte : {0x41, 0x85, 0xA1, 0xC0}) {
    const CFill& fill = Fill(byte);
    EXPECT_EQ(fill.rule(), FillRule::Winding);
    EXPECT_EQ(ColourToCOLORREF(fill.GetColour()), kRed);
    EXPECT_EQ(ColourToCOLORREF(fill.GetSecondColour()), kBlue);
  }
}

TEST_F(LegacyStyles, AFilesPatternStandsUpright) {
  const CBitmapObject& tile = *Fill(0xA1).GetPatternBrush()->bitmap;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // A row is the low byte of its word, with the leftmost pixel in the highest bit: 0x40 in the
      // first word is x = 1, and 0x01 in the last is x = 7. The 0xFF in the first word's high byte
      // must leave no trace.
      const bool set = (x == 1 && y == 0) || (x == 7 && y == 7);
      EXPECT_EQ(ColourToCOLORREF(tile.GetPixel({x, y})), set ? kBlue : kRed) << x << ", " << y;
    }
  }
}

// --- As painted, at a file unit to the pixel ---

constexpr int kSide = 48;
// Wide enough that a pen of six pixels, half of it outside its square, does not reach the next
// one.
constexpr int kGap = 8;

// The top left corner of the square in `column` of `row`.
LegacyPoint Corner(int column, int row) { return {kGap + column * (kSide + kGap), kGap + row * (kSide + kGap)}; }

// With a red fill colour and a blue second colour.
LegacyObject Square(int column, int row) {
  const auto [left, top] = Corner(column, row);
  return LegacyObject::Rectangle({left, top, left + kSide, top + kSide}).Set(56, Bytes().U32(kBlue));
}

// The square's pixels from `inset` within its sides.
std::vector<COLORREF> Inside(const Canvas& canvas, int column, int row, int inset) {
  std::vector<COLORREF> pixels;
  const auto [left, top] = Corner(column, row);
  for (int y = top + inset; y < top + kSide - inset; ++y) {
    for (int x = left + inset; x < left + kSide - inset; ++x) pixels.push_back(canvas.At(x, y));
  }
  return pixels;
}

// Leaves room for small differences in how a colour is painted.
bool Near(COLORREF colour, COLORREF target) { return ColourDistance(colour, target) <= 40; }

int CountNear(const std::vector<COLORREF>& pixels, COLORREF target) {
  return static_cast<int>(std::ranges::count_if(pixels, [&](COLORREF colour) { return Near(colour, target); }));
}

// The share of the edge's pixels, on the row or column that has most, that are black.
double EdgeInk(const Canvas& canvas, int column, int row, bool vertical) {
  const auto [left, top] = Corner(column, row);
  int most = 0;
  // A thin line may fall a pixel or so beside the nominal edge, so five lines are tried and the
  // best one counts.
  for (int across = -2; across <= 2; ++across) {
    int black = 0;
    // Eight pixels at each end are left out, so the crossing sides at the corners do not count as
    // ink. That leaves 32, the divisor below.
    for (int along = 8; along < kSide - 8; ++along) {
      const COLORREF pixel = vertical ? canvas.At(left + across, top + along) : canvas.At(left + along, top + across);
      black += Near(pixel, kBlack) ? 1 : 0;
    }
    most = std::max(most, black);
  }
  return most / (kSide - 16.0);
}

TEST(LegacyStylesPainted, EachFillAndPenShowsItsColours) {
  constexpr uint8_t kNoPen = kNoLineStyle;
  constexpr uint8_t kDotted = 2;
  OpenImporter open(LegacyFile()
                        .Units(96)
                        .Add(30, Bytes().U8(1, 0, 0, 0).U16(0))
                        .Add(28, Bytes().U8(33).U16(0xFF, 0, 0, 0, 0, 0, 0, 0))
                        .Add(Square(0, 0).Filled(0x40, kRed).Flagged(kNoPen))
                        .Add(Square(1, 0).Filled(0x41, kRed).Flagged(kNoPen))
                        .Add(Square(2, 0).Filled(0x85, kRed).Flagged(kNoPen))
                        .Add(Square(3, 0).Filled(0xA1, kRed).Flagged(kNoPen))
                        .Add(Square(4, 0).Filled(0xC1, kRed).Flagged(kNoPen))
                        .Add(Square(0, 1).Stroked(kBlack, 6))
                        .Add(Square(1, 1).Stroked(kBlack))
                        .Add(Square(2, 1).Stroked(kBlack).Flagged(kDotted))
                        .Add(Square(3, 1).Stroked(kBlack, 6).Flagged(kNoPen))
                        .Write());
  ASSERT_TRUE(ReadLegacyRecords(open.importer) && open.importer.ok);
  // The corner of the square after the last one, in both directions, so the canvas includes the
  // gap on the far sides: 288 by 120.
  const auto [width, height] = Corner(5, 2);
  const Canvas canvas(width, height);
  CDrawingContext context(canvas.dc());
  context.state().SetRenderUnits(kDrawingUnitsPerInch);
  for (const RefPtr<CSymbol>& symbol : EnsureCurrentLayer(open.importer)->symbols()) symbol->Draw(context.state(), {});

  const std::vector<COLORREF> solid = Inside(canvas, 0, 0, 2);
  // An inset of 2 leaves 44 by 44 pixels, and each of the 1936 has to be red.
  EXPECT_EQ(CountNear(solid, kRed), std::ssize(solid));

  // From the fill colour to the second colour, through the ones between.
  const std::vector<COLORREF> gradient = Inside(canvas, 1, 0, 2);
  EXPECT_GT(CountNear(gradient, kRed), 0);
  EXPECT_GT(CountNear(gradient, kBlue), 0);
  EXPECT_GT(std::ssize(gradient) - CountNear(gradient, kRed) - CountNear(gradient, kBlue), std::ssize(gradient) / 2);

  // Built-in patterns repeat every eight pixels, in the two colours.
  const std::vector<COLORREF> pattern = Inside(canvas, 2, 0, 4);
  EXPECT_EQ(CountNear(pattern, kRed) + CountNear(pattern, kBlue), std::ssize(pattern));
  EXPECT_GT(CountNear(pattern, kBlue), 0);
  const auto [pattern_left, pattern_top] = Corner(2, 0);
  // Stops 12 short of the far side, so that the pixel eight further on still lies within the inset
  // of 4.
  for (int y = pattern_top + 4; y < pattern_top + kSide - 12; ++y) {
    for (int x = pattern_left + 4; x < pattern_left + kSide - 12; ++x)
      ASSERT_EQ(canvas.At(x, y), canvas.At(x + 8, y + 8)) << x << ", " << y;
  }

  // The file's pattern sets the whole first of every eight rows.
  const std::vector<COLORREF> file_pattern = Inside(canvas, 3, 0, 4);
  // The inset of 4 leaves 40 rows, a multiple of eight, so the share is exact wherever the pattern
  // starts: 200 blue pixels out of 1600.
  EXPECT_EQ(CountNear(file_pattern, kBlue) * 8, std::ssize(file_pattern));
  EXPECT_EQ(CountNear(file_pattern, kRed) * 8, std::ssize(file_pattern) * 7);

  // Vertical lines in the fill colour on the second colour.
  const std::vector<COLORREF> hatch = Inside(canvas, 4, 0, 4);
  EXPECT_EQ(CountNear(hatch, kRed) + CountNear(hatch, kBlue), std::ssize(hatch));
  EXPECT_GT(CountNear(hatch, kRed), 0);
  EXPECT_GT(CountNear(hatch, kBlue), std::ssize(hatch) / 2);
  const auto [hatch_left, hatch_top] = Corner(4, 0);
  for (int x = hatch_left + 4; x < hatch_left + kSide - 4; ++x) {
    // Vertical lines give a column one colour, so its first and last inspected pixels have to
    // match.
    ASSERT_EQ(canvas.At(x, hatch_top + 4), canvas.At(x, hatch_top + kSide - 5)) << x;
  }

  // A wide pen is six pixels on each side, and leaves the unfilled inside white.
  EXPECT_EQ(EdgeInk(canvas, 0, 1, /*vertical=*/true), 1.0);
  EXPECT_EQ(CountNear(Inside(canvas, 0, 1, 6), kWhite), std::ssize(Inside(canvas, 0, 1, 6)));
  int wide = 0;
  const int middle = Corner(0, 1)[1] + kSide / 2;
  // The row through the middle crosses the left and right sides, which makes twice six pixels. It
  // starts at the canvas's edge and ends halfway to the next square, so the halves outside the
  // square are counted too.
  for (int x = 0; x < Corner(1, 1)[0] - kGap / 2; ++x) wide += Near(canvas.At(x, middle), kBlack) ? 1 : 0;
  EXPECT_NEAR(wide, 12, 1);

  EXPECT_EQ(EdgeInk(canvas, 1, 1, /*vertical=*/false), 1.0);
  const double dotted = EdgeInk(canvas, 2, 1, /*vertical=*/false);
  // Gaps have to show, but so does ink; the exact share is left to how the dots are drawn.
  EXPECT_TRUE(dotted > 0.2 && dotted < 0.9) << dotted;
  // The flag for no line wins over the width of 6 and the black colour.
  EXPECT_EQ(EdgeInk(canvas, 3, 1, /*vertical=*/true), 0.0);
}

}  // namespace
}  // namespace vrt::test
