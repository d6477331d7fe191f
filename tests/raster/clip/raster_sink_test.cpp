/*
 * Tests CRasterSink by drawing through it into a recording device and comparing the result with
 * brute-force masks from pixel_model.h. The random tests build a clip in the sink and the same
 * clip as a mask, draw, turn the recorded calls back into pixels with TakePicture and expect exact
 * equality. The other tests look at single recorded calls: their rectangles, pens, sources and
 * number. The sink carries its clip, modes and kept shapes from one draw to the next, so tests
 * that draw repeatedly rely on a fresh Rig or on the modes it sets.
 */
#include "raster/clip/raster_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/engine_settings.h"
#include "base/scope.h"
#include "pixel_model.h"
#include "raster/bitmaps/bitmap_holder.h"
#include "raster/clip/clip_tree.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_device.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"

namespace vrt::test {
namespace {

// Bounds are inclusive here, so this box covers all 48 by 48 pixels.
constexpr IntRect kWholeGrid{0, 0, kGrid - 1, kGrid - 1};

// A sink set up as for clipping a page.
struct Rig {
  // Printers, plotters and metafiles start by keeping fills. Turning that off lets a test draw the
  // same shape twice without the first hiding the second.
  explicit Rig(DeviceClass device_class = DeviceClass::Display) : device(device_class) {
    SetModes(PassThrough::Off, KeepDrawn::Nothing);
  }

  void SetModes(PassThrough pass_through, KeepDrawn keep_drawn) {
    // The second flag, display_defaults, has to be true: without it the sink replaces
    // KeepDrawn::Nothing by KeepDrawn::Fills. The stroke mode is passed on as the device set it.
    sink.SetRasterSinkFlags({true, true, pass_through, keep_drawn, sink.GetRasterSinkFlags().segment_strokes});
  }
  void Clip(const PolylineList& polygons, FillRule rule = FillRule::Alternate, RegionSetOp op = RegionSetOp::And) {
    // The new clip is put in place first, because that call also answers the node it replaces. The
    // first clip then stands alone, whatever op says. Later ones are combined with the earlier
    // clip as left operand, which matters for Diff: the earlier clip minus the new one.
    const ClipNodeIndex leaf = sink.AddClipPolygons(polygons, rule);
    const ClipNodeIndex previous = sink.SetRasterSinkNode(leaf);
    if (previous != kNoClipNode) sink.SetRasterSinkNode(sink.CombineClipNodes(previous, leaf, op));
  }
  bool Fill(const PolylineList& polygons, const CPen& pen = StockNullPen()) {
    return sink.FillPolygonsViaSink(polygons, StockBlackFill(), pen, FillPieces::Rectangles);
  }

