/*
 * Scans one square twice and checks the pattern rectangle that reaches a recording device. A scan
 * runs in the order PrepareScan, StartScanConversion, FlushSegments, and the calls are inspected
 * only after the flush.
 */
#include "raster/clip/scan_converter.h"

#include <gtest/gtest.h>

#include "raster/clip/raster_sink.h"
#include "support/geometry_printers.h"
#include "support/recording_device.h"

namespace vrt::test {
namespace {

// A square's outline covers its edges, and its interior what lies between them.
TEST(ScanConverter, PatternRectanglesAreInclusive) {
  const struct {
    Flags<FillKind> kind;
    IntRect rect;
  } cases[] = {
      {FillKind::Outline | FillKind::Interior, {0, 0, 10, 10}},
      {FillKind::Interior, {1, 1, 9, 9}},
  };
  for (const auto& [kind, rect] : cases) {
    RecordingDevice device;
    CRasterSink output(device);
    ScanConverter scan(output, device.record(), device.clip_bounds);
    // Corners at 0 and 10 span 11 pixels inclusively; without the outline, pixels 1 to 9 remain.
    const PolylineList square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    ASSERT_TRUE(scan.PrepareScan(StoredOutline::StorePolygonSet(square, FillRule::Alternate), KeepDrawn::Nothing));
    EXPECT_TRUE(scan.StartScanConversion(kind, {.alternate = true}, {.kind = OutputKind::PatternRects}));
    scan.FlushSegments();
    // The rows of the square must arrive merged into one rectangle.
    ASSERT_EQ(device.calls.size(), 1u);
    EXPECT_EQ(device.calls[0].op, DeviceOp::PatternBlit);
    EXPECT_EQ(device.calls[0].rect, rect);
    EXPECT_EQ(device.calls[0].rop, DWORD{SRCCOPY});
  }
}

}  // namespace
}  // namespace vrt::test
