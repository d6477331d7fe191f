/*
 * Checks hatch fills: standard lines on a grid of device pixels, custom lines measured in drawing
 * units, and the limits on how much work a fill may cause. Most tests build a fill with Hatch,
 * paint it through a Page and compare the red pixels with a formula or a list of rows. Others
 * cover the sample drawing, the kind of a fill and both stored forms. The last test draws one
 * scene under GDI regions and under the software clipper and compares the two canvases.
 */
#include "styles/fills/hatch_fill.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "base/engine_settings.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/attribute_readers.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/fills/gradient_fill.h"
#include "support/canvas.h"
#include "support/test_streams.h"

namespace vrt::test {
namespace {

using enum HatchKind;

constexpr ColourValue kLines = ColourFromCOLORREF(kRed);
constexpr ColourValue kGround = ColourFromCOLORREF(kBlue);
constexpr Transform kTenthOfAPixel = Transform::Scaling(0.1, 0.1);
// At a tenth of a pixel per unit this covers columns 10 to 189 and rows 20 to 169, an area of 180
// by 150 pixels that many expectations below are worked out from.
constexpr IntRect kBox{100, 200, 1900, 1700};

// Not opaque, so that GDI's own brushes play no part.
CHatchFill Hatch(std::vector<HatchEntry> entries) {
  CHatchFill fill(entries, kLines, kGround);
  fill.options().opaque = false;
  return fill;
}

struct Page {
  explicit Page(int32_t resolution = 96, const Transform& view = kTenthOfAPixel) {
    // The resolution is changed in a copy of the device's record and set back before anything is
    // drawn, as it decides the spacing of standard lines.
    DeviceRecord record = state.device()->record();
    record.log_pixels_x = record.log_pixels_y = resolution;
    state.device()->set_record(record);
    state.SetDrawingTransform(view);
  }
  bool Fill(const CFill& fill, const IntRect& box = kBox) { return DrawRectWithFill(state, box, &fill); }
  // The red pixels of a column.
  std::vector<int> Rows(int x) const {
    std::vector<int> rows;
    for (int y = 0; y < canvas.height(); ++y) {
      if (canvas.At(x, y) == kRed) rows.push_back(y);
    }
    return rows;
  }

  // The order of these three matters: the context is made on the canvas's device context, and the
  // state refers to a part of the context.
  Canvas canvas{200, 200};
  CDrawingContext context{canvas.dc()};
  CRenderState& state = context.state();
};

TEST(HatchFill, StandardLinesLieOnTheDevicesGrid) {
  const struct {
    HatchKind kind;
    bool (*on_line)(int x, int y);
  } cases[] = {
      {Horizontal, [](int, int y) { return y % 8 == 4; }},
      {Vertical, [](int x, int) { return x % 8 == 4; }},
      {Cross, [](int x, int y) { return x % 8 == 4 || y % 8 == 4; }},
      // Diagonals meet the grid in the top row of the shape, which is row 16.
      {FallingDiagonal, [](int x, int y) { return (x - y + 200) % 8 == 4; }},
      {RisingDiagonal, [](int x, int y) { return (x + y) % 8 == 4; }},
      {DiagonalCross, [](int x, int y) { return (x - y + 200) % 8 == 4 || (x + y) % 8 == 4; }},
      {HatchKind{7}, [](int, int) { return false; }},
  };
  for (const auto& [kind, on_line] : cases) {
    // The far side lies either inside the canvas, at pixel 173, or far beyond it. The second case
    // also reports a resolution of 0, which must give the same eight-pixel grid as 96.
    for (const int32_t far_side : {1730, 4'000'000}) {
      Page page(far_side == 1730 ? 96 : 0);
      ASSERT_TRUE(page.Fill(Hatch({{kind}}), {130, 160, far_side, far_side}));
      // Counting the wrong pixels gives one failure for each case instead of up to 40,000.
      int wrong = 0;
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
          const bool inside = x >= 13 && y >= 16 && std::max(x, y) < far_side / 10;
          wrong += page.canvas.At(x, y) != (inside && on_line(x, y) ? kRed : kWhite);
        }
      }
      EXPECT_EQ(wrong, 0) << ToNumber(kind) << " to " << far_side;
    }
  }
  Page printer(300);
  printer.Fill(Hatch({{Horizontal}}), {0, 0, 900, 900});
  // The grid grows with the resolution: 8 * 300 / 96 = 25 pixels, with the first line at half of
  // that, rounded down.
  EXPECT_EQ(printer.Rows(5), (std::vector{12, 37, 62, 87}));
}