  // The sink is built on the device, so the device is declared first and outlives it.
  RecordingDevice device;
  CRasterSink sink{device};
};

FillRule RandomRule(std::mt19937& random) { return random() % 2 ? FillRule::Winding : FillRule::Alternate; }

// Combines up to three random clips, and answers what they let through.
Mask ClipAtRandom(Rig& rig, std::mt19937& random) {
  Mask shown = Mask().set();
  for (unsigned level = 0, levels = random() % 4; level < levels; ++level) {
    const PolylineList polygons = RandomPolygons(random, kGrid - 1);
    const FillRule rule = RandomRule(random);
    // The first clip has to be And, as there is nothing to combine it with and the mask starts
    // full. Later clips are And about half the time, and otherwise a value from 2 to 5. An op that
    // none of the tests below names leaves the mask alone, so the model then expects the earlier
    // clip to stand unchanged.
    const auto op = level == 0 || random() % 2 ? RegionSetOp::And : static_cast<RegionSetOp>(2 + random() % 4);
    rig.Clip(polygons, rule, op);
    const Mask mask = AreaMask(polygons, rule);
    if (op == RegionSetOp::And) shown &= mask;
    if (op == RegionSetOp::Or) shown |= mask;
    if (op == RegionSetOp::Xor) shown ^= mask;
    if (op == RegionSetOp::Diff) shown &= ~mask;
  }
  return shown;
}

TEST(RasterSink, DrawsExactlyTheShapeAndTheClips) {
  std::mt19937 random(1);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    // With the device chosen by round % 2, four successive rounds go through all pairs of scan
    // setting and device class: 0 is a printer with vertical scans, 1 a display with them, 2 and 3
    // the same devices without.
    const ScopedValue vertical(Settings().allow_vertical_scans, round % 4 < 2);
    Rig rig(round % 2 ? DeviceClass::Display : DeviceClass::Printer);
    const Mask shown = ClipAtRandom(rig, random);
    const PolylineList shape = RandomPolygons(random, kGrid - 1);
    const CSolidFill fill(StockBlackColour, RandomRule(random));
    const Mask area = AreaMask(shape, fill.rule());
    const Mask outline = OutlineMask(shape);

    // Without a visible pen the fill takes the outline's pixels too, as AreaMask does.
    ASSERT_TRUE(rig.sink.FillPolygonsViaSink(shape, fill, StockNullPen(), FillPieces::Rectangles));
    const Picture alone = TakePicture(rig.device);
    ASSERT_EQ(alone.filled, area & shown);
    ASSERT_FALSE(alone.overdrawn);

    // With a pen the outline belongs to the stroke alone. Fill and stroke must neither overlap nor
    // leave a gap, which the two masks and the overdrawn flag check together.
    ASSERT_TRUE(rig.sink.FillPolygonsViaSink(shape, fill, StockBlackPen(), FillPieces::Rectangles));
    const Picture outlined = TakePicture(rig.device);
    ASSERT_EQ(outlined.filled, area & ~outline & shown);
    ASSERT_EQ(outlined.stroked, outline & shown);
    ASSERT_FALSE(outlined.overdrawn);

    Mask line;
    // A polyline is open, so unlike OutlineMask this leaves out the edge from the last point back
    // to the first.
    for (size_t i = 1; i < shape[0].size(); ++i) line |= EdgeMask(shape[0][i - 1], shape[0][i]);
    ASSERT_TRUE(rig.sink.StrokePolylineViaSink(shape[0], StockBlackPen()));
    ASSERT_EQ(TakePicture(rig.device).stroked, line & shown);
  }
}

// Here GDI paints on a real canvas and the pixels are read back, so the sides that GDI itself
// leaves out of a shape count as well.
TEST(RasterSink, GdiPaintsThePiecesOnThePixelsMeant) {
  std::mt19937 random(3);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const Canvas canvas(kGrid, kGrid);
    const auto device = MakeRef<CGdiDevice>(canvas.dc());
    CRasterSink sink(*device);
    const PolylineList clip = RandomPolygons(random, kGrid - 1);
    const PolylineList shape = RandomPolygons(random, kGrid - 1);
    sink.SetRasterSinkNode(sink.AddClipPolygons(clip, FillRule::Winding));
    sink.FillPolygonsViaSink(shape, CSolidFill(ColourFromCOLORREF(kRed)), StockBlackPen(), FillPieces::Rectangles);

    const Mask shown = AreaMask(clip, FillRule::Winding) & AreaMask(shape, FillRule::Alternate);
    const Mask outline = OutlineMask(shape);
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x) {
        const size_t bit = BitOf({x, y});
        // Pixels outside the clip or the shape keep the white background, and the black outline
        // wins over the red fill.
        ASSERT_EQ(canvas.At(x, y), !shown[bit] ? kWhite : outline[bit] ? kBlack : kRed) << x << ", " << y;
      }
    }
  }
}

