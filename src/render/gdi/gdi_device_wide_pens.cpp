// Wide pens that a metafile records as GDI pens: the engine cuts their dashes, and strokes them where GDI would join
// them otherwise.
#include "base/scope.h"
#include "raster/stroke/wide_line_stroker.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_device.h"
#include "render/gdi/geometric_pen.h"
#include "render/shapes/shape.h"
#include "render/shapes/shape_list.h"
#include "styles/attributes/simple_attributes.h"

namespace vrt {
namespace {

// Hands on each dash as a polyline of at least two points.
template <class DrawDash>
class DashOutput final : public CWideLineStroker {
 public:
  DashOutput(const CFillPen& pen, int32_t width, DrawDash draw)
      : CWideLineStroker({.size = {width, width}, .dash_index = static_cast<uint32_t>(pen.dash_index())},
                         StrokeOutput::DashPaths),
        draw_(draw) {}

 private:
  // Only dash paths are made.
  bool EmitOutline(PointSpan /*polygon*/) override { return true; }

  // GDI draws nothing of a line without length, so a round dot is given one unit.
  bool EmitDashPath(PointSpan path) override {
    dash_.assign(path.begin(), path.end());
    if (dash_.size() == 1) dash_.push_back(dash_.front());
    if (dash_.size() == 2 && dash_[0] == dash_[1]) ++dash_[1].x;
    return draw_(dash_);
  }

  DrawDash draw_;
  PointBuffer dash_;
};

}  // namespace

bool CGdiDevice::FillBeneathPen(const ShapeList& shapes, bool filled) {
  if (!filled || !drawing.fill || drawing.fill->type() == FillType::Null) return true;
  ApplyGdiAttributes();
  SelectGdiBrushForFill(drawing.fill);
  SelectGdiPenForPen(nullptr);
  return output_.DrawGdiShapeList(shapes);
}

bool CGdiDevice::DrawWithEngineStroke(const ShapeList& shapes, const CFillPen& pen, int32_t width, bool filled) {
  if (width <= 1) {
    // As the render state draws a nib of a unit elsewhere.
    const CColourPen hairline(0, pen.GetColour());
    const ScopedValue pen_of_a_unit(drawing.pen, &hairline);
    return DrawShape(shapes);
  }
  if (!drawing.render_state || !FillBeneathPen(shapes, filled)) return false;
  const CFillPen on_device(pen, {width, width});
  ShapeList stroked = shapes;
  return on_device.Stroke(*drawing.render_state, stroked);
}

bool CGdiDevice::DrawDashedShapes(const ShapeList& shapes, const CFillPen& pen, int32_t width, bool filled) {
  if (!FillBeneathPen(shapes, filled)) return false;
  ApplyShapeAttributes(false);
  // Where the pen plays thinner than a pixel, GDI may draw no pixel of a short dash; its first point stays a pixel
  // wherever the metafile is played, and lies within the dash where the pen is wider.
  const auto draw_dash = [&](PointSpan dash) {
    SetPixelColour(dash.front(), pen.GetColour());
    return output_.DrawGdiPolygon(dash, /*closed=*/false);
  };
  DashOutput dashes(pen, width, draw_dash);
  for (ShapeRecord shape : shapes) {
    if (!FlattenShape(shape)) return false;
    PointBuffer& path = shape.points;
    if (shape.closed && path.size() >= 3 && path.back() != path.front()) path.push_back(path.front());
    if (path.size() >= 2 && !dashes.StrokeWidePolyline(path, shape.closed, /*curves=*/false)) return false;
  }
  ScopedWorkAllowance::SpendOnDashes(dashes.dash_count());
  return true;
}

}  // namespace vrt