// Front to back, what is drawn first stays on top, so the ground must come after the lines. Custom lines, since GDI
// paints standard ones with its own brushes.
TEST(HatchFill, OpaqueGroundLiesUnderTheLinesInEitherOrder) {
  for (const bool front_to_back : {false, true}) {
    Page page;
    ASSERT_TRUE(!front_to_back || page.state.CreateRasterSink());
    const CHatchFill fill({{{.kind = Custom, .spacing = 80, .offset = 20}}}, kLines, kGround);
    ASSERT_TRUE(page.Fill(fill, {100, 100, 500, 500}));
    ASSERT_TRUE(!front_to_back || page.state.ReleaseRasterSink());
    // The box starts at row 10, the offset adds 2 pixels and the spacing is 8. The next line would
    // fall on row 52, past the box's end at 50.
    EXPECT_EQ(page.Rows(30), (std::vector{12, 20, 28, 36, 44})) << front_to_back;
    EXPECT_EQ(std::pair(page.canvas.At(30, 16), page.canvas.At(30, 60)), std::pair(kBlue, kWhite)) << front_to_back;
  }
}

TEST(HatchFill, CustomLinesAreSpacedInDrawingUnits) {
  CHatchFill fill = Hatch({{.kind = Custom, .spacing = 200, .offset = 50}, {Vertical}});
  // The scale is a percentage and covers the offset as well: 50 becomes 100 units, so the first
  // line is 10 pixels below the box's top at row 20, and the rest follow 40 pixels apart.
  fill.options().spacing_scale = 200;
  fill.options().opaque = true;
  Page page;
  page.Fill(fill);
  EXPECT_EQ(page.Rows(50), (std::vector{30, 70, 110, 150}));
  // Column 52 is on the eight-pixel grid of the vertical entry and red from top to bottom, while
  // column 50 crosses only the custom lines.
  EXPECT_EQ(page.Rows(52).size(), 150u);
  EXPECT_EQ(page.canvas.At(50, 50), kBlue);
  EXPECT_EQ(page.canvas.Count(kWhite), 200 * 200 - 180 * 150);

  // The spacing exceeds the box's height, so just one line shows. The offset puts it at row 90,
  // far enough from both edges for its doubled width of about 70 pixels to fit.
  fill = Hatch({{.kind = Custom, .spacing = 9000, .offset = 700}});
  fill.options().width_scale = 200;
  page.canvas.Clear();
  page.Fill(fill);
  EXPECT_NEAR(page.Rows(50).size(), 70.4, 1.5);
}

TEST(HatchFill, SlantedLinesKeepTheirWidth) {
  Page page;
  page.Fill(Hatch({{.kind = Custom, .angle = 450, .spacing = 600, .width = 300}}));
  EXPECT_NEAR(page.canvas.Count(kRed) / (180.0 * 150), 0.5, 0.06);
}

TEST(HatchFill, CustomLinesTurnWithTheSymbolOnlyWhenTheyFollowIt) {
  for (const bool follows : {true, false}) {
    CHatchFill fill = Hatch({{.kind = Custom, .angle = 300, .spacing = 200}});
    fill.options().follows_symbol = follows;
    Page page;
    Transform turn;
    RotateTransformAbout(turn, {1000, 1000}, std::numbers::pi / 9);
    const ScopedTransform symbol(page.state, turn);
    page.Fill(fill);

    // All red pixels lie a multiple of 20 pixels from the line through any one of them.
    const double slope = (follows ? 50 : 30) * std::numbers::pi / 180;
    // This is the distance of a pixel measured at right angles to the lines, so all pixels of one
    // line share nearly the same value.
    const auto across = [&](int x, int y) { return x * std::sin(slope) + y * std::cos(slope); };
    const double first = across(100, page.Rows(100).at(1));
    for (int x = 0; x < 200; x += 7) {
      for (const int y : page.Rows(x)) ASSERT_NEAR(std::remainder(across(x, y) - first, 20), 0, 1.6) << follows;
    }
    // The area divided by the spacing gives the total length of the lines, 1350 pixels. A thin
    // line paints one pixel for each step along its longer axis, hence the larger of sine and
    // cosine.
    EXPECT_NEAR(page.canvas.Count(kRed), 180 * 150 / 20 * std::max(std::sin(slope), std::cos(slope)), 120);
  }
}

