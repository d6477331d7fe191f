/*
 * Draws through the GDI drawing contexts and inspects the pixels, clip regions, object counts or
 * metafile records that result. A context built on a DC exposes a render state, and the shared
 * sample scene is drawn through it on canvases, offscreen bitmaps and metafiles. The window tests
 * use a real window whose update region becomes the clip of a paint context. The metafile tests
 * record first, then detach or end the recording, and only then replay or read it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "render/gdi/metafile_drawing_context.h"
#include "render/gdi/metafile_records.h"
#include "render/gdi/offscreen_drawing_context.h"
#include "render/gdi/sample_scene.h"
#include "render/gdi/window_drawing_context.h"
#include "render/state/current_attributes.h"
#include "render/state/drawing.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/gdi_objects.h"
#include "support/geometry_printers.h"
#include "support/temp_file.h"

namespace vrt::test {
namespace {

void DrawSceneOn(const Canvas& canvas) { DrawSampleScene(CDrawingContext(canvas.dc()).state()); }

TEST(DrawingContext, WithoutADCHasNoDevice) {
  EXPECT_FALSE(CDrawingContext(nullptr).state().SetRenderUnits(25400));
  EXPECT_FALSE(CDrawingContext("no such driver", nullptr, nullptr, nullptr).gdi_device());
  EXPECT_FALSE(COffscreenDrawingContext(CRenderState(), 5, 5).dc());
}

TEST(DrawingContext, LeavesNoGdiObjectBehind) {
  const Canvas canvas;
  DrawSceneOn(canvas);  // GDI makes some objects of its own on first use.
  const int before = CountGdiObjects();
  {
    CDrawingContext context(canvas.dc());
    CDrawingContext copy(context);
    CDrawingContext display("display", nullptr, nullptr, nullptr);
    COffscreenDrawingContext offscreen(context.state(), 9, 9);
    CMetafileDrawingContext metafile;
    // Four contexts each ask for a hundred pens and a hundred brushes of different colours. The
    // count may still rise by less than 150 in total, which holds only if old objects are deleted
    // along the way.
    for (CDrawingContext* each : std::initializer_list<CDrawingContext*>{&context, &copy, &offscreen, &metafile}) {
      DrawSampleScene(each->state());
      for (uint8_t shade = 0; shade < 100; ++shade) {
        const CColourPen pen(0, {Rgb{shade, 0, 0}});
        const CSolidFill fill({Rgb{0, shade, 0}});
        const ScopedAttributes attributes(each->state(), pen, fill);
        DrawRectShape(each->state(), {0, 0, 5, 5});
      }
    }
    EXPECT_TRUE(display.state().SetRenderUnits(25400));
    EXPECT_GT(CountGdiObjects(), before + 100);
    EXPECT_LT(CountGdiObjects(), before + 150);
  }
  // The contexts have left their scope here, so their objects must be gone and the DC must hold
  // its stock pen and brush again.
  EXPECT_EQ(CountGdiObjects(), before);
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  // GetClipRgn returns 0 when the DC has no clip region at all, which is how the canvas began.
  EXPECT_EQ(GetClipRgn(canvas.dc(), UniqueRegion(CreateRectRgn(0, 0, 0, 0)).get()), 0);
}

TEST(OffscreenContext, HandsOverItsBitmapAndGoesOn) {
  const Canvas canvas;
  COffscreenDrawingContext offscreen(CDrawingContext(canvas.dc()).state(), 70, 70);
  DrawSampleScene(offscreen.state());
  // With true the context hands out its picture and carries on with a fresh bitmap, so the same
  // pixel reads black right after. With false it hands out that second bitmap without a
  // replacement, so the next request yields nothing.
  const UniqueBitmap first = offscreen.SelectOffscreenBitmap(true);
  EXPECT_EQ(GetPixel(offscreen.dc(), 30, 30), kBlack);
  EXPECT_TRUE(offscreen.SelectOffscreenBitmap(false));
  EXPECT_FALSE(offscreen.SelectOffscreenBitmap(true));

  const UniqueDC reader(CreateCompatibleDC(nullptr));
  // GDI lets a bitmap be selected into only one DC at a time, so this works only because the
  // offscreen context has let go of it. The selection is undone before the DC and the bitmap are
  // deleted, as locals are destroyed in reverse order.
  const ScopedSelection selection(reader.get(), first.get());
  EXPECT_EQ(GetPixel(reader.get(), 30, 30), kRed);
}

class WindowContexts : public testing::Test {
 protected:
  WindowContexts() {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Painting once now empties the update region, so that each test starts with nothing left to
    // paint.
    UpdateWindow(window);
  }
  ~WindowContexts() override { DestroyWindow(window); }

  bool BeginPaintOf(CPaintDrawingContext& context, const RECT& area, HRGN extra = nullptr) {
    // BeginPaintUpdate fails when nothing is invalid, so the area is marked first. Painting then
    // goes to the canvas, where the pixels can be counted.
    InvalidateRect(window, &area, FALSE);
    return context.BeginPaintUpdate(window, canvas.dc(), extra);
  }

  const Canvas canvas{100, 100};
  // The border takes one pixel on each side, so the client area is 100 by 100, the size of the
  // canvas.
  const HWND window =
      CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_BORDER, 20, 30, 102, 102, nullptr, nullptr, nullptr, nullptr);
};

TEST_F(WindowContexts, PaintingIsConfinedToTheUpdateRegion) {
  CPaintDrawingContext paint;
  EXPECT_FALSE(paint.BeginPaintUpdate(window));
  EXPECT_TRUE(paint.state().GetDeviceClipRect().IsEmpty());

  ASSERT_TRUE(BeginPaintOf(paint, {10, 10, 20, 20}, UniqueRegion(CreateRectRgn(40, 40, 50, 50)).get()));
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  // The clip rectangle is only the box around two separate squares. The region itself holds 2 * 10
  // * 10 = 200 pixels, and both fills below must stay within it.
  EXPECT_EQ(paint.state().GetDeviceClipRect(), (IntRect{10, 10, 50, 50}));
  EXPECT_TRUE(paint.FillUpdateRegion({Rgb{255, 0, 0}}));
  EXPECT_EQ(canvas.Count(kRed), 200);
  DrawRectWithFill(CPaintDrawingContext(paint).state(), {0, 0, 99, 99}, &StockBlackFill());
  EXPECT_EQ(canvas.Count(kBlack), 200);
}

TEST_F(WindowContexts, UpdateRegionsCombine) {
  CPaintDrawingContext left;
  CPaintDrawingContext right;
  ASSERT_TRUE(BeginPaintOf(left, {10, 10, 30, 20}) && BeginPaintOf(right, {20, 10, 50, 20}));
  CWindowDrawingContext context(window);
  // A context without a window has no region to offer. The failed call must leave this one's
  // region whole, or the next steps would come out empty.
  EXPECT_FALSE(context.IntersectUpdateRegion(CWindowDrawingContext()));
  // In x, the client area is cut to 10..30, then joined with 20..50 to give 10..50. The later
  // intersection with `right` leaves 20..50.
  EXPECT_TRUE(context.IntersectUpdateRegion(left) && context.UnionUpdateRegion(right));
  EXPECT_EQ(context.gdi_device()->GetClipBounds(), (IntRect{10, 10, 50, 20}));
  EXPECT_TRUE(context.IntersectUpdateRegion(right));
  EXPECT_EQ(CWindowDrawingContext(context).gdi_device()->GetClipBounds(), (IntRect{20, 10, 50, 20}));
}

TEST_F(WindowContexts, AttachesTheClientAreaOrTheWholeWindow) {
  CWindowDrawingContext context(window);
  EXPECT_EQ(context.gdi_device()->GetClipBounds(), context.GetClientBounds());
  ASSERT_TRUE(context.AttachWholeWindowDC(window));
  // The whole window includes the border and is measured from its own corner, whereas
  // GetWindowBounds gives screen coordinates: 20 + 102 = 122.
  EXPECT_EQ(context.gdi_device()->GetClipBounds(), (IntRect{0, 0, 102, 102}));
  EXPECT_EQ(context.GetWindowBounds(), (IntRect{20, 30, 122, 132}));
  context.ReleaseWindowDC();
  EXPECT_FALSE(context.gdi_device());
  EXPECT_TRUE(context.GetClientBounds().IsEmpty());
}

TEST_F(WindowContexts, ScrollingCarriesAlongWhatWasStillToPaint) {
  CWindowDrawingContext context(window);
  const RECT pending{10, 40, 20, 50};
  InvalidateRect(window, &pending, FALSE);
  const RECT area{0, 0, 30, 30};
  RECT exposed{};
  EXPECT_TRUE(context.ScrollDrawingContext(window, {0, 5}, &area, &area, nullptr, &exposed));
  EXPECT_EQ(exposed.top, 0);
  // Scrolling by 5 uncovers the rows from 0 to 5, and the pending area moves from 40..50 to 45..55
  // although it lies below the scrolled rows. The exposed rectangle spans both.
  EXPECT_EQ(exposed.bottom, 55);
}

TEST(MetafileContext, ReplaysToTheSamePicture) {
  CMetafileDrawingContext context;
  // The context is recording from its construction, so a second start is refused.
  EXPECT_FALSE(context.BeginMetafileOutput(nullptr));
  // The extent goes into the metafile ahead of the scene, so that a player can scale it. It has
  // effect on replay only in a mapping mode with free extents, which is why MM_ANISOTROPIC is set
  // there before the viewport extent.
  SetWindowExtEx(context.dc(), kSceneSize, kSceneSize, nullptr);
  DrawSampleScene(context.state());
  const UniqueMetafile metafile = context.DetachMetafile();
  EXPECT_FALSE(context.DetachMetafile());

  const MetafileRecord first = ReadRecords(metafile.get()).front();
  ASSERT_EQ(first.function, META_ESCAPE);
  EXPECT_EQ(first.words[0], MFCOMMENT);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&first.words[2]), first.words[1]), "VRTKELP");

  const Canvas replayed;
  SetMapMode(replayed.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(replayed.dc(), kSceneSize, kSceneSize, nullptr);
  ASSERT_TRUE(PlayMetaFile(replayed.dc(), metafile.get()));
  const Canvas direct;
  DrawSceneOn(direct);
  // These two samples prove that the scene was drawn, since two blank canvases would also be
  // equal.
  EXPECT_EQ(direct.At(180, 200), kRed);
  EXPECT_EQ(direct.At(145, 165), kWhite);
  EXPECT_EQ(CountDifferences(direct, replayed, 1), 0);
}

// A wide pen recorded into a metafile replays as it is drawn on the screen, mitred corners and all.
TEST(MetafileContext, ReplaysWidePensAsDrawn) {
  const IntPoint bend[] = {{20, 150}, {100, 40}, {180, 150}};
  const IntPoint triangle[] = {{40, 200}, {220, 180}, {60, 240}};
  const IntRect box{190, 20, 245, 100};
  // Above the bend's corner and beyond the box's: within the mitre of a pen 15 wide, beyond its round join.
  const POINT mitre_tips[] = {{100, 29}, {183, 13}};
  for (const StrokeJoin join : {StrokeJoin::Round, StrokeJoin::Miter}) {
    SCOPED_TRACE(join == StrokeJoin::Round ? "round" : "mitred");
    const CFillPen pen({.size = {15, 15}, .join = join}, 0, CSolidFill({Rgb{0, 0, 255}}).Clone());
    const auto draw = [&](CRenderState& state) {
      const ScopedAttributes attributes(state, pen, StockNullFill());
      EXPECT_TRUE(DrawPolygonShape(state, bend, /*closed=*/false));
      EXPECT_TRUE(DrawPolygonShape(state, triangle, /*closed=*/true));
      EXPECT_TRUE(DrawRectShape(state, box));
    };
    CMetafileDrawingContext context;
    SetWindowExtEx(context.dc(), kSceneSize, kSceneSize, nullptr);
    draw(context.state());
    const UniqueMetafile metafile = context.DetachMetafile();
    const Canvas replayed;
    SetMapMode(replayed.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(replayed.dc(), kSceneSize, kSceneSize, nullptr);
    ASSERT_TRUE(PlayMetaFile(replayed.dc(), metafile.get()));
    const Canvas direct;
    draw(CDrawingContext(direct.dc()).state());

    for (const auto [x, y] : mitre_tips) {
      EXPECT_EQ(direct.At(x, y), join == StrokeJoin::Miter ? kBlue : kWhite) << x;
      EXPECT_EQ(replayed.At(x, y), direct.At(x, y)) << x;
    }
    const int ink = direct.width() * direct.height() - direct.Count(kWhite);
    // Edges may differ slightly after scaling and rounding, but by no more than a fiftieth of the
    // painted pixels.
    EXPECT_LE(CountDifferences(direct, replayed, 1), ink / 50);
  }
}

