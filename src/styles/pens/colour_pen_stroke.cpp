// The colour pen's own stroke, for the dash patterns and devices that GDI's pens do not serve.
#include <cstdlib>

#include "render/shapes/shape_scan.h"
#include "render/state/render_state.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/pens/dash_stepper.h"

namespace vrt {
namespace {

// Sets the pixels of the dashes one by one. A plotter gets each dash as one line for each leg of the path instead. A
// metafile gets each dash as one hairline through its corners, which keeps its length in the units of the picture
// wherever it is played; pixels set one by one would stay single device pixels, sparse when played larger.
class DashPainter {
 public:
  DashPainter(CDevice& device, const CColourPen& pen, const IntRect& visible)
      : device_(device),
        solid_pen_(0, pen.GetColour()),
        visible_(visible),
        dashes_(pen.dash_index(), device.record().log_pixels_x),
        output_(dashes_.solid() ? Output::Pixels : OutputFor(device.record().device_class)) {}

  bool PaintRun(const LineRun& run) {
    if (run.first_run && output_ == Output::Lines) FinishLine();
    walked_run_ = run;
    new_leg_ = run.first_run;
    return RunToPixelsAdapter(run, [this](IntPoint pixel) {
      DashStep(pixel);
      new_leg_ = false;
      return true;
    });
  }

  void Skip(int64_t pixels) {
    FinishLine();
    dashes_.Advance(pixels);
  }

  void FinishLine() {
    if (line_.empty()) return;
    if (output_ == Output::Hairlines) {
      // GDI leaves out the last pixel of a line: one more step along the leg takes it in.
      const IntPoint last = line_.back();
      const bool along_y = last_run_.vertical;
      const int32_t from_end = along_y ? last.y - before_last_.y : last.x - before_last_.x;
      const int32_t step = from_end != 0 ? from_end : (last_run_.to < last_run_.from ? -1 : 1);
      line_.back() = {last.x + (along_y ? 0 : step), last.y + (along_y ? step : 0)};
    }
    const ScopedValue pen(device_.drawing.pen, &solid_pen_);
    device_.DrawPolygon(line_, /*closed=*/false);
    line_.clear();
  }

 private:
  enum class Output { Pixels, Lines, Hairlines };

  static bool Touches(IntPoint a, IntPoint b) {
    return std::abs(int64_t{a.x} - b.x) <= 1 && std::abs(int64_t{a.y} - b.y) <= 1;
  }

  static Output OutputFor(DeviceClass device_class) {
    if (device_class == DeviceClass::Plotter) return Output::Lines;
    return device_class == DeviceClass::Metafile ? Output::Hairlines : Output::Pixels;
  }

  void DashStep(IntPoint pixel) {
    if (!dashes_.drawing() || !visible_.Contains(pixel)) return Skip(1);
    switch (output_) {
      case Output::Pixels: device_.SetPixelColour(pixel, solid_pen_.GetColour()); break;
      case Output::Lines: line_ = {line_.empty() ? pixel : line_.front(), pixel}; break;
      case Output::Hairlines: AddToHairline(pixel); break;
    }
    dashes_.Advance(1);
  }

  // The line holds the dash's corners so far and, last, its latest pixel. A leg that starts apart from the last one
  // belongs to another figure: the dash goes on there in a line of its own.
  void AddToHairline(IntPoint pixel) {
    if (!line_.empty() && new_leg_ && !Touches(pixel, line_.back())) FinishLine();
    last_run_ = walked_run_;
    if (line_.empty()) {
      line_ = {pixel, pixel};
      before_last_ = pixel;
      return;
    }
    if (new_leg_ && line_.back() != line_[line_.size() - 2]) line_.push_back(line_.back());
    if (pixel == line_.back()) return;
    before_last_ = line_.back();
    line_.back() = pixel;
  }

  CDevice& device_;
  const CColourPen solid_pen_;
  const IntRect visible_;
  DashStepper dashes_;
  const Output output_;
  PointBuffer line_;        // the part of the current dash not yet drawn
  LineRun walked_run_;      // the run being walked
  LineRun last_run_;        // that of the latest pixel of a hairline
  bool new_leg_ = false;    // whether the next pixel starts a leg of the path
  IntPoint before_last_{};  // of a hairline, the pixel before its latest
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