// Lines that follow the symbol bend with its warp; the others stay straight and evenly spaced on the drawing.
TEST(HatchFill, OnlyCustomLinesThatFollowTheSymbolFollowItsWarp) {
  for (const bool follows : {false, true}) {
    Page page;
    TransformEntry warp;
    InitWarpRecordGrid(warp.warps.emplace_back(), {0, 0, 2000, 2000}, 1, 1, WarpMode::Bilinear);
    // Only the bottom right corner moves, from 2000, 2000 to 2400, 1500, so the squeeze grows
    // towards the right and column 150 shows narrower gaps than column 30.
    warp.warps[0].points.back() = {2400, 1500};
    const ScopedTransform symbol(page.state, warp);
    CHatchFill fill = Hatch({{.kind = Custom, .spacing = 80, .offset = 20}});
    fill.options().follows_symbol = follows;
    ASSERT_TRUE(page.Fill(fill));
    // The warp squeezes the right edge to three quarters of its height.
    const auto mean_gap = [&](int x) {
      const std::vector<int> rows = page.Rows(x);
      // Too few lines give 0, which fails the comparison below and avoids dividing by zero or
      // reading an empty list.
      return rows.size() < 10 ? 0 : (rows.back() - rows.front()) / (rows.size() - 1.0);
    };
    EXPECT_NEAR(mean_gap(30), follows ? 7.8 : 8, 0.1) << follows;
    EXPECT_NEAR(mean_gap(150), follows ? 6.8 : 8, 0.2) << follows;
    // The warped top edge may cut off different lines in the two columns, so the first rows may
    // differ, but only by whole spacings.
    EXPECT_TRUE(follows || (page.Rows(30)[0] - page.Rows(150)[0]) % 8 == 0);
  }
}

const std::vector<HatchEntry> kMixedEntries = {{DiagonalCross},
                                               {Cross},
                                               {.kind = Custom, .angle = 200, .spacing = 310, .width = 50},
                                               {.kind = Custom, .angle = 900, .spacing = 170, .dash_index = 1},
                                               {.kind = Custom, .angle = -700, .spacing = 230, .offset = 40}};

TEST(HatchFill, TwoClippedHalvesMakeTheWhole) {
  const CHatchFill fill = Hatch(kMixedEntries);
  Page whole;
  whole.Fill(fill);
  for (const bool side_by_side : {true, false}) {
    const Canvas halves(200, 200);
    // The cuts at 93 and 77 fall off the eight-pixel grid. Skipping lines outside the clip must
    // not shift those inside it, so not one pixel may differ from the uncut drawing.
    for (const RECT& half : side_by_side ? std::array<RECT, 2>{{{0, 0, 93, 200}, {93, 0, 200, 200}}}
                                         : std::array<RECT, 2>{{{0, 0, 200, 77}, {0, 77, 200, 200}}}) {
      CDrawingContext context(halves.dc());
      context.gdi_device()->SetGdiClipRegion(UniqueRegion(CreateRectRgnIndirect(&half)));
      context.state().SetDrawingTransform(kTenthOfAPixel);
      DrawRectWithFill(context.state(), kBox, &fill);
    }
    EXPECT_EQ(CountDifferences(whole.canvas, halves), 0);
  }
}

