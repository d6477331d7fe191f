// The colour pen's own stroke, for the dash patterns and devices that GDI's pens do not serve.
#include <array>
#include <optional>

#include "render/shapes/shape_scan.h"
#include "render/state/render_state.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/pens/dash_stepper.h"

namespace vrt {
namespace {

// Sets the pixels of the dashes one by one. A plotter gets each dash as one line instead.
class DashPainter {
 public:
  DashPainter(CDevice& device, const CColourPen& pen, const IntRect& visible)
      : device_(device),
        solid_pen_(0, pen.GetColour()),
        visible_(visible),
        dashes_(pen.dash_index(), device.record().log_pixels_x),
        as_lines_(!dashes_.solid() && device.record().device_class == DeviceClass::Plotter) {}

  bool PaintRun(const LineRun& run) {
    if (run.first_run) FinishLine();
    return RunToPixelsAdapter(run, [this](IntPoint pixel) {
      DashStep(pixel);
      return true;
    });
  }

  void Skip(int64_t pixels) {
    FinishLine();
    dashes_.Advance(pixels);
  }

  void FinishLine() {
    if (!line_) return;
    const ScopedValue pen(device_.drawing.pen, &solid_pen_);
    device_.DrawPolygon(*line_, /*closed=*/false);
    line_.reset();
  }

 private:
  void DashStep(IntPoint pixel) {
    if (!dashes_.drawing() || !visible_.Contains(pixel)) return Skip(1);
    if (as_lines_) {
      line_ = {line_ ? line_->front() : pixel, pixel};
    } else {
      device_.SetPixelColour(pixel, solid_pen_.GetColour());
    }
    dashes_.Advance(1);
  }

  CDevice& device_;
  const CColourPen solid_pen_;
  const IntRect visible_;
  DashStepper dashes_;
  const bool as_lines_;
  std::optional<std::array<IntPoint, 2>> line_;  // the part of the current dash not yet drawn
};

}  // namespace

bool CColourPen::Stroke(CRenderState& state, ShapeList& shapes) const {
  if (!state.device()) return true;
  const IntRect visible = state.GetVisibleDeviceArea();
  DashPainter painter(*state.device(), *this, visible);
  const WalkWindow window{.visible = visible, .skipped = [&](int64_t pixels) { painter.Skip(pixels); }};
  const auto paint_run = [&](const LineRun& run) { return painter.PaintRun(run); };
  const bool walked = WalkShapeListRuns(shapes, paint_run, window);
  painter.FinishLine();
  return walked;
}

}  // namespace vrt
