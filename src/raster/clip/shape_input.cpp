// The operations through which shapes enter the raster sink.
#include <utility>

#include "base/checked.h"
#include "base/scope.h"
#include "raster/clip/raster_sink.h"
#include "raster/clip/scan_converter.h"
#include "render/device/work_allowance.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

// Devices take a colour pen's dash index for a GDI pen style, and the next style is the invisible one.
constexpr int32_t kLastDeviceDashIndex = 4;

// Draws each finished band as a closed polygon and asks the work allowance before a band is
// thinned.
class BandOutput final : public CBandMerger {
 public:
  BandOutput(SinkOutput& output, Orientation orientation)
      : CBandMerger(orientation == Orientation::Columns), output_(output) {}

 private:
  bool EmitBand(PointSpan points) override { return output_.DrawPolygon(points, true); }
  bool MayThinBand(size_t points) override { return ScopedWorkAllowance::SpendOnReduction(points); }

  SinkOutput& output_;
};

// Neighbouring lines run in opposite directions, so that a run starts near the end of the one
// before and both can join one polyline.
ScanOrder ZigzagOrder(const IntRect& bounds) { return {.orientation = ChooseOrientation(bounds), .alternate = true}; }

}  // namespace

// Makes a fill and a pen current on the device, and the null ones afterwards.
class CRasterSink::ScopedPaint : Pinned {
 public:
  ScopedPaint(SinkOutput& output, const CFill& fill, const CPen& pen) : output_(output) {
    // Such a pen is replaced by one of the same colour with dash index 0. It is a member so that
    // it lives as long as it is current.
    if (pen.type() == PenType::Colour && pen.dash_index() > kLastDeviceDashIndex) solid_.emplace(0, pen.GetColour());
    output_.SetDeviceFill(fill);
    output_.SetDevicePen(solid_ ? *solid_ : pen);
  }
  ~ScopedPaint() {
    output_.SetDeviceFill(StockNullFill());
    output_.SetDevicePen(StockNullPen());
  }

 private:
  SinkOutput& output_;
  std::optional<CColourPen> solid_;
};

// Turns the outcome of an attempt into the answer of the call. The arguments are evaluated first,
// so the attempt has already put back the null fill and pen when `draw_whole` runs. That is why
// the callers that need paint set it again there.
template <typename DrawWhole>
bool CRasterSink::Conclude(SinkResult result, DrawWhole draw_whole) {
  if (result == SinkResult::NotCut) {
    if (flags_.pass_through == PassThrough::Draw) {
      draw_whole();
    } else {
      // Only Report gets here, since NotCut is not returned when the mode is Off.
      passed_through_ = true;
    }
  }
  failed_ = result == SinkResult::Failed;
  return !failed_;
}

bool CRasterSink::FillPolygonsViaSink(std::span<const Polyline> polygons, const CFill& fill, const CPen& pen,
                                      FillPieces pieces, const std::optional<IntRect>& bounds) {
  // With the test off, NotCut cannot come back, so the result needs no Conclude.
  const ScopedValue no_test(flags_.pass_through, PassThrough::Off);
  failed_ = FillAndStrokePolygons(polygons, fill, pen, pieces, bounds) == SinkResult::Failed;
  return !failed_;
}

bool CRasterSink::FillPolygonViaSink(const Polyline& polygon, const CFill& fill, const CPen& pen, FillPieces pieces,
                                     const std::optional<IntRect>& bounds) {
  // Fewer than three points enclose nothing, so the fill is left out and the line stays open.
  if (polygon.size() < 3) return StrokePolylineViaSink(polygon, pen, bounds);
  return Conclude(FillAndStrokePolygons({&polygon, 1}, fill, pen, pieces, bounds), [&] {
    const ScopedPaint paint(*this, fill, pen);
    DrawPolygon(polygon, true);
  });
}

