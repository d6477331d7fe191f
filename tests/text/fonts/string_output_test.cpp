/*
 * Compares the library's string output with GDI's, both as device text and as filled glyph
 * outlines. The code under test draws through the render state onto one canvas, GdiFont draws the
 * reference onto another, and ExpectSamePicture compares them. DeviceText and OutlineText are two
 * names for one fixture. Line splitting, the glyph cache and the parser of native outlines are
 * checked without pictures, the last on a glyph built by hand.
 */
#include <algorithm>
#include <numbers>

#include "font_fixture.h"
#include "render/dc/dc_state.h"
#include "render/dc/screen.h"
#include "render/gdi/metafile_drawing_context.h"
#include "styles/attributes/simple_attributes.h"
#include "text/fonts/charsets.h"

namespace vrt::test {
namespace {

using namespace std::string_view_literals;
using DeviceText = TextOnCanvas;
using OutlineText = TextOnCanvas;

TEST(NextTextLine, FindsBreaksWithinTheText) {
  // A CR breaks the line here when a CR or LF follows it directly, or an LF one place further on:
  // "A\rx\nB" has length 1 and advance 4. A CR before plain letters and an LF alone stay in the
  // text. A null also ends the line and takes up to two more bytes with it.
  const struct {
    std::string_view text;
    size_t length, advance;
  } cases[] = {
      {"AB", 2, 2},       {"A\r\nB", 1, 3},  {"A\r\r\nB", 1, 4}, {"A\r\rB", 1, 3},
      {"A\r\r\rB", 1, 4}, {"A\rx\nB", 1, 4}, {"A\rBC", 4, 4},    {"A\nB", 3, 3},
      {"\r\nA", 0, 2},    {"A\0"sv, 1, 2},   {"A\0xyB"sv, 1, 4}, {"A\r\n"sv.substr(0, 2), 2, 2},
  };
  // In the last case the view ends before the LF, so the CR is plain text and the byte beyond the
  // view must have no influence.
  for (const auto& [text, length, advance] : cases) {
    const TextLineSpan line = NextTextLine(text, false);
    EXPECT_EQ(std::pair(line.length, line.advance), std::pair(length, advance)) << testing::PrintToString(text);
  }
}

TEST_F(DeviceText, EqualsExtTextOutInColourWithAdvancesAndBackground) {
  const CSolidFill red(ColourFromCOLORREF(kRed));
  const CSolidFill blue(ColourFromCOLORREF(kBlue));
  const int32_t advances[] = {50, 20, 33, 41};
  state.SetCurrentFill(&red);
  state.font = Font("Times New Roman", 40);
  state.font.width = 22;
  EXPECT_TRUE(DrawString(state, {10, 20}, "Wavy", advances, &blue));
  EXPECT_TRUE(DrawString(state, {10, 45}, "Wavy"));

  const GdiFont gdi(expected.dc(), "Times New Roman", 40, 22);
  SetTextColor(expected.dc(), kRed);
  SetBkColor(expected.dc(), kBlue);
  SetBkMode(expected.dc(), OPAQUE);
  gdi.Draw({10, 20}, "Wavy", advances);
  SetBkMode(expected.dc(), TRANSPARENT);
  gdi.Draw({10, 45}, "Wavy");
  ExpectSamePicture();

  // A null fill still counts as success but leaves no ink. The check needs the canvas to be blank
  // again after the comparison above, or the red text would be found.
  state.SetCurrentFill(&StockNullFill());
  EXPECT_TRUE(DrawString(state, {10, 20}, "Wavy"));
  EXPECT_FALSE(actual.InkBox());
}

TEST_F(DeviceText, FollowsScaleAndRotationWithoutPilingUpRounding) {
  state.SetDrawingTransform(Transform::Scaling(0.1, 0.1));
  // The turn adds its 30 degrees to the font's own 15, hence 450 tenths of a degree in the
  // reference. Its centre is the text's origin, which therefore only scales, from (500, 3000) to
  // (50, 300).
  Transform turn;
  RotateTransformAbout(turn, {500, 3000}, std::numbers::pi / 6);
  const ScopedTransform turned(state, turn);
  state.font = Font("Arial", 400, 150);
  state.font.width = 200;
  const int32_t advances[] = {304, 304, 304, 304, 304};
  DrawString(state, {500, 3000}, "slope", advances);

  // Each advance is 30.4 pixels. The running sums 30.4, 60.8, 91.2, 121.6 and 152 round to 30, 61,
  // 91, 122 and 152, and their differences are these. Rounding each advance by itself would give
  // 150 and lose two pixels.
  const int pixels[] = {30, 31, 30, 31, 30};
  GdiFont(expected.dc(), "Arial", 40, 20, 450).Draw({50, 300}, "slope", pixels);
  ExpectSamePicture();
}

TEST_F(DeviceText, StacksLinesAndKeepsAdvancesInStep) {
  state.font = Font("Arial", 40);
  // Line breaks use up advances like any other character: A has index 2 and C index 7, which is
  // where the reference starts reading. The empty first line still takes up its height.
  const int32_t advances[] = {0, 0, 60, 1, 0, 0, 0, 90, 1};
  DrawString(state, {10, 10}, "\r\nAB\r\r\nCD", advances);

  const TEXTMETRICA metrics = GdiFont(expected.dc(), "Arial", 40).Metrics();
  const int line = metrics.tmHeight + metrics.tmExternalLeading;
  const GdiFont gdi(expected.dc(), "Arial", 40, metrics.tmAveCharWidth);
  gdi.Draw({10, 10 + line}, "AB", advances + 2);
  gdi.Draw({10, 10 + 2 * line}, "CD", advances + 7);
  ExpectSamePicture();
}

TEST_F(DeviceText, PlaysFromAMetafileAsItDrawsDirectly) {
  CMetafileDrawingContext recorder;
  // Both states get the same calls. The first draws straight to the actual picture, the second
  // only records, and playing the record makes the expected one.
  for (CRenderState* target : {&state, &recorder.state()}) {
    target->SetCurrentFill(&StockBlackFill());
    target->font = Font("Arial", 40);
    DrawString(*target, {10, 10}, "one\r\ntwo");
  }
  EXPECT_EQ(GetTextExtent(recorder.state(), "one"), GetTextExtent(state, "one"));
  PlayMetaFile(expected.dc(), recorder.DetachMetafile().get());
  ExpectSamePicture();
}

TEST_F(DeviceText, MeasuresTheTurnedCellInDrawingUnits) {
  state.SetDrawingTransform(Transform::Scaling(0.5, 0.5));
  state.output_flags = RenderOutput::Bounds;
  state.font = Font("Arial", 80, 900);
  state.font.width = 40;
  DrawString(state, {100, 600}, "up");
  const IntSize cell = GdiFont(expected.dc(), "Arial", 40, 20, 900).Extent("up");
  // The text runs upwards, so the cell's width becomes the height of the bounds. The factor 2
  // turns pixels back into drawing units: a cell of 18 by 45 pixels would give {100, 564, 190,
  // 600}.
  EXPECT_EQ(state.output_bounds, (IntRect{100, 600 - 2 * cell.width, 100 + 2 * cell.height, 600}));
  EXPECT_FALSE(actual.InkBox());
}

TEST_F(DeviceText, SurvivesAnySizeAndFace) {
  state.output_flags = RenderOutput::Device | RenderOutput::Bounds;
  for (const int32_t height : {INT32_MIN, -70000, -1, 0, 30000, INT32_MAX}) {
    for (const int32_t width : {INT32_MIN, 0, 1, INT32_MAX}) {
      state.font = Font(std::string(LF_FACESIZE, 'x'), height, INT16_MIN, SHIFTJIS_CHARSET);
      state.font.width = width;
      state.font.style = FontStyle::Vertical;
      // One advance serves five bytes, the last of which is a lead byte without a trail byte, and
      // the start at INT32_MAX leaves no room for adding a width.
      const int32_t too_few[] = {INT32_MAX};
      DrawString(state, {INT32_MAX, 0}, "ab\r\n\x88", too_few);
      // Earlier heights have already drawn with this state, so empty bounds also mean that nothing
      // is left over from them.
      if (height == 0) {
        EXPECT_EQ(GetTextExtent(state, "ab"), IntSize{});
        EXPECT_TRUE(state.output_bounds.IsEmpty());
      }
    }
  }
}

// The angles come in this order so that each meets glyphs that were cached for another.
TEST_F(OutlineText, MatchesAGdiTextPathAtAnyAngle) {
  const int32_t advances[] = {70, 25, 60, 60};
  for (const int16_t angle : {300, 0, 900, 2250}) {
    SCOPED_TRACE(angle);
    state.font = Font("Times New Roman", 80, angle);
    // At 225 degrees the text runs down to the left, so it has to start high and on the right.
    const IntPoint at = angle == 2250 ? IntPoint{330, 130} : IntPoint{60, 280};
    const GdiFont gdi(expected.dc(), "Times New Roman", 80, 0, angle);

    RealizeFont(state, FontUse::Outlines);
    EXPECT_TRUE(DrawStringAsOutlines(state, at, "B g&", advances, GlyphRotation::ByEscapement));
    gdi.FillPath(at, "B g&", advances);
    ExpectSamePicture(3);

    for (const OutlineFormat format : {OutlineFormat::Beziers, OutlineFormat::Polylines}) {
      ShapeList shapes;
      StringToOutlines(state, shapes, at, "B g&", {}, format);
      // The blank adds no figure, and the inner contours of a letter belong to its own figure, so
      // four characters give three.
      EXPECT_EQ(std::ranges::count(shapes, true, &ShapeRecord::new_figure), 3);
      EXPECT_EQ(shapes.front().kind, format == OutlineFormat::Beziers ? ShapeKind::Bezier : ShapeKind::Polygon);
      state.RenderShapeList(shapes);
      gdi.FillPath(at, "B g&");
      ExpectSamePicture(3);
    }
  }
}

TEST_F(OutlineText, IsMirroredWithTheView) {
  state.font = Font("Arial", 100);
  state.SetDrawingTransform({-1, 0, 0, 1, 400, 0});
  DrawString(state, {20, 20}, "Fg\r\nR");

  const Canvas upright(400, 400);
  const GdiFont gdi(upright.dc(), "Arial", 100);
  gdi.FillPath({20, 20}, "Fg");
  gdi.FillPath({20, 20 + gdi.Metrics().tmHeight + gdi.Metrics().tmExternalLeading}, "R");
  // A negative width makes StretchBlt write leftwards from column 399. Source column 20 lands in
  // column 379, which is where the view's x' = 400 - x puts the strip from 20 to 21.
  StretchBlt(expected.dc(), 399, 0, -400, 400, upright.dc(), 0, 0, 400, 400, SRCCOPY);
  ExpectSamePicture(2);
}

TEST_F(OutlineText, ScalesByTheWidthAndBoundsBlanks) {
  const GdiFont em(expected.dc(), "Arial", 1000);
  state.font = Font("Arial", 2000);
  // Taking three times the average width of the font of height 1000 makes every advance three
  // times as wide as in that font, while the height only doubles.
  state.font.width = 3 * em.Metrics().tmAveCharWidth;
  RealizeFont(state, FontUse::Outlines);
  const IntSize blank = em.Extent(" ");
  EXPECT_EQ(GetGlyphOutlines(state, ' ', OutlineFormat::Beziers).advance, (IntSize{3 * blank.width, 2 * blank.height}));

  state.output_flags = RenderOutput::Bounds;
  DrawStringAsOutlines(state, {}, " H", {}, GlyphRotation::ByEscapement);
  // The blank has no contours, yet the bounds must start at its origin and not at the H after it.
  EXPECT_EQ(state.output_bounds.TopLeft(), IntPoint{});
  EXPECT_EQ(state.output_bounds.bottom, 2 * blank.height);
  EXPECT_NEAR(state.output_bounds.right, 3 * em.Extent(" H").width, 300);
}

TEST_F(OutlineText, KeepsTheLast52GlyphsWhateverTheirSize) {
  // Tells whether a glyph had to be fetched anew. The shared screen context is stripped of its
  // font first, so a font found there afterwards was selected by GetGlyphOutlines for a glyph it
  // did not have in its cache.
  const auto fetches = [&](uint32_t character, int32_t height, GlyphRotation rotation = GlyphRotation::ByEscapement) {
    state.font = Font("Courier New", height, 900);
    RealizeFont(state, FontUse::Outlines);
    ScreenCompatibleDCState().DeselectDCObjects();
    GetGlyphOutlines(state, character, OutlineFormat::Beziers, rotation);
    return ScreenCompatibleDCState().selected_font().has_value();
  };
  ClearGlyphOutlineCache();
  for (uint32_t character = '0'; character < '0' + 52; ++character) EXPECT_TRUE(fetches(character, 10));
  // Size plays no part in finding a glyph, so '0' is found at height 100. That hit does not renew
  // it: 'z' is the 53rd glyph and pushes out '0', the first one in, while '1' is still there.
  EXPECT_FALSE(fetches('0', 100));
  EXPECT_TRUE(fetches('z', 10));
  EXPECT_FALSE(fetches('1', 10));
  EXPECT_TRUE(fetches('0', 10));

  // Unturned contours are kept apart from turned ones.
  EXPECT_TRUE(fetches('3', 10, GlyphRotation::None));
  EXPECT_FALSE(fetches('3', 10, GlyphRotation::None));
  EXPECT_FALSE(fetches('3', 10));
  const PolylineList unturned = GetGlyphOutlines(state, '3', OutlineFormat::Beziers, GlyphRotation::None).contours;
  const PolylineList turned = GetGlyphOutlines(state, '3', OutlineFormat::Beziers).contours;
  ASSERT_FALSE(unturned.empty());
  // A quarter turn with y pointing down takes (x, y) to (y, -x), so a point to the right of the
  // origin moves straight above it.
  EXPECT_EQ(turned.front().front(), (IntPoint{unturned.front().front().y, -unturned.front().front().x}));
}

TEST(NativeOutline, BecomesCubicsAndStopsWhereItIsCutShort) {
  constexpr int32_t k = 65536;
  // A polygon from (0, 0): a spline of three points, then a line.
  const int32_t words[] = {56,     TT_POLYGON_TYPE, 0,      0, 3 << 16 | TT_PRIM_QSPLINE, 0,          30 * k,
                           60 * k, 30 * k,          60 * k, 0, 1 << 16 | TT_PRIM_LINE,    -5 * k / 2, 5 * k / 2};
  const std::span bytes(reinterpret_cast<const uint8_t*>(words), sizeof words);
  PolylineList out;
  ParseNativeGlyphOutline(out, bytes, 100, OutlineFormat::Beziers);
  // The spline splits at the midpoint (30, 30) of its two control points, and each half becomes a
  // cubic. From (0, 0) with control (0, 30), two thirds of the way gives (0, 20) and (10, 30). The
  // 100 is the baseline, so y becomes 100 - y. The line's end at -2.5 and 2.5 rounds away from
  // zero to -3 and 3, hence (-3, 97).
  const Polyline contour = {{0, 100},  {0, 80},  {10, 70}, {30, 70}, {50, 70}, {60, 80}, {60, 100},
                            {60, 100}, {-3, 97}, {-3, 97}, {-3, 97}, {0, 100}, {0, 100}};
  EXPECT_EQ(out, PolylineList{contour});

  for (size_t size = 16; size < bytes.size(); ++size) {
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + size);
    ParseNativeGlyphOutline(out, cut, 100, OutlineFormat::Beziers);
    // The header takes 16 bytes and the spline ends at byte 44. Below that only the start and the
    // closing cubic remain, 1 + 3 points; from there on the spline adds two cubics, 1 + 6 + 3, and
    // the cut line is left out.
    EXPECT_EQ(out.back().size(), size < 44 ? 4u : 10u);
  }
}

}  // namespace
}  // namespace vrt::test