TEST(MetafileContext, WritesAPlaceableFile) {
  const TempFile file;
  CMetafileDrawingContext context(file.path().c_str(), 1000, {-10, 0, 989, 49});
  const DeviceRecord& record = context.gdi_device()->record();
  // The extents are plain differences, 989 + 10 = 999 and 49, at 1000 units per inch. In whole
  // millimetres that is 999 * 25.4 / 1000 = 25 and 1.
  EXPECT_EQ(std::tuple(record.horz_res, record.vert_res, record.log_pixels_x, record.log_pixels_y),
            std::tuple(999, 49, 1000, 1000));
  EXPECT_EQ(std::tuple(record.horz_size, record.vert_size, record.aspect_x, record.aspect_y), std::tuple(25, 1, 1, 1));
  // Five scenes make the file longer than the 2048 bytes asked for below.
  for (int i = 0; i < 5; ++i) DrawSampleScene(context.state());
  ASSERT_TRUE(context.EndMetafileOutput());

  const std::vector<uint8_t> bytes = file.Contents();
  std::array<uint16_t, 11> header;
  ASSERT_GT(bytes.size(), 2048 + sizeof header);
  std::memcpy(header.data(), bytes.data(), sizeof header);
  // The checksum is the exclusive or of the ten words before it, where zeros change nothing.
  // 0xFFF6 is -10 in 16 bits, and the right and bottom edges are stored one higher than given, as
  // 990 and 50.
  constexpr uint16_t kSum = 0xCDD7 ^ 0x9AC6 ^ 0xFFF6 ^ 990 ^ 50 ^ 1000;
  EXPECT_EQ(header, (std::array<uint16_t, 11>{0xCDD7, 0x9AC6, 0, 0xFFF6, 0, 990, 50, 1000, 0, 0, kSum}));
  // SetMetaFileBitsEx expects a bare metafile, so the 22 bytes of the placeable header are
  // skipped.
  const UniqueMetafile picture(SetMetaFileBitsEx(bytes.size() - sizeof header, &bytes[sizeof header]));
  ASSERT_TRUE(picture);
  EXPECT_EQ(ReadRecords(picture.get()).back().function, 0);
}

TEST(MetafileContext, ReportsWhatItCouldNotDo) {
  const TempFile file;
  // A path below an ordinary file cannot be created. The constructor has no result to report this
  // with, so the failure shows when the recording is ended or detached.
  EXPECT_FALSE(CMetafileDrawingContext((file.path() + "\\inside a file").c_str(), 1000, {}).EndMetafileOutput());
  EXPECT_FALSE(CMetafileDrawingContext(file.path().c_str(), 0, {}).recording());
  EXPECT_FALSE(CMetafileDrawingContext((file.path() + "\\inside a file").c_str()).DetachMetafile());
}

}  // namespace
}  // namespace vrt::test
