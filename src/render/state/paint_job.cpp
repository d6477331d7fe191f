/*
 * Paints or measures one list of shapes, or one region, with the state's current fill and pen. The
 * constructor asks the device which of the two it draws itself, and may swap the pen for a
 * hairline or a resized copy. Painting then sends fill and outline to the device, to the raster
 * sink or to the attribute's own software painting. Before drawing, Select puts pointers to the
 * job's attributes into the device, and the destructor puts the outer ones back, so that a job may
 * run inside another.
 */
#include "render/state/paint_job.h"

#include <algorithm>
#include <cstdlib>

#include "base/checked.h"
#include "raster/clip/raster_sink.h"
#include "raster/stroke/dash_cursor.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

constexpr auto kFillAndPen = Flags<DeviceDraws>(DeviceDraws::Fill) | DeviceDraws::Pen;

// Subtracts in 64 bits, since the distance from INT32_MIN to INT32_MAX is 4294967295 and would
// overflow 32.
int32_t Distance(int32_t a, int32_t b) { return SaturateToInt32(std::abs(int64_t{a} - b)); }

// Hands shapes to the software clipper, which closes every polygon that it fills and outlines in one go.
class SinkPainter {
 public:
  SinkPainter(CRasterSink& sink, const DeviceRecord& device)
      : sink_(sink), pieces_(device.caps.Has(DeviceCaps::Metafile) ? FillPieces::Bands : FillPieces::Rectangles) {}

  bool Paint(const ShapeList& shapes, const CFill& fill, const CPen& pen, bool outline_first) {
    // When all shapes are closed, one call fills and outlines them, and `outline_first` plays no
    // part. One open shape among them splits the work: the whole list is filled without a pen,
    // then or before that each shape is stroked by itself.
    if (std::ranges::all_of(shapes, &ShapeRecord::closed)) return Fill(shapes, fill, pen);
    const bool fills = IsFillableShapeList(shapes) && fill.type() != FillType::Null;
    const auto inside = [&] { return !fills || Fill(shapes, fill, StockNullPen()); };
    return outline_first ? Stroke(shapes, pen) && inside() : inside() && Stroke(shapes, pen);
  }

 private:
  bool Fill(const ShapeList& shapes, const CFill& fill, const CPen& pen) {
    PolylineList polygons;
    return ShapeListToPolylines(shapes, polygons) && sink_.FillPolygonsViaSink(polygons, fill, pen, pieces_);
  }

  bool Stroke(const ShapeList& shapes, const CPen& pen) {
    // The lambda takes each shape by value, so flattening leaves the caller's list as it was. The
    // first shape that fails ends the loop.
    return pen.type() == PenType::Null || std::ranges::all_of(shapes, [&](ShapeRecord shape) {
             if (!FlattenShape(shape)) return false;
             return shape.closed ? sink_.FillPolygonsViaSink({&shape.points, 1}, StockNullFill(), pen, pieces_)
                                 : sink_.StrokePolylineViaSink(shape.points, pen);
           });
  }

  CRasterSink& sink_;
  FillPieces pieces_;
};

}  // namespace

PaintJob::PaintJob(CRenderState& state)
    : state_(state), device_(state.device()), fill_(state.fill()), pen_(&state.pen()) {
  if (device_) {
    // Kept before the device is offered the new attributes, for the destructor to put back.
    outer_ = device_->drawing;
    device_draws_ = device_->SelectFillAndPen(&fill_, pen_);
  }
  const CFillPen* wide_pen = AsFillPen(*pen_);
  // The software clipper hands the device pieces of the path, whose cut ends a wide pen would cap.
  if (wide_pen && state.raster_sink()) device_draws_.Set(DeviceDraws::Pen, false);
  // In device coordinates the nib is taken to have its device size already. PaintRegion relies on
  // this when it sends its converted pen through RenderShapeList, which makes a second job: the
  // nib must not be scaled twice.
  if (!wide_pen || state.output_flags.Has(RenderOutput::DeviceCoordinates)) return;

  const Transform& nib_matrix =
      wide_pen->nib().in_symbol_units ? state.GetSymbolToDeviceMatrix() : state.GetDrawingToDeviceMatrix();
  ConvertFillPen(*wide_pen, nib_matrix);
  // The earlier answer was about the pen as the state has it. A hairline or a resized pen may be
  // one that the device does draw, so it is asked again.
  if (device_ && pen_ != wide_pen && !device_draws_.Has(DeviceDraws::Pen)) {
    device_draws_ = device_->SelectFillAndPen(&fill_, pen_);
  }
}

