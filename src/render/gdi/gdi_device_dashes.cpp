// Dashed wide pens on a metafile: the engine cuts the dashes, and GDI draws each with a pen of the nib's width.
#include "raster/stroke/wide_line_stroker.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_device.h"
#include "render/gdi/geometric_pen.h"
#include "render/shapes/shape.h"
#include "render/shapes/shape_list.h"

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

const CFillPen* CGdiDevice::DashedGeometricPen() const {
  const CFillPen* pen = drawing.pen ? AsFillPen(*drawing.pen) : nullptr;
  const bool dashed = pen && DashCursor::HasPattern(pen->dash_index()) && IsGdiGeometricPen(*pen);
  return dashed && record().device_class == DeviceClass::Metafile ? pen : nullptr;
}

bool CGdiDevice::DrawDashedShapes(const ShapeList& shapes, const CFillPen& pen, bool filled) {
  if (filled && drawing.fill && drawing.fill->type() != FillType::Null) {
    ApplyGdiAttributes();
    SelectGdiBrushForFill(drawing.fill);
    SelectGdiPenForPen(nullptr);
    if (!output_.DrawGdiShapeList(shapes)) return false;
  }
  ApplyShapeAttributes(false);
  // Where the pen plays thinner than a pixel, GDI may draw no pixel of a short dash; its first point stays a pixel
  // wherever the metafile is played, and lies within the dash where the pen is wider.
  const auto draw_dash = [&](PointSpan dash) {
    SetPixelColour(dash.front(), pen.GetColour());
    return output_.DrawGdiPolygon(dash, /*closed=*/false);
  };
  DashOutput dashes(pen, GdiPenWidth(pen, drawing.stroke_matrix), draw_dash);
  PointBuffer path;
  for (ShapeRecord shape : shapes) {
    if (!FlattenShape(shape)) return false;
    path = shape.points;
    if (shape.closed && path.size() >= 3 && path.back() != path.front()) path.push_back(path.front());
    if (path.size() >= 2 && !dashes.StrokeWidePolyline(path, shape.closed, /*curves=*/false)) return false;
  }
  ScopedWorkAllowance::SpendOnDashes(dashes.dash_count());
  return true;
}

}  // namespace vrt