TEST(RasterSink, BlitsCoverExactlyTheClipAndKeepTheirSource) {
  std::mt19937 random(2);
  for (int round = 0; round < 60; ++round) {
    Rig rig;
    const Mask shown = ClipAtRandom(rig, random);
    // A single pixel, a single row and a full block take turns, the block in two rounds of four.
    const IntSize size = round % 4 == 0 ? IntSize{1, 1} : round % 4 == 1 ? IntSize{30, 1} : IntSize{30, 20};
    rig.sink.SetBlitSource({.is_device = true, .device = &rig.device});
    ASSERT_TRUE(rig.sink.ClipBlitRect({10, 20}, size, {110, 220}, SRCAND, false));
    Mask copied;
    for (const DeviceCall& call : rig.device.calls) {
      ASSERT_EQ(call.op, DeviceOp::BlitFromDevice);
      ASSERT_EQ(call.rop, DWORD{SRCAND});
      // Each piece has to keep the offset between the origins: {110, 220} less {10, 20}. A piece
      // cut at its left or top must move its source along with it.
      ASSERT_EQ(call.source.TopLeft() - call.rect.TopLeft(), (IntPoint{100, 200}));
      // Xor rather than or: a pixel copied twice cancels out, so an overlap fails the comparison
      // below just as a gap does.
      copied ^= BoxMask({call.rect.left, call.rect.top, call.rect.right - 1, call.rect.bottom - 1});
    }
    ASSERT_EQ(copied, BoxMask({10, 20, 9 + size.width, 19 + size.height}) & shown);
  }
}

// Devices and GDI bitmaps leave out the right and bottom sides of a rectangle; engine bitmaps and patterns do not.
TEST(RasterSink, APieceTakesTheEdgesThatItsSourceExpects) {
  // The sink is only handed the address, and the recording device draws nothing from it, so an
  // empty holder will do.
  const BitmapHolder bitmap;
  const struct {
    BlitSource source;
    DeviceOp blit;
    DeviceOp stretch;
    IntRect blit_rect;
    IntRect stretch_rect;
    IntRect stretch_source;
  } cases[] = {
      {{.is_device = true},
       DeviceOp::BlitFromDevice,
       DeviceOp::StretchFromDevice,
       {10, 20, 11, 21},
       {10, 20, 30, 21},
       {120, 205, 160, 206}},
      {{.bitmap = &bitmap, .is_gdi_bitmap = true},
       DeviceOp::BlitBitmap,
       DeviceOp::StretchBitmap,
       {10, 20, 11, 21},
       {10, 20, 30, 21},
       {120, 205, 160, 206}},
      {{.bitmap = &bitmap},
       DeviceOp::BlitBitmap,
       DeviceOp::StretchBitmap,
       {10, 20, 10, 20},
       {10, 20, 29, 20},
       {120, 205, 159, 205}},
      {{}, DeviceOp::PatternBlit, DeviceOp::PatternBlit, {10, 20, 10, 20}, {10, 20, 29, 20}, {}},
  };
  for (const auto& [source, blit, stretch, blit_rect, stretch_rect, stretch_source] : cases) {
    SCOPED_TRACE(ToNumber(blit));
    Rig rig;
    rig.Clip({BoxPolygon({10, 20, 29, 20})});
    BlitSource with_rects = source;
    with_rects.stretch_destination = {0, 0, 40, 40};
    with_rects.stretch_source = {100, 200, 180, 210};
    rig.sink.SetBlitSource(with_rects);
    // First a plain copy of one pixel inside the clip, then a stretch of the whole destination,
    // which the clip cuts down to one row of 20 pixels.
    ASSERT_TRUE(rig.sink.ClipBlitRect({10, 20}, {1, 1}, {110, 220}, SRCPAINT, false));
    ASSERT_TRUE(rig.sink.ClipBlitRect({0, 0}, {40, 40}, {}, SRCPAINT, true));
    ASSERT_EQ(rig.device.calls.size(), 2u);
    EXPECT_EQ(rig.device.calls[0].op, blit);
    EXPECT_EQ(rig.device.calls[0].rect, blit_rect);
    // A pattern has no source, so its source point is not compared.
    if (blit != DeviceOp::PatternBlit) {
      EXPECT_EQ(rig.device.calls[0].source.TopLeft(), (IntPoint{110, 220}));
    }
    EXPECT_EQ(rig.device.calls[1].op, stretch);
    EXPECT_EQ(rig.device.calls[1].rect, stretch_rect);
    EXPECT_EQ(rig.device.calls[1].source, stretch_source);
    EXPECT_EQ(rig.device.calls[1].rop, DWORD{SRCPAINT});
  }
}