bool CRasterSink::StrokePolylineViaSink(PointSpan points, const CPen& pen, const std::optional<IntRect>& bounds) {
  return Conclude(points.size() < 2 ? SinkResult::Done : StrokePolyline(points, pen, bounds), [&] {
    const ScopedPaint paint(*this, StockNullFill(), pen);
    DrawPolygon(points, false);
  });
}

bool CRasterSink::FillRectViaSink(const IntRect& rect, const CFill& fill, const CPen& pen, FillPieces pieces) {
  const Polyline corners{rect.TopLeft(), {rect.left, rect.bottom}, rect.BottomRight(), {rect.right, rect.top}};
  return Conclude(FillAndStrokePolygons({&corners, 1}, fill, pen, pieces, std::nullopt), [&] {
    const ScopedPaint paint(*this, fill, pen);
    DrawRectPiece(rect);
  });
}

bool CRasterSink::ClipBlitRect(IntPoint origin, IntSize size, IntPoint source, uint32_t rop, bool stretched) {
  // Both corners belong to the rectangle: origin 10 and width 5 end at 14, and width 0 ends at 9,
  // which is empty. The sum is made in 64 bits and then limited, so that a far origin does not
  // wrap round.
  const IntRect rect{origin.x, origin.y, SaturateToInt32(int64_t{origin.x} + size.width - 1),
                     SaturateToInt32(int64_t{origin.y} + size.height - 1)};
  const PieceFormat format{.kind = stretched ? OutputKind::StretchRects : OutputKind::BlitRects,
                           .source_offset = source - origin,
                           .rop = rop};
  return Conclude(rect.IsEmpty() ? SinkResult::Done : ClipBlit(rect, format),
                  [&] { return stretched ? StretchRect(rect, rop) : BlitRect(rect, source, rop); });
}

CRasterSink::SinkResult CRasterSink::FillAndStrokePolygons(std::span<const Polyline> polygons, const CFill& fill,
                                                           const CPen& pen, FillPieces pieces,
                                                           const std::optional<IntRect>& bounds) {
  const ScopedPaint nothing(*this, StockNullFill(), StockNullPen());
  if (!scan_->PrepareScan(StoredOutline::StorePolygonSet(polygons, fill.rule()), flags_.keep_drawn, {bounds})) {
    return SinkResult::Failed;
  }
  const bool fills = fill.type() != FillType::Null;
  const bool strokes = pen.type() != PenType::Null;
  if (flags_.pass_through != PassThrough::Off) {
    Flags<FillKind> drawn;
    drawn.Set(FillKind::Interior, fills);
    drawn.Set(FillKind::Outline, strokes);
    // Tested for just the parts about to be drawn, and before the first piece goes out, because
    // the whole shape may be drawn instead.
    if (!scan_->IsAnythingHidden(drawn)) return FinishUncut();
  }

  const bool filled = fills && FillShape(fill, pen, pieces);
  // A separate statement, because the outline must be drawn whether or not the fill wrote
  // anything.
  const bool stroked = strokes && StrokeOutline(pen);
  // A shape that left no pixel is not kept. With Everything a stroke alone is enough; with Fills
  // the fill itself must have written.
  if (flags_.keep_drawn == KeepDrawn::Everything) return Finish(filled || stroked);
  return Finish(filled && flags_.keep_drawn == KeepDrawn::Fills);
}