PaintJob::~PaintJob() {
  if (!device_) return;
  // These pointers may lead to `hairline_`, `resized_pen_` or `stroke_matrix_`, which end with
  // this job. The raster operation, fill rule and render state stay as last selected.
  device_->drawing.fill = outer_.fill;
  device_->drawing.pen = outer_.pen;
  device_->drawing.stroke_matrix = outer_.stroke_matrix;
}

// With a nib of 10 by 10 and a matrix that scales by a half, `on_device` is 5 by 5 and the pen is
// copied at that size. Scaled by a tenth it is 1 by 1, and a hairline takes its place. When the
// device maps the nib itself, the pen stays and only the matrix is kept, except that a patterned
// pen of such a small size still becomes a hairline.
void PaintJob::ConvertFillPen(const CFillPen& pen, const Transform& nib_matrix) {
  const IntSize nib = pen.nib().size;
  const IntRect extent = TransformVectorRect(nib_matrix, {0, 0, nib.width, nib.height});
  const IntSize on_device{Distance(extent.left, extent.right), Distance(extent.top, extent.bottom)};
  // A metafile records the wide pens that it takes on as pens of their width, which it maps itself.
  const bool device_maps_nib = !state_.output_flags.Has(RenderOutput::Bounds) && device_draws_.Has(DeviceDraws::Pen) &&
                               device_->record().caps.HasAny(DeviceCaps::StrokeMatrix | DeviceCaps::Metafile);

  // Dashes are not cut from a nib of a unit: a hairline of the pen's style stands for it.
  const bool hairline =
      on_device.width <= 1 && on_device.height <= 1 && (!device_maps_nib || DashCursor::HasPattern(pen.dash_index()));
  if (hairline) {
    pen_ = &hairline_.emplace(pen.dash_index(), pen.GetColour());
  } else if (device_maps_nib) {
    stroke_matrix_ = nib_matrix;
  } else if (on_device != nib) {
    pen_ = &resized_pen_.emplace(pen, on_device);
  }
}

void PaintJob::SelectOnDevice() {
  if (device_) Select(fill_, *pen_, StrokeMatrix());
}

void PaintJob::Select(const CFill& fill, const CPen& pen, const Transform* stroke_matrix) {
  DeviceDrawingState& drawing = device_->drawing;
  drawing.fill = &fill;
  drawing.pen = &pen;
  drawing.stroke_matrix = stroke_matrix;
  drawing.raster_operation = state_.raster_operation;
  // Comes from the job's own fill even when `fill` is the stock null fill of a call that only
  // outlines.
  drawing.fill_rule = fill_.rule();
  drawing.render_state = &state_;
}

bool PaintJob::OutlineComesFirst() const {
  const CFillPen* wide_pen = AsFillPen(*pen_);
  // The two conditions cancel out. Back to front, the outline comes first only for a nib behind
  // the fill; front to back, such an outline comes last and the others first.
  return state_.output_flags.Has(RenderOutput::FrontToBack) != (wide_pen && wide_pen->nib().behind_fill);
}

template <typename Fill, typename Stroke>
bool PaintJob::PaintInOrder(Fill fill, Stroke stroke) {
  // A null fill or pen counts as drawn. If the first step fails, the second does not run.
  const auto inside = [&] { return fill_.type() == FillType::Null || fill(); };
  const auto outline = [&] { return pen_->type() == PenType::Null || stroke(); };
  return OutlineComesFirst() ? outline() && inside() : inside() && outline();
}