TEST(RasterSink, AStretchedPieceReadsItsShareOfTheSourceAndAtLeastOnePixel) {
  Rig rig;
  rig.Clip({BoxPolygon({10, 20, 29, 20})});
  rig.sink.SetBlitSource(
      {.is_device = true, .stretch_destination = {0, 0, 40, 40}, .stretch_source = {100, 200, 180, 210}});
  ASSERT_TRUE(rig.sink.ClipBlitRect({0, 0}, {40, 40}, {}, SRCCOPY, true));
  ASSERT_EQ(rig.device.calls.size(), 1u);
  EXPECT_EQ(rig.device.calls[0].rect, (IntRect{10, 20, 30, 21}));
  EXPECT_EQ(rig.device.calls[0].source, (IntRect{120, 205, 160, 206}));
}

TEST(RasterSink, ASquareIsOnePiece) {
  Rig rig;
  rig.sink.FillRectViaSink({0, 0, 10, 10}, StockBlackFill(), StockNullPen(), FillPieces::Rectangles);
  rig.sink.FillRectViaSink({0, 0, 10, 10}, StockBlackFill(), StockNullPen(), FillPieces::Bands);
  ASSERT_EQ(rig.device.calls.size(), 2u);
  // The box includes its last row and column, while the recorded rectangle excludes them: 0 to 10
  // becomes 0 to 11.
  EXPECT_EQ(rig.device.calls[0].shapes.front().rect, (IntRect{0, 0, 11, 11}));
  // As a band the same square is a closed polygon, with its far corners at 11 too. The null pen
  // keeps it from gaining an outline.
  EXPECT_EQ(rig.device.calls[1].points, (Polyline{{0, 0}, {0, 11}, {11, 11}, {11, 0}}));
  EXPECT_TRUE(rig.device.calls[1].closed);
  EXPECT_EQ(rig.device.calls[1].fill->type(), FillType::Solid);
  EXPECT_EQ(rig.device.calls[1].pen->type(), PenType::Null);
}

TEST(RasterSink, APlotterFillsWithOneZigzagOfTheFillsColour) {
  RecordingDevice plotter(DeviceClass::Plotter);
  // The sink is made without a Rig, whose modes would switch on area output, which a plotter
  // starts without.
  CRasterSink sink(plotter);
  const CSolidFill fill(ColourValue{Rgb{1, 2, 3}});
  sink.FillRectViaSink({0, 0, 9, 2}, fill, StockNullPen(), FillPieces::Rectangles);
  ASSERT_EQ(plotter.calls.size(), 1u);
  // Three rows become one polyline that turns round at each end, so the pen need not be lifted
  // between rows.
  EXPECT_EQ(plotter.calls[0].points, (Polyline{{0, 0}, {9, 0}, {9, 1}, {0, 1}, {0, 2}, {9, 2}}));
  EXPECT_EQ(ColourToRGB(plotter.calls[0].pen->GetColour()), (Rgb{1, 2, 3}));

  // The line climbs over rows 10 to 13, one run on each. Drawn in full, their ends would make 8
  // points.
  sink.StrokePolylineViaSink(Polyline{{0, 10}, {100, 13}}, StockBlackPen());
  EXPECT_LT(plotter.calls.back().points.size(), 8u) << "the four runs are thinned";
}

TEST(RasterSink, DashesThatTheDeviceLacksAreDrawnSolid) {
  Rig rig;
  for (const auto& [index, expected] : {std::pair{4, 4}, {5, 0}, {43, 0}}) {
    // Dash 4 is passed on as it is, while 5 and 43 fall back to 0, the solid line.
    rig.sink.StrokePolylineViaSink(Polyline{{0, 0}, {9, 0}}, CColourPen(index, StockBlackColour));
    EXPECT_EQ(rig.device.calls.back().pen->dash_index(), expected);
    // After each stroke the device is left with the null pen selected, not with the pen made for
    // the stroke.
    EXPECT_EQ(rig.device.drawing.pen, &StockNullPen());
  }
}