// The pixels of the edges belong to the pen, if there is one.
bool CRasterSink::FillShape(const CFill& fill, const CPen& pen, FillPieces pieces) {
  Flags<FillKind> kind = FillKind::Interior;
  kind.Set(FillKind::Outline, pen.type() == PenType::Null);
  const ScanOrder order = ZigzagOrder(scan_->bounds());
  const auto scan = [&](const PieceFormat& format) {
    const bool wrote = scan_->StartScanConversion(kind, order, format);
    // Flushed while the caller's paint is still current; segments left in the buffer would meet
    // the null fill and pen.
    scan_->FlushSegments();
    return wrote;
  };

  // Without area output a pen takes the colour of the fill and draws the rows or columns as
  // polylines.
  if (fill.type() == FillType::Solid && !flags_.area_output) {
    const CColourPen fill_pen(0, fill.GetColour());
    const ScopedPaint paint(*this, StockNullFill(), fill_pen);
    return scan({.kind = OutputKind::Polylines});
  }
  const ScopedPaint paint(*this, fill, StockNullPen());
  if (pieces == FillPieces::Rectangles) return scan({.kind = OutputKind::RectShapes});
  BandOutput bands(*this, order.orientation);
  const bool wrote = scan({.kind = OutputKind::Bands, .bands = &bands});
  // The scan has passed its last rectangles to the bands, and what they still hold must go out
  // before `paint` ends.
  bands.FlushBands();
  return wrote;
}

bool CRasterSink::StrokeOutline(const CPen& pen) {
  const ScopedPaint paint(*this, StockNullFill(), pen);
  // Scanned line after line, an edge pixel belongs to one run, while StrokePolygonSegments has to
  // remember what it has drawn.
  const bool wrote = flags_.area_output && !flags_.segment_strokes
                         ? scan_->StartScanConversion(FillKind::Outline, ZigzagOrder(scan_->bounds()), {})
                         : scan_->StrokePolygonSegments();
  scan_->FlushSegments();
  return wrote;
}

CRasterSink::SinkResult CRasterSink::StrokePolyline(PointSpan points, const CPen& pen,
                                                    const std::optional<IntRect>& bounds) {
  const ScopedPaint paint(*this, StockNullFill(), pen);
  if (!scan_->PrepareScan(StoredOutline::StorePolyline(points), flags_.keep_drawn, {bounds})) return SinkResult::Failed;
  if (flags_.pass_through != PassThrough::Off && !scan_->IsAnythingHidden(FillKind::Outline)) return FinishUncut();
  const bool wrote = scan_->StrokePolylineSegments();
  scan_->FlushSegments();
  // A polyline has no fill, so only Everything keeps it.
  return Finish(wrote && flags_.keep_drawn == KeepDrawn::Everything);
}

CRasterSink::SinkResult CRasterSink::ClipBlit(const IntRect& rect, const PieceFormat& format) {
  const Polyline corners{rect.TopLeft(), {rect.right, rect.top}, rect.BottomRight(), {rect.left, rect.bottom}};
  // A polygon shrunk to a point covers nothing, whereas a polyline keeps that pixel.
  auto outline = rect.TopLeft() == rect.BottomRight()
                     ? StoredOutline::StorePolyline(corners)
                     : StoredOutline::StorePolygonSet({&corners, 1}, FillRule::Alternate);
  if (!scan_->PrepareScan(std::move(outline), flags_.keep_drawn)) return SinkResult::Failed;
  // The last row and column belong to the rectangle, so the edges are copied too.
  const Flags<FillKind> whole = FillKind::Outline | FillKind::Interior;
  if (flags_.pass_through != PassThrough::Off && !scan_->IsAnythingHidden(whole)) return FinishUncut();
  const bool wrote = scan_->StartScanConversion(whole, {.orientation = ChooseOrientation(rect)}, format);
  scan_->FlushSegments();
  return Finish(wrote && flags_.keep_drawn != KeepDrawn::Nothing);
}

// A shape cut short by the work allowance is not kept: the call that drew it fails.
CRasterSink::SinkResult CRasterSink::Finish(bool keep) {
  // Read after the caller's flush, because the output may refuse a piece only then.
  const bool stopped = scan_->stopped();
  // FinishScan runs in any case and releases the shape. A full store also gives Failed, although
  // the pixels are already out.
  return scan_->FinishScan(keep && !stopped) && !stopped ? SinkResult::Done : SinkResult::Failed;
}

CRasterSink::SinkResult CRasterSink::FinishUncut() {
  // Not kept, so a shape that is drawn whole does not hide later output.
  scan_->FinishScan(false);
  return SinkResult::NotCut;
}

}  // namespace vrt