bool PaintJob::MeasureShapes(ShapeList& shapes) {
  // A fill pen extends the bounds through its own Stroke, so the caller has to switch off output
  // to the device first. For other pens the bounds of the path count, without any pen width.
  if (pen_->type() == PenType::Fill) return pen_->Stroke(state_, shapes);
  ExtendBoundsByShapeList(shapes, state_.output_bounds);
  return true;
}

bool PaintJob::PaintShapes(ShapeList& shapes) {
  if (device_draws_ == kFillAndPen) return PaintWithDevice(shapes, fill_, *pen_);
  return PaintInOrder([&] { return FillShapes(shapes); }, [&] { return StrokeShapes(shapes); });
}

bool PaintJob::FillShapes(ShapeList& shapes) {
  if (!IsFillableShapeList(shapes)) return true;
  // The sink is handed solid fills only. Other fills paint in software, unless the device draws
  // them.
  const bool sink_can = state_.raster_sink() && fill_.type() == FillType::Solid;
  if (device_draws_.Has(DeviceDraws::Fill) || sink_can) return PaintWithDevice(shapes, fill_, StockNullPen());
  return FillInSoftware(shapes);
}

bool PaintJob::StrokeShapes(ShapeList& shapes) {
  const bool sink_can = state_.raster_sink() && pen_->type() == PenType::Colour;
  if (device_draws_.Has(DeviceDraws::Pen) || sink_can) return PaintWithDevice(shapes, StockNullFill(), *pen_);
  return StrokeInSoftware(shapes);
}

bool PaintJob::FillInSoftware(ShapeList& shapes) {
  Select(fill_, *pen_, nullptr);
  return fill_.Paint(state_, shapes);
}

bool PaintJob::StrokeInSoftware(ShapeList& shapes) {
  Select(fill_, *pen_, nullptr);
  return pen_->Stroke(state_, shapes);
}

bool PaintJob::PaintWithDevice(const ShapeList& shapes, const CFill& fill, const CPen& pen) {
  Select(fill, pen, StrokeMatrix());
  CRasterSink* sink = state_.raster_sink();
  if (!sink) return device_->DrawShape(shapes);
  return SinkPainter(*sink, device_->record()).Paint(shapes, fill, pen, OutlineComesFirst());
}

bool PaintJob::PaintRegion(const RegionObject& region) {
  const bool closed = region.flags().Has(RegionFlag::Closed);
  const CFill& inside = closed ? fill_ : StockNullFill();
  if (!state_.raster_sink() && device_draws_ == kFillAndPen) return PaintRegionWithDevice(region, inside, *pen_);

  ShapeList shapes;
  if (!region.RegionToPointShapes(shapes)) return false;
  if (shapes.empty()) return true;
  // The shapes go back through the pipeline with the job's own fill and pen. They are in device
  // coordinates already, and the flag keeps them from being mapped again.
  if (state_.raster_sink() || device_draws_.empty()) {
    const ScopedAttributes attributes(state_, *pen_, inside);
    const ScopedOutputFlags mapped_already(state_, RenderOutput::DeviceCoordinates);
    return state_.RenderShapeList(shapes);
  }

  // The device takes one of the two.
  const bool device_fills = device_draws_.Has(DeviceDraws::Fill);
  // Only one of the two steps works on `shapes`, the one done in software; the other takes the
  // region itself. So the software step may change the list in place, whichever comes first.
  return PaintInOrder(
      [&] {
        if (!closed) return true;
        return device_fills ? PaintRegionWithDevice(region, fill_, StockNullPen()) : FillInSoftware(shapes);
      },
      [&] { return device_fills ? StrokeInSoftware(shapes) : PaintRegionWithDevice(region, StockNullFill(), *pen_); });
}

bool PaintJob::PaintRegionWithDevice(const RegionObject& region, const CFill& fill, const CPen& pen) {
  Select(fill, pen, StrokeMatrix());
  return device_->FillRegion(region);
}

}  // namespace vrt