// The lowest line that the pieces reach.
int32_t LowestDrawn(const RecordingDevice& device) {
  // Answers INT32_MIN when nothing was drawn, which passes the upper limit in the test below. A
  // rectangle's bottom is one past its last line, so results are exact only to a line.
  int32_t lowest = INT32_MIN;
  for (const DeviceCall& call : device.calls) {
    for (const IntPoint point : call.points) lowest = std::max(lowest, point.y);
    for (const ShapeRecord& shape : call.shapes) lowest = std::max(lowest, shape.rect.bottom);
  }
  return lowest;
}

// A tall stroke or fill through a clip takes a sweep of 100,000 lines: a small allowance stops it a little way down,
// and the call fails.
TEST(RasterSink, ASpentWorkAllowanceStopsTheSweepMidway) {
  constexpr int32_t kTall = 100'000;
  const Polyline column{{0, 0}, {3, 0}, {3, kTall}, {0, kTall}};
  const auto draw = [&](Rig& rig, bool filled) {
    // The clip contains the column with room to spare, so it cuts nothing off but still has to be
    // evaluated.
    rig.Clip({{{-1, -1}, {10, -1}, {10, kTall + 1}, {-1, kTall + 1}}});
    if (filled) return rig.Fill({column});
    // The two points from index 1 are the column's right side, a vertical line from {3, 0} to {3,
    // kTall}.
    return rig.sink.StrokePolylineViaSink(PointSpan(column).subspan(1, 2), StockBlackPen());
  };
  for (const bool filled : {false, true}) {
    SCOPED_TRACE(filled);
    Rig whole;
    ASSERT_TRUE(draw(whole, filled));
    EXPECT_GE(LowestDrawn(whole.device), kTall);

    Rig cut;
    {
      // The allowance holds only within this block, so the checks and the second draw below run
      // without it.
      const ScopedWorkAllowance allowance(std::chrono::milliseconds(1));
      EXPECT_FALSE(draw(cut, filled));
    }
    EXPECT_TRUE(cut.sink.failed());
    // A straight stroke is one piece, which is not drawn at all.
    EXPECT_TRUE(!filled || LowestDrawn(cut.device) > 0);
    // The margin is wide because the line reached in a millisecond depends on the machine.
    EXPECT_LT(LowestDrawn(cut.device), kTall / 4);
    // The sink works again under a new allowance.
    cut.device.calls.clear();
    EXPECT_TRUE(draw(cut, filled));
  }
}

// On a metafile an outline is stroked edge by edge, and each pixel of a long run is checked against those stroked.
TEST(RasterSink, TheAllowancePaysForEveryPixelOfAnOutlineStrokedEdgeByEdge) {
  constexpr int32_t kWide = 100'000;
  // The shape is two lines high and 200,001 pixels wide. Its sweep alone is short, so the
  // allowance can only run out if the pixels along each line are charged for.
  const Polyline thin{{-kWide, 0}, {kWide, 0}, {kWide, 1}, {-kWide, 1}};
  Rig rig(DeviceClass::Metafile);
  ASSERT_TRUE(rig.sink.GetRasterSinkFlags().segment_strokes);
  rig.Clip({{{-kWide, -5}, {kWide, -5}, {kWide, 5}, {-kWide, 5}}});
  const ScopedWorkAllowance allowance(std::chrono::milliseconds(1));
  EXPECT_FALSE(rig.sink.FillPolygonsViaSink({&thin, 1}, StockNullFill(), StockBlackPen(), FillPieces::Bands));
}