TEST(HatchFill, HostileSpacingsAndCountsTakeBoundedWork) {
  const auto count_lines = [](Page& page, const CHatchFill& fill, const IntRect& box) {
    int lines = 0;
    // Past 100,000 calls the callback stops the drawing and Fill returns false, so runaway work
    // ends as a failed expectation and not as a hang.
    page.state.continue_callback = [&](CRenderState&) { return ++lines < 100'000; };
    EXPECT_TRUE(page.Fill(fill, box));
    return lines;
  };
  constexpr IntRect kEverything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  Page dense(96, Transform::Scaling(0.004, 0.004));
  // The default spacing is far below a pixel at this scale. Lines must be merged or skipped to
  // stay under 1000, and the canvas must still come out fully red.
  EXPECT_LT(count_lines(dense, Hatch({{Custom}}), kEverything), 1000);
  EXPECT_EQ(dense.canvas.Count(kRed), 200 * 200);

  Page page;
  CHatchFill sparse = Hatch({{Custom, INT16_MIN, UINT32_MAX, UINT16_MAX, UINT16_MAX}, {Custom, 0, 1u << 31}});
  sparse.options().spacing_scale = sparse.options().width_scale = UINT16_MAX;
  EXPECT_LT(count_lines(page, sparse, kEverything), 5);
  // Drawing both directions of 60,000 crosses would take at least 120,000 lines, more than the
  // callback allows.
  count_lines(page, Hatch(std::vector<HatchEntry>(60'000, {DiagonalCross})), kBox);

  // At this zoom the box is 18,000 pixels wide and the canvas shows 200 of them, so lines outside
  // the view must be skipped.
  Page zoomed(96, {10, 0, 0, 10, -9000, -9000});
  EXPECT_LT(count_lines(zoomed, Hatch(kMixedEntries), kBox), 200);
}

TEST(HatchFill, StopsWhenAskedAndPaintsNothingWithoutEntries) {
  Page page;
  // This fill keeps its opaque ground, since it isn't made by Hatch; without entries not even the
  // ground is painted.
  EXPECT_TRUE(page.Fill(CHatchFill({}, kLines, kGround)));
  EXPECT_FALSE(page.canvas.InkBox());
  int calls = 0;
  page.state.continue_callback = [&](CRenderState&) { return ++calls < 3; };
  EXPECT_FALSE(page.Fill(Hatch({{Horizontal}, {Vertical}})));
  // The third call stops the fill. Had the vertical lines been reached, column 52 would be red
  // throughout.
  EXPECT_EQ(page.Rows(52), (std::vector{28, 36}));
  // Stopping early must still undo any clip that the fill has set.
  EXPECT_EQ(page.state.clip_depth(), 0u);
}

TEST(HatchFill, SampleShowsFourLines) {
  Page page;
  IntRect rect{0, 0, 199, 160};
  const CNullPen no_pen;
  EXPECT_TRUE(Hatch({{.kind = Custom, .spacing = 9000}, {Custom, 0, 50'000}}).FillRect(page.state, rect, &no_pen));
  // The 160 rows are divided into four gaps of 40 for the spacing of 9000. At that scale the next
  // line of the second entry would lie about 222 pixels down, outside the sample.
  EXPECT_EQ(page.Rows(9), (std::vector{0, 40, 80, 120}));
  EXPECT_EQ(page.state.drawing_transform(), kTenthOfAPixel);
}

TEST(HatchFill, KindIsThatOfAllEntries) {
  CHatchFill fill = Hatch({{Vertical}, {FallingDiagonal}});
  // Entries of different kinds count as Custom, and so does an empty list, while equal entries
  // keep their common kind.
  EXPECT_EQ(fill.GetHatchFillKind(), Custom);
  EXPECT_EQ(Hatch({{Vertical}, {Vertical}}).GetHatchBrush()->kind, HS_VERTICAL);
  EXPECT_EQ(Hatch({}).GetHatchFillKind(), Custom);
  EXPECT_FALSE(fill.SetHatchFillKind(Custom));
  // Setting a standard kind replaces all entries by a single one of that kind.
  EXPECT_TRUE(fill.SetHatchFillKind(Cross));
  EXPECT_TRUE(fill.IsEqual(Hatch({{Cross}})));
}

TEST(HatchFill, ReadsBothForms) {
  CHatchFill expected = Hatch({{Custom, -300, 70'000, 11, 12, 13}, {Cross}});
  expected.options() = {
      .opaque = true, .follows_symbol = false, .spacing_scale = 50, .width_scale = 60, .default_width = 7};
  // An entry takes 14 bytes whatever its kind, so the standard one is filled up with 12. The flags
  // are 3 here and 1 in the positional form, yet both mean an opaque ground and lines that don't
  // follow the symbol.
  Bytes tagged = Bytes().U16(3, 1, 2).U16(6, -300).U32(70'000).U16(11, 12, 13).U16(4).Fill(12);
  tagged.U32(0).U8(255, 0, 0).U32(0).U8(0, 0, 255).U16(3, 50, 60).U32(7);
  const Bytes head = Bytes().U8(3, 1, 1).U16(50, 60).U32(7).U8(0, 255, 0, 0).U8(0, 0, 0, 255);
  const Bytes entries = Bytes().U8(6, 13).U16(11, 12, -300).U32(70'000).U8(4).Fill(11);

  std::unique_ptr<CFill> fill;
  TaggedStream tagged_stream(tagged);
  ASSERT_TRUE(ReadTaggedFill(tagged_stream, fill));
  EXPECT_TRUE(fill->Clone()->IsEqual(expected));
  EXPECT_EQ(fill->GetStreamSize(), tagged.size());
  PositionalStream positional(Bytes(head).Number(2).Append(entries));
  ASSERT_TRUE(ReadPositionalFill(positional, fill));
  EXPECT_TRUE(fill->IsEqual(expected));

  // At 12 bytes an entry this count would need 2^31 + 4 bytes, more than a signed 32-bit size can
  // hold. The read fails, and the fill is left with two entries, as many as there are bytes for.
  PositionalStream overstated(Bytes(head).Number(0x0AAAAAAB).Append(entries));
  EXPECT_FALSE(ReadPositionalFill(overstated, fill));
  EXPECT_EQ(AsHatchFill(*fill)->GetHatchEntries().size(), 2u);
}

// The software clipper counts all of a clip's outline as inside, and walks slanted edges its own way; hence the slack.
TEST(ClippedScene, LooksTheSameWithGdiRegionsAndTheSoftwareClipper) {
  const auto draw = [](Page& page, bool software) {
    const ScopedValue forced(Settings().force_rur_clipping, software);
    CRenderState& state = page.state;
    const ScopedClip oval(state, [&] { DrawEllipseShape(state, {50, 100, 1950, 1900}); });
    // The star crosses itself, so its middle is inside only under the winding rule, which the
    // scoped fill below puts in force while the clip is built.
    const IntPoint star[] = {{1000, -400}, {1900, 2100}, {-300, 500}, {2300, 500}, {100, 2100}};
    const CSolidFill ground(kGround, FillRule::Winding);
    const ScopedFill winding(state, ground);
    const ScopedClip inner(state, [&] { DrawPolygonShape(state, star, true); });
    // The raster sink exists only while the software clipper is at work, so this proves that the
    // two runs really take different paths.
    EXPECT_EQ(state.raster_sink() != nullptr, software);

    page.Fill(ground, {0, 0, 2000, 2000});
    page.Fill(Hatch(kMixedEntries), {0, 0, 2000, 700});
    for (const int kind : {0, 1, 2, 3}) {
      const CGradientFill gradient({.kind = static_cast<GradientKind>(kind),
                                    .angle = 300,
                                    .centre_x = 40,
                                    .centre_y = 50,
                                    .end_colour = ColourFromCOLORREF(kGreen)});
      page.Fill(gradient, {kind * 500, 800, kind * 500 + 450, 1400});
    }
    const CFillPen wide({.size = {90, 90}}, 0, std::make_unique<CSolidFill>(kLines));
    const ScopedPen pen(state, wide);
    DrawLineSegment(state, {0, 1500}, {2000, 1700});
  };
  Page by_gdi;
  Page by_software;
  draw(by_gdi, false);
  draw(by_software, true);
  // Two empty canvases would also match, so enough red must be there before the comparison means
  // anything.
  EXPECT_GT(by_gdi.canvas.Count(kRed), 2000);
  EXPECT_LT(CountDifferences(by_gdi.canvas, by_software.canvas, 1), 50);
  EXPECT_LT(CountDifferences(by_gdi.canvas, by_software.canvas, 2), 10);
}

}  // namespace
}  // namespace vrt::test
