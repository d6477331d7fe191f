/*
 * Tests hatching at two levels: the end points that MakeHatchLines computes for a box, and the
 * pixels that ScanConverter strokes for a hatched shape. The second test draws the hatch directly
 * and then by a sweep, keeps the shape, and fills the whole grid to see what the kept shape hides.
 */
#include <gtest/gtest.h>

#include "pixel_model.h"
#include "raster/clip/raster_sink.h"
#include "raster/clip/scan_converter.h"

namespace vrt::test {
namespace {

TEST(SinkHatch, LinesAreTwoMillimetresApartAndCentred) {
  const DeviceRecord device = RecordingDevice().record();
  const struct {
    int32_t style;
    PointBuffer ends;
  } cases[] = {
      {HS_HORIZONTAL, {{0, 6}, {20, 6}}},
      {HS_CROSS, {{6, 0}, {6, 12}, {14, 0}, {14, 12}, {0, 6}, {20, 6}}},
      {HS_BDIAGONAL, {{6, 0}, {-6, 12}, {17, 0}, {5, 12}, {28, 0}, {16, 12}}},
      {HS_FDIAGONAL, {{-6, 0}, {6, 12}, {5, 0}, {17, 12}, {16, 0}, {28, 12}}},
      {99, {}},
  };
  for (const auto& [style, ends] : cases)
    EXPECT_EQ(MakeHatchLines({0, 0, 20, 12}, HatchStyleToKind(style), device), ends);
  // A default device record gives an empty list, which still counts as a result, whereas a box
  // across the whole int32 range gives none.
  EXPECT_EQ(MakeHatchLines({0, 0, 20, 12}, SinkHatchKind::Cross, DeviceRecord{}), PointBuffer{});
  EXPECT_FALSE(MakeHatchLines({INT32_MIN, 0, INT32_MAX, 12}, SinkHatchKind::DiagonalCross, device));
}

TEST(SinkHatch, StaysInsideItsShapeAndOnceKeptHidesOnlyItsLines) {
  RecordingDevice device;
  CRasterSink output(device);
  ScanConverter scan(output, device.record(), device.clip_bounds);
  const PolylineList shape{{{0, 0}, {40, 10}, {20, 30}}};
  const Mask outline = OutlineMask(shape);
  Mask lines;
  for (const int y : {5, 13, 21, 29}) lines |= BoxMask({0, y, 40, y});
  // Hatch lines stop short of the outline, so its pixels are taken out.
  lines &= AreaMask(shape, FillRule::Alternate) & ~outline;

  ASSERT_TRUE(scan.PrepareScan(StoredOutline::StorePolygonSet(shape, FillRule::Alternate), KeepDrawn::Fills,
                               {.hatch = SinkHatchKind::Horizontal, .interior_covered = false}));
  scan.StrokeShapeHatchLines();
  scan.FlushSegments();
  EXPECT_EQ(TakePicture(device).stroked, lines);
  // The sweep has to yield the same lines as the direct strokes above.
  scan.StartScanConversion(FillKind::Hatch, {}, {});
  scan.FlushSegments();
  EXPECT_EQ(TakePicture(device).stroked, lines);
  ASSERT_TRUE(scan.FinishScan(true));

  const PolylineList all{BoxPolygon({0, 0, kGrid - 1, kGrid - 1})};
  ASSERT_TRUE(scan.PrepareScan(StoredOutline::StorePolygonSet(all, FillRule::Alternate), KeepDrawn::Fills));
  scan.StartScanConversion(FillKind::Outline | FillKind::Interior, {}, {.kind = OutputKind::RectShapes});
  scan.FlushSegments();
  // The first scan said that its interior is not covered, so the gaps between its lines stay open
  // to this fill.
  EXPECT_EQ(TakePicture(device).filled, ~(outline | lines));
}

}  // namespace
}  // namespace vrt::test