// The flags are listed in the order area output, display defaults, pass-through, keep mode and
// segment strokes.
TEST(RasterSink, ModesStartByDeviceAndAnEmptyKeepModeFollowsTheDisplayBit) {
  const struct {
    DeviceClass device_class;
    RasterSinkFlags flags;
  } defaults[] = {
      {DeviceClass::Display, {true, true, PassThrough::Off, KeepDrawn::Nothing, false}},
      {DeviceClass::Printer, {true, false, PassThrough::Off, KeepDrawn::Fills, true}},
      {DeviceClass::Metafile, {true, false, PassThrough::Off, KeepDrawn::Fills, true}},
      {DeviceClass::Plotter, {false, false, PassThrough::Off, KeepDrawn::Fills, true}},
  };
  for (const auto& [device_class, flags] : defaults) {
    RecordingDevice device(device_class);
    EXPECT_EQ(CRasterSink(device).GetRasterSinkFlags(), flags) << ToNumber(device_class);
  }

  Rig rig;
  // No keep mode is named and the display bit is off, so the mode turns into Fills.
  rig.sink.SetRasterSinkFlags({.area_output = true, .segment_strokes = true});
  EXPECT_EQ(rig.sink.GetRasterSinkFlags().keep_drawn, KeepDrawn::Fills);
  const RasterSinkFlags previous = rig.sink.SetRasterSinkFlags({.area_output = true, .display_defaults = true});
  // Segment strokes were asked for above, but on a display they read back as false.
  EXPECT_EQ(previous, (RasterSinkFlags{true, false, PassThrough::Off, KeepDrawn::Fills, false}));
  EXPECT_EQ(rig.sink.GetRasterSinkFlags().keep_drawn, KeepDrawn::Nothing);
}

// A display leaves out the last pixel of a line, so the line is drawn one pixel longer, even a line of one pixel.
TEST(RasterSink, PolygonsOfFewerThanThreePointsAreStrokedAsLines) {
  const struct {
    Polyline polygon;
    Polyline drawn;
  } cases[] = {
      {{{2, 2}, {9, 2}}, {{2, 2}, {10, 2}}},
      {{{5, 5}, {5, 5}}, {{5, 5}, {6, 5}}},
      {{{5, 5}}, {}},
  };
  for (const auto& [polygon, drawn] : cases) {
    Rig rig;
    ASSERT_TRUE(rig.sink.FillPolygonViaSink(polygon, StockBlackFill(), StockBlackPen(), FillPieces::Rectangles));
    if (drawn.empty()) {
      // One point makes no line, so nothing is drawn, yet the call succeeds.
      EXPECT_TRUE(rig.device.calls.empty());
      continue;
    }
    ASSERT_EQ(rig.device.calls.size(), 1u);
    EXPECT_EQ(rig.device.calls[0].points, drawn);
    EXPECT_FALSE(rig.device.calls[0].closed);
    // The solid fill that was passed in is dropped: the call is an open line with a null fill.
    EXPECT_EQ(rig.device.calls[0].fill->type(), FillType::Null);
  }
}

TEST(RasterSink, KeptShapesHideLaterOnes) {
  const PolylineList triangle{{{5, 5}, {40, 12}, {20, 40}}};
  // This line runs below the triangle, whose lowest point is at 40, so the triangle never hides
  // it.
  const Mask line = EdgeMask({0, 45}, {45, 43});
  for (const KeepDrawn keep : {KeepDrawn::Nothing, KeepDrawn::Fills, KeepDrawn::Everything}) {
    Rig rig;
    rig.SetModes(PassThrough::Off, keep);
    rig.Fill(triangle);
    rig.sink.StrokePolylineViaSink(Polyline{{0, 45}, {45, 43}}, StockBlackPen());
    // Only the calls are forgotten. What the sink has kept stays, and the fill of the whole grid
    // shows it as holes.
    rig.device.calls.clear();
    rig.Fill({BoxPolygon(kWholeGrid)});
    Mask hidden;
    if (keep != KeepDrawn::Nothing) hidden |= AreaMask(triangle, FillRule::Alternate);
    if (keep == KeepDrawn::Everything) hidden |= line;
    // Nothing leaves no holes, Fills leaves the triangle, and Everything leaves the triangle and
    // the line.
    EXPECT_EQ(TakePicture(rig.device).filled, ~hidden);
  }
}

