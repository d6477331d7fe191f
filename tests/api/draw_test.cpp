/*
 * Drives the drawing functions through a device context and checks the resulting pixels,
 * rectangles and return values. A draw can store its scale and offset in the drawing, and later
 * calls such as GetSymbolRect, SymbolFromPoint and DrawLayer work in that stored view, so the
 * order of calls within a test matters. Tests on the fixture get a fresh scene, canvas and
 * destination each, and symbol positions pass through Px into the drawing's logical units.
 * Metafile output is played back onto a canvas and judged there in the same way.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "api/test_drawings.h"
#include "support/gdi_objects.h"
#include "support/host_drawing.h"
#include "support/metafile_oracle.h"

namespace vrt::test {
namespace {

constexpr POINT kOrigin{};

// Each side may be off by slack on its own, which absorbs rounding between logical units and
// pixels: 40 pixels at 256 % are 102.4 and are expected as 102.
void ExpectNear(const RECT& actual, const RECT& expected, int slack = 1) {
  const auto near_by = [&](LONG a, LONG b) { return std::abs(a - b) <= slack; };
  EXPECT_TRUE(near_by(actual.left, expected.left) && near_by(actual.top, expected.top) &&
              near_by(actual.right, expected.right) && near_by(actual.bottom, expected.bottom))
      << actual << " is not " << expected;
}

class Drawing : public testing::Test {
 protected:
  // Answers in the view that the last recording draw left behind, so a test draws first. It uses
  // EXPECT because ASSERT cannot return from a function that has a result.
  RECT DeviceRect(const char* name) const {
    RECT rect;
    EXPECT_TRUE(GetSymbolRect(drawing_, drawing_[name], &rect));
    return rect;
  }
  // Clears first, so that InkBox afterwards measures this draw alone. The result is handed back
  // unchecked because some tests expect FALSE.
  BOOL View(UINT view_flags, UINT percent = 100, const POINT* offset = &kOrigin, UINT flags = VRT_DRAW_STYLED) {
    canvas_.Clear();
    return DrawPage(drawing_, canvas_.dc(), &all_, nullptr, offset, flags, view_flags, percent);
  }

  HostDrawing drawing_{Scene()};
  Canvas canvas_;
  // Declared after canvas_, from which it is initialised. View passes it as the destination, so a
  // test can change it to alter later draws.
  RECT all_ = canvas_.rect();
};

TEST_F(Drawing, ScaleAndOffsetAreRecordedForLaterCalls) {
  const POINT offset = Px(10, 30);
  ASSERT_TRUE(View(VRT_VIEW_SCALE, 200, &offset));
  // The red box lies at {20, 20, 60, 40} at 100 %. Doubled and moved by (10, 30), its left is 2 *
  // 20 + 10 = 50 and its bottom 2 * 40 + 30 = 110.
  ExpectNear(*canvas_.InkBox(), {50, 70, 130, 110});
  ExpectNear(DeviceRect("red"), {50, 70, 130, 110});
  POINT recorded;
  ASSERT_TRUE(GetCurrentViewOffset(drawing_, &recorded));
  // The stored offset has the opposite sign to the one passed in.
  EXPECT_EQ(recorded.y, -offset.y);

  // A temporary view draws at 100 % but leaves the record alone, so red is still reported at its
  // 200 % place. The next draw takes that recorded view and ignores the 7 passed as its
  // percentage.
  ASSERT_TRUE(View(VRT_VIEW_ACTUAL | VRT_VIEW_CURRENT | VRT_VIEW_TEMPORARY));
  ExpectNear(*canvas_.InkBox(), {20, 20, 60, 40});
  ExpectNear(DeviceRect("red"), {50, 70, 130, 110});
  ASSERT_TRUE(View(VRT_VIEW_CURRENT, 7, nullptr));
  ExpectNear(*canvas_.InkBox(), {50, 70, 130, 110});

  all_.right = 1;  // too narrow for a view
  View(VRT_VIEW_SCALE, 50);
  // The stored percentage stays at 200, yet rectangles come back at 100 % without an offset: at
  // 200 % red would start at 40, not at 20.
  EXPECT_EQ(GetCurrentScalePercentage(drawing_), 200);
  ExpectNear(DeviceRect("red"), {20, 20, 60, 40});
}

TEST_F(Drawing, AFitCentresThePageWithItsBackgroundPage) {
  ASSERT_TRUE(View(VRT_VIEW_FIT | VRT_VIEW_CENTRE));
  // The contents are 100 by 50 pixels with the background page's black box, so a width of 256
  // gives 256 %. The height becomes 128, and centring leaves (256 - 128) / 2 = 64 above.
  EXPECT_EQ(GetCurrentScalePercentage(drawing_), 256);
  ExpectNear(*canvas_.InkBox(), {0, 64, 102, 115});

  // Nothing is drawn and the result is FALSE, but the view is still recorded. Counting hidden
  // symbols widens the contents to 200 pixels, hence 256 / 200 = 128 %.
  EXPECT_FALSE(View(VRT_VIEW_FIT | VRT_VIEW_HIDDEN, 0, &kOrigin, VRT_DRAW_STYLED | VRT_DRAW_NOTHING));
  EXPECT_FALSE(canvas_.InkBox());
  EXPECT_EQ(GetCurrentScalePercentage(drawing_), 128);

  RECT size;
  int resolution = 0;
  ASSERT_TRUE(GetSymbolUnion(drawing_, canvas_.dc(), &size, &resolution, FALSE));
  ExpectNear(size, {0, 0, 100, 50});
  EXPECT_EQ(resolution, 96);
  ASSERT_TRUE(GetSymbolUnionLogical(drawing_, &size, TRUE));
  ExpectNear(size, Px(0, 0, 200, 50), 2);
  const HostDrawing empty(OneLayer({}));
  ASSERT_TRUE(GetSymbolUnionLogical(empty, &size, TRUE));
  // A drawing without symbols answers a one-unit square, not an empty rectangle.
  EXPECT_EQ(size, (RECT{0, 0, 1, 1}));
}

// Nothing to fit or centre: the view is at 100 %, and a centred one has the page's origin in the destination's corner.
TEST(EmptyContents, GiveAViewInWhichSymbolsPutInLaterAreFound) {
  const HostDrawing source(OneLayer({Box(Px(20, 30, 60, 50), kRed).Named("box"), Group({}).Named("nothing")}));
  const Canvas canvas;
  // The second case moves the box by the destination's corner, 20 + 50 = 70 and 30 + 20 = 50. The
  // third has the same destination without centring, and the corner has no effect.
  const struct {
    UINT view_flags;
    RECT destination;
    RECT expected;
  } cases[] = {{VRT_VIEW_FIT | VRT_VIEW_CENTRE, {0, 0, 400, 300}, {20, 30, 60, 50}},
               {VRT_VIEW_FIT | VRT_VIEW_CENTRE, {50, 20, 450, 320}, {70, 50, 110, 70}},
               {VRT_VIEW_FIT, {50, 20, 450, 320}, {20, 30, 60, 50}}};
  for (const auto& [view_flags, destination, expected] : cases) {
    SCOPED_TRACE(destination);
    const VRTLOADPARAMS params{sizeof params, "new drawing.vrt", TRUE};
    const HVRTDRAWING drawing = LoadDrawingEx(&params);
    ASSERT_TRUE(DrawPage(drawing, canvas.dc(), &destination, nullptr, nullptr, VRT_DRAW_STYLED, view_flags, 0));
    EXPECT_EQ(GetCurrentScalePercentage(drawing), 100);
    // The box goes in only after the draw, so its rectangle and the hit test can rest on nothing
    // but the view recorded for the empty page.
    const HVRTSYMBOL box = CopySymbol(source["box"]);
    ASSERT_TRUE(AppendSymbol(drawing, 1, 1, box));
    RECT rect;
    ASSERT_TRUE(GetSymbolRect(drawing, box, &rect));
    ExpectNear(rect, expected);
    const POINT inside{expected.left + 5, expected.top + 5}, outside{expected.left - 5, expected.top + 5};
    EXPECT_EQ(SymbolFromPoint(drawing, &inside, nullptr, nullptr), box);
    EXPECT_EQ(SymbolFromPoint(drawing, &outside, nullptr, nullptr), nullptr);
    EXPECT_TRUE(FreeDrawing(drawing));
  }

  // A layer is drawn in the view that the fit of an empty symbol recorded.
  const RECT frame{50, 20, 250, 220};
  ASSERT_TRUE(DrawSymbol(source, source["nothing"], canvas.dc(), &frame, VRT_DRAW_STYLED, VRT_VIEW_FIT, FALSE));
  EXPECT_EQ(GetCurrentScalePercentage(source), 100);
  POINT offset;
  ASSERT_TRUE(GetCurrentViewOffset(source, &offset));
  // The frame's corner (50, 20) is recorded in logical units and negated. The layer then shows the
  // box from 20 + 50 = 70 and 30 + 20 = 50.
  EXPECT_NEAR(offset.x, -Px(50), 1);
  EXPECT_NEAR(offset.y, -Px(20), 1);
  const RECT all = canvas.rect();
  ASSERT_TRUE(DrawLayer(source, canvas.dc(), 1, &all, VRT_DRAW_STYLED, FALSE));
  ExpectNear(*canvas.InkBox(), {70, 50, 110, 70});
}

TEST_F(Drawing, ThePaperIsThePagesFillOrElseTheBackgroundPages) {
  // Samples (200, 200), a point clear of the symbols, so the colour found there is the paper's.
  const auto paper = [&](UINT flags) {
    EXPECT_TRUE(View(0, 0, &kOrigin, flags));
    return canvas_.At(200, 200);
  };
  EXPECT_EQ(paper(VRT_DRAW_STYLED), kWhite);
  EXPECT_EQ(canvas_.At(110, 60), kWhite);
  EXPECT_EQ(paper(VRT_DRAW_STYLED | VRT_DRAW_BACKGROUND), kPaper);
  // The background flag brings the other page's black box as well as its paper.
  EXPECT_EQ(canvas_.At(110, 60), kBlack);

  int type = 0;
  COLORREF first = 0, second = 0;
  ASSERT_TRUE(SetPageColor(drawing_, VRT_FILL_GRADIENT, kBlue, kRed));
  ASSERT_TRUE(GetPageColor(drawing_, &type, &first, &second));
  // A gradient is kept as a solid fill, with the first colour reported twice and the second
  // dropped.
  EXPECT_EQ(std::tuple(type, first, second), std::tuple(VRT_FILL_SOLID, kBlue, kBlue));
  EXPECT_EQ(paper(VRT_DRAW_STYLED | VRT_DRAW_BACKGROUND), kBlue);
  EXPECT_EQ(paper(0), kWhite);
  EXPECT_EQ(canvas_.Count(kRed), 0);  // a draft ignores the symbols' own colours
  EXPECT_TRUE(canvas_.InkBox());

  ASSERT_TRUE(SetPageColor(drawing_, VRT_FILL_HATCH, kBlue, 0));
  EXPECT_FALSE(GetPageColor(drawing_, &type, &first, &second));
  EXPECT_EQ(paper(VRT_DRAW_STYLED), kWhite);
}

TEST_F(Drawing, TheClipHoldsAndTheDcComesBackAsItWas) {
  const HDC dc = canvas_.dc();
  const RECT clip{30, 10, 110, 60};
  const auto draw = [&] {
    return DrawPage(drawing_, dc, &all_, &clip, &kOrigin, VRT_DRAW_STYLED | VRT_DRAW_BACKGROUND, 0, 0);
  };
  // An unusual mapping mode, origin and brush show both that the destination and clip are taken in
  // device pixels and that the draw restores what it found.
  SetMapMode(dc, MM_LOMETRIC);
  SetViewportOrgEx(dc, 70, 90, nullptr);
  SelectObject(dc, GetStockObject(GRAY_BRUSH));
  ASSERT_TRUE(draw());
  ExpectNear(*canvas_.InkBox(), clip);
  EXPECT_EQ(canvas_.At(40, 30), kRed);

  POINT origin;
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(std::pair(GetMapMode(dc), int{origin.y}), std::pair(MM_LOMETRIC, 90));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(GRAY_BRUSH));
  // Zero means that the DC has no clip region, and SaveDC answering 1 means that no saved state
  // was left on its stack.
  EXPECT_EQ(GetClipRgn(dc, UniqueRegion(CreateRectRgn(0, 0, 0, 0)).get()), 0);
  EXPECT_EQ(SaveDC(dc), 1);
  // Counted after a first draw, so that objects created once and kept would not show up as a
  // difference.
  const int gdi_objects = CountGdiObjects();
  draw();
  EXPECT_EQ(CountGdiObjects(), gdi_objects);
  EXPECT_FALSE(DrawPage(drawing_, nullptr, &all_, nullptr, nullptr, VRT_DRAW_STYLED, 0, 0));
  EXPECT_FALSE(DrawPage(drawing_, dc, nullptr, nullptr, nullptr, VRT_DRAW_STYLED, 0, 0));
}

TEST_F(Drawing, HiddenLayersAndSymbolsAreDrawnOnlyByForce) {
  const HDC dc = canvas_.dc();
  // Draws nothing and serves only to record a 50 % view for the layer and symbol calls below.
  View(VRT_VIEW_SCALE, 50, &kOrigin, VRT_DRAW_NOTHING);
  EXPECT_FALSE(DrawLayer(drawing_, dc, 2, &all_, VRT_DRAW_STYLED, FALSE));
  ASSERT_TRUE(DrawLayer(drawing_, dc, 2, &all_, VRT_DRAW_STYLED, TRUE));
  ExpectNear(*canvas_.InkBox(), {10, 50, 30, 60});
  // Forcing a layer draws it without making it visible or current.
  EXPECT_FALSE(GetLayerVisibleFlag(drawing_, 2));
  EXPECT_EQ(GetCurrentLayer(drawing_), 1);
  EXPECT_TRUE(DrawLayer(drawing_, dc, 9, &all_, VRT_DRAW_STYLED, FALSE));
  EXPECT_EQ(canvas_.At(20, 15), kRed);

  const HVRTSYMBOL green = drawing_["green"];
  canvas_.Clear();
  EXPECT_FALSE(DrawSymbol(drawing_, green, dc, &all_, VRT_DRAW_STYLED, VRT_VIEW_CURRENT, FALSE));
  ASSERT_TRUE(DrawSymbol(drawing_, green, dc, &all_, VRT_DRAW_STYLED, VRT_VIEW_CURRENT, TRUE));
  ExpectNear(*canvas_.InkBox(), {75, 10, 110, 20});
  canvas_.Clear();
  const RECT frame{20, 100, 160, 200};
  ASSERT_TRUE(DrawSymbol(drawing_, green, dc, &frame, VRT_DRAW_STYLED, VRT_VIEW_FIT, TRUE));
  // Green is 70 by 20 pixels and the frame 140 by 100, so the scale is 200 %. Fitting a symbol
  // also centres it: (100 - 40) / 2 = 30 below the frame's top.
  ExpectNear(*canvas_.InkBox(), {20, 130, 160, 170});
  EXPECT_FALSE(GetSymbolVisibleFlag(drawing_, green));
  EXPECT_EQ(GetCurrentScalePercentage(drawing_), 200);
}

TEST_F(Drawing, ADraftLeavesMarkedLayersOut) {
  ModelDrawing model = OneLayer({Box(Px(20, 20, 60, 40), kRed)});
  model.pages[0].layers[0].properties.numbers[13] = 0xFFFF;
  const HostDrawing marked(model);
  // Drawing with flags 0 makes a draft. It succeeds even though the marked layer leaves the canvas
  // blank.
  EXPECT_TRUE(marked.Draw(canvas_, 100, 0));
  EXPECT_FALSE(canvas_.InkBox());
  EXPECT_TRUE(marked.Draw(canvas_));
  EXPECT_TRUE(canvas_.InkBox());
}

// Returns the count after lowering it, and zero stops the draw, so a start of 1 stops it at the
// first call.
int WINAPI CountDown(void* left) { return --*static_cast<int*>(left); }
DWORD WINAPI RemoveDrawCallback(void*) { return SetDrawStatusCallback(nullptr, nullptr); }

TEST_F(Drawing, TheStatusCallbackStopsItUntilAnyThreadRemovesIt) {
  int left = 1;
  ASSERT_TRUE(SetDrawStatusCallback(CountDown, &left));
  EXPECT_FALSE(drawing_.Draw(canvas_));
  // The background page's paper and black box are already there when the first call stops the
  // draw, but the red box is not.
  EXPECT_EQ(std::pair(canvas_.At(110, 60), canvas_.At(40, 30)), std::pair(kBlack, kPaper));

  // The temporary owner keeps the thread handle open until the wait ends. The removal has then
  // happened before the next draw, which leaves the counter at 0.
  WaitForSingleObject(UniqueFile(CreateThread(nullptr, 0, RemoveDrawCallback, nullptr, 0, nullptr)).get(), INFINITE);
  EXPECT_TRUE(drawing_.Draw(canvas_));
  EXPECT_EQ(left, 0);
  // Removing a callback when none is set answers FALSE.
  EXPECT_FALSE(SetDrawStatusCallback(nullptr, nullptr));
}

// Plays the picture over the whole canvas, frees it, and answers its extents.
SIZE Play(HGLOBAL block, const Canvas& canvas) {
  // A missing picture gives a zero size, which fails the callers' extent checks.
  if (!block) return {};
  const UniqueGlobal owner(block);
  METAFILEPICT picture;
  std::memcpy(&picture, ScopedGlobalLock(block).bytes().data(), sizeof picture);
  const UniqueMetafile metafile(picture.hMF);
  const ScopedSavedDC saved(canvas.dc());
  // The mapping mode comes first because GDI ignores a viewport extent under a fixed-scale mode.
  SetMapMode(canvas.dc(), picture.mm);
  SetViewportExtEx(canvas.dc(), canvas.width(), canvas.height(), nullptr);
  PlayMetaFile(canvas.dc(), metafile.get());
  return {picture.xExt, picture.yExt};
}

TEST_F(Drawing, AMetafileShowsThePageAtItsTrueSize) {
  const Canvas picture(200, 100);
  const SIZE size = Play(DrawPageAsMetafile(drawing_, nullptr), picture);
  // Extents are a tenth of the logical units plus 2 for the margin. The poster below gives 1000000
  // / 10 + 2 = 100002, and an empty page just 2.
  EXPECT_NEAR(size.cx, Px(100) / 10 + 2, 1);
  EXPECT_NEAR(size.cy, Px(50) / 10 + 2, 1);
  // The contents at twice their size, less the picture's margin on the far sides.
  const Canvas expected(200, 100);
  for (const auto& [box, colour] : {std::pair(RECT{0, 0, 79, 40}, kRed), {RECT{159, 59, 198, 98}, kBlack}}) {
    FillRect(expected.dc(), &box, UniqueBrush(CreateSolidBrush(colour)).get());
  }
  EXPECT_EQ(CountDifferences(picture, expected, 1), 0);

  Play(DrawPageAsMetafile(drawing_, drawing_["green"]), picture);
  // A hidden symbol asked for by handle is drawn in its metafile and stays hidden in the drawing.
  EXPECT_EQ(picture.At(100, 50), kGreen);
  EXPECT_FALSE(GetSymbolVisibleFlag(drawing_, drawing_["green"]));
  const HostDrawing poster(OneLayer({Box({0, 0, 1000000, 1000}, kRed)}));
  EXPECT_NEAR(Play(DrawPageAsMetafile(poster, nullptr), picture).cx, 100002, 1);
  EXPECT_EQ(Play(DrawPageAsMetafile(HostDrawing(OneLayer({})), nullptr), picture).cx, 2);
}

// The engine steps these dashes in pixels of the metafile's resolution, which the host plays at a third of that size.
TEST(MetafileOutput, KeepsTheDashesThatTheEngineSteps) {
  ModelPen pen = ThinPen(kBlue);
  pen.dashes = 6;
  const HostDrawing drawing(PageWith(Shape(LineOutline{Px(10, 10), Px(230, 120)}).With(pen)));
  const Canvas drawn(256, 256), recorded(256, 256);
  ASSERT_TRUE(drawing.Draw(drawn));
  ASSERT_TRUE(PlayRecorded(recorded, DrawPageAsMetafile(drawing, nullptr)));
  // The ink count complements the box, which would still match if dashes between the two ends were
  // lost.
  EXPECT_GE(CountInk(recorded), CountInk(drawn));
  ExpectNear(recorded.InkBox().value_or(RECT{}), drawn.InkBox().value());
}

TEST(DrawingPalette, HasTheHalftoneColours) {
  // With no buffer to fill, GetPaletteEntries answers the number of entries.
  EXPECT_EQ(GetPaletteEntries(UniquePalette(GetDrawingPalette()).get(), 0, 0, nullptr), 236u);
}

}  // namespace
}  // namespace vrt::test
