/*
 * Chains the sweep stages together: the scanner finds spans, the coalescer stacks them into
 * rectangles, and for the Decompose functions the band merger joins those into polygons. Each
 * stage hands its output on through a virtual method, and a false answer travels back the same way
 * to stop the scan.
 */
#include "raster/scan/polygon_sweeps.h"

#include "raster/scan/band_merger.h"
#include "raster/scan/span_coalescer.h"

namespace vrt {
namespace {

class SpanDriver final : public CPolygonScanner, public CSpanCoalescer {
 public:
  SpanDriver(const RectCallback& callback, const ScanOptions& options)
      : CPolygonScanner(options), callback_(callback) {}

 private:
  bool AddSpan(int32_t x1, int32_t x2, int32_t row) override { return CoalesceSpan(x1, x2, row); }
  bool EmitRect(const IntRect& rect) override { return callback_(rect); }

  // Only a reference, which suffices because the driver lives no longer than the call that
  // received the callback.
  const RectCallback& callback_;
};

class BandDriver final : public CBandMerger {
 public:
  explicit BandDriver(const BandCallback& callback) : callback_(callback) {}

 private:
  bool EmitBand(PointSpan points) override { return callback_(points); }

  const BandCallback& callback_;
};

}  // namespace

bool ScanPolygonListSpans(std::span<const Polyline> polygons, const RectCallback& callback,
                          const ScanOptions& options) {
  SpanDriver driver(callback, options);
  // The last rectangles are still pending when the scan ends, and they are flushed only if nothing
  // stopped it.
  return driver.ScanPolygons(polygons) && driver.FlushSpanRects();
}

bool ScanPolylineSpans(const Polyline& polygon, const RectCallback& callback, const ScanOptions& options) {
  return ScanPolygonListSpans({&polygon, 1}, callback, options);
}

bool DecomposePolygonList(std::span<const Polyline> polygons, const BandCallback& callback,
                          const ScanOptions& options) {
  BandDriver driver(callback);
  const auto add_to_bands = [&driver](const IntRect& rect) { return driver.AddRectToBands(rect, rect.bottom); };
  // This call has already flushed its rectangles when it returns, so the bands are complete before
  // FlushBands. After a stop, the open bands are dropped with the driver.
  if (!ScanPolygonListSpans(polygons, add_to_bands, options)) return false;
  driver.FlushBands();
  return true;
}

bool DecomposePolyline(const Polyline& polygon, const BandCallback& callback, const ScanOptions& options) {
  return DecomposePolygonList({&polygon, 1}, callback, options);
}

}  // namespace vrt