TEST(RasterSink, OnlyUncutShapesPassThrough) {
  Rig rig;
  rig.Clip({BoxPolygon({0, 0, 30, 30})});
  // Touches the clip's last column and row, both 30. Clip bounds are inclusive, so it still counts
  // as uncut; moving one point to 31 below is enough to cut it.
  const Polyline inside{{0, 0}, {30, 5}, {10, 30}};
  const auto draw = [&rig](const Polyline& polygon) {
    rig.device.calls.clear();
    EXPECT_TRUE(rig.sink.FillPolygonViaSink(polygon, StockBlackFill(), StockBlackPen(), FillPieces::Rectangles));
    return rig.sink.TakePassThroughFlag();
  };

  rig.SetModes(PassThrough::Report, KeepDrawn::Nothing);
  // In Report mode an uncut polygon is only reported. Nothing reaches the device, and drawing it
  // is left to the caller.
  EXPECT_TRUE(draw(inside));
  EXPECT_TRUE(rig.device.calls.empty());
  EXPECT_FALSE(draw({{0, 0}, {31, 5}, {10, 30}}));
  // The same polygon given as a list succeeds too, but is not reported.
  EXPECT_TRUE(rig.Fill({inside}));
  EXPECT_FALSE(rig.sink.TakePassThroughFlag());

  rig.SetModes(PassThrough::Draw, KeepDrawn::Nothing);
  // In Draw mode the sink hands the polygon to the device itself, whole and in one call, so there
  // is nothing to report.
  EXPECT_FALSE(draw(inside));
  ASSERT_EQ(rig.device.calls.size(), 1u);
  EXPECT_EQ(rig.device.calls[0].points, inside);
  EXPECT_EQ(rig.device.calls[0].fill->type(), FillType::Solid);

  rig.device.calls.clear();
  rig.sink.SetBlitSource({.is_device = true});
  // The blit lies within the clip and also goes out as one call: {2, 3} plus {5, 4} gives the far
  // corner {7, 7}.
  EXPECT_TRUE(rig.sink.ClipBlitRect({2, 3}, {5, 4}, {100, 200}, SRCCOPY, false));
  EXPECT_FALSE(rig.sink.TakePassThroughFlag());
  ASSERT_EQ(rig.device.calls.size(), 1u);
  EXPECT_EQ(rig.device.calls[0].rect, (IntRect{2, 3, 7, 7}));
  EXPECT_EQ(rig.device.calls[0].source.TopLeft(), (IntPoint{100, 200}));
}

TEST(RasterSink, EmptyShapesSucceedAndOversizedOnesFailWithoutHarm) {
  Rig rig;
  // No polygons, polygons without points and a polyline of one point all have nothing to draw, and
  // that is not a failure.
  EXPECT_TRUE(rig.Fill({}));
  EXPECT_TRUE(rig.Fill({{}, {}}, StockBlackPen()));
  EXPECT_TRUE(rig.sink.StrokePolylineViaSink(Polyline{{1, 1}}, StockBlackPen()));
  // Over the limit on points the call is refused before anything reaches the device.
  EXPECT_FALSE(rig.Fill({Polyline(kMaxOutlinePoints + 2)}));
  EXPECT_TRUE(rig.sink.failed());
  EXPECT_TRUE(rig.device.calls.empty());
  EXPECT_TRUE(rig.Fill({BoxPolygon(kWholeGrid)}));
  // The failure does not stick: the next fill succeeds, clears it and covers every pixel.
  EXPECT_FALSE(rig.sink.failed());
  EXPECT_TRUE(TakePicture(rig.device).filled.all());
}

TEST(RasterSink, ReleasedClipsMakeRoomForAnyNumberOfOthers) {
  Rig rig;
  rig.Clip({BoxPolygon({0, 0, 9, 9})});
  for (int i = 0; i < 20'000; ++i) {
    // The mark is taken before the clip is added, so releasing it drops that clip alone and brings
    // back the first one.
    const ClipMark mark = rig.sink.MarkClips();
    rig.Clip({BoxPolygon({i % 10, 5, 20, 20})});
    rig.Fill({BoxPolygon(kWholeGrid)});
    rig.sink.ReleaseClips(mark);
    ASSERT_EQ(rig.device.calls.size(), 1u);
    // The visible box is 0 to 9 cut with i % 10 to 20 across and 5 to 20 down, with the far sides
    // excluded. Had an earlier clip survived its release, the left side would stay at 9 once i had
    // reached 9.
    ASSERT_EQ(rig.device.calls[0].shapes.front().rect, (IntRect{i % 10, 5, 10, 10}));
    rig.device.calls.clear();
  }
}

TEST(RasterSink, TheDeepestNestingIsEvaluatedAndADeeperOneRefused) {
  Rig rig;
  ClipNodeIndex node = rig.sink.AddClipPolygons(PolylineList{BoxPolygon({2, 2, 6, 6})}, FillRule::Alternate);
  // The leaf and kMaxClipNodes - 1 combinations use up all nodes. Both operands are the same node,
  // so a walk that followed each of them separately would double its work at every level.
  for (size_t i = 1; i < kMaxClipNodes; ++i) node = rig.sink.CombineClipNodes(node, node, RegionSetOp::And);
  EXPECT_EQ(rig.sink.CombineClipNodes(node, node, RegionSetOp::And), kNoClipNode);
  EXPECT_TRUE(rig.sink.failed());
  // The refusal leaves the existing nodes usable, and a box combined with itself by And is still
  // that box.
  rig.sink.SetRasterSinkNode(node);
  rig.Fill({BoxPolygon(kWholeGrid)});
  EXPECT_EQ(TakePicture(rig.device).filled, BoxMask({2, 2, 6, 6}));
}

TEST(RasterSink, FiftyThousandPointsAreDrawnWhole) {
  // 256 turns around the centre, which overlap edges by the thousand, and then a spike.
  PolylineList shape(1);
  for (int i = 0; i < 50'000; ++i) {
    // About 195 points make one turn of radius 18, so neighbouring points lie close together and
    // often share a pixel.
    const double angle = 2 * std::numbers::pi * 256 * i / 50'000;
    shape[0].push_back({static_cast<int>(20 + 18 * std::cos(angle)), static_cast<int>(20 + 18 * std::sin(angle))});
  }
  shape[0].push_back({47, 47});
  Rig rig(DeviceClass::Printer);
  rig.Clip({BoxPolygon(kWholeGrid)});
  // Under the Winding rule the overlapping turns count as inside; under Alternate an even number
  // of them would cancel out.
  ASSERT_TRUE(rig.sink.FillPolygonsViaSink(shape, CSolidFill(StockBlackColour, FillRule::Winding), StockBlackPen(),
                                           FillPieces::Rectangles));
  const Picture picture = TakePicture(rig.device);
  EXPECT_EQ(picture.stroked, OutlineMask(shape));
  EXPECT_TRUE(picture.stroked[BitOf({47, 47})]);
  // The corners of this box are about 14 pixels from the centre, well inside the circle, so no
  // outline pixel falls in it and the fill must cover it completely.
  EXPECT_EQ(picture.filled & BoxMask({10, 10, 30, 30}), BoxMask({10, 10, 30, 30}));
}

TEST(RasterSink, CoordinatesAtTheLimitsCostOnlyWhatIsShown) {
  // The sloping side runs along x = y from one end of the int32 range to the other, and the shape
  // lies where y is at least x. Its sides are longer than an int32 can hold.
  const PolylineList half_plane{{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}}};
  Rig rig(DeviceClass::Printer);
  rig.Clip({BoxPolygon(kWholeGrid)});
  rig.Fill(half_plane, StockBlackPen());
  const Picture picture = TakePicture(rig.device);
  // Within the grid only the diagonal of the outline shows; the other two sides lie far outside.
  EXPECT_EQ(picture.stroked, EdgeMask({0, 0}, {47, 47}));
  EXPECT_EQ(picture.filled | picture.stroked, AreaMask({{{0, 0}, {47, 47}, {0, 47}}}, FillRule::Alternate));

  RecordingDevice window;
  // No small clip is set this time, so only the device's bounds of 101 lines limit the sweep.
  window.clip_bounds = {0, 0, 100, 100};
  CRasterSink sink(window);
  sink.SetRasterSinkNode(sink.AddClipPolygons(half_plane, FillRule::Alternate));
  sink.FillPolygonsViaSink(half_plane, StockBlackFill(), StockNullPen(), FillPieces::Rectangles);
  // The shape's width differs on each of the 101 lines, so each needs a piece of its own. A sweep
  // over the shape's full height would take billions of lines.
  EXPECT_GT(window.calls.size(), 100u);
  EXPECT_LT(window.calls.size(), 110u);
}

}  // namespace
}  // namespace vrt::test
