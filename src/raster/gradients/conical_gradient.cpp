// The conical gradient: the start colour in one direction from a centre, and the end colour in the opposite one.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/checked.h"
#include "geometry/distance.h"
#include "geometry/flatten.h"
#include "geometry/point_math.h"
#include "raster/gradients/direct_draw_writer.h"
#include "raster/gradients/direction_table.h"
#include "raster/gradients/gradient_filler.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"

namespace vrt {
namespace {

constexpr int32_t kWedges = 60;
constexpr int32_t kPixelRampSize = kDirectionsPerTurn / 2 + 1;
constexpr double kPi = 3.14159265359;

// Where the start colour lies: tenths of a degree from +x toward +y, which is clockwise on the device.
int32_t StartDirection(const GradientData& data) { return AngleModulo(kQuarterTurn - data.angle, kFullTurn); }

// Writes every pixel of the shapes through DirectDraw.
class CConicalGradientFiller final : public CGradientFiller {
 public:
  CConicalGradientFiller(CRenderState& state, const GradientJob& job, CDirectDrawWriter& writer)
      : CGradientFiller(state, job, kBandPiecesPerCheck),
        writer_(writer),
        centre_(job.CentreIn(job.bounds)),
        start_(kDirectionsPerTurn * StartDirection(job.data) / kFullTurn) {
    for (const ColourValue& colour : BuildGradientRamp(job.data, kPixelRampSize)) ramp_.push_back(ColourToRGB(colour));
  }

  // False when nothing reached the window.
  bool PaintWindow(const IntRect& area, HWND window, IntPoint origin) {
    ScopeExit abandon([&] { writer_.EndOutput(origin); });
    if (!writer_.BeginOutput(area, window) || !writer_.FillWithKey(DirectDrawKeyColour)) return false;
    ScanShapes();
    abandon.Dismiss();
    return writer_.EndOutput(origin);
  }

 private:
  bool EmitRect(const IntRect& rect) override {
    for (int32_t y = rect.top; y <= rect.bottom; ++y) {
      DirectionWalker directions(int64_t{rect.left} - centre_.x, int64_t{rect.right} - centre_.x,
                                 int64_t{y} - centre_.y);
      writer_.SetPosition({rect.left, y});
      for (int32_t x = rect.left; x <= rect.right; ++x) {
        const int32_t turn = AngleModulo(directions.Next() - start_, kDirectionsPerTurn);
        writer_.WritePixel(ramp_[std::min(turn, kDirectionsPerTurn - turn)]);
      }
    }
    return true;
  }

  CDirectDrawWriter& writer_;
  const IntPoint centre_;
  const int32_t start_;
  std::vector<Rgb> ramp_;
};

// False when the fill is still to be painted. DirectDraw knows no clip of the DC's but a rectangle.
bool PaintConicalDirect(CRenderState& state, const GradientJob& job) {
  const HDC dc = state.device()->GetHdc();
  const HWND window = dc && state.context_value == 0 ? WindowFromDC(dc) : nullptr;
  RECT frame{};
  POINT origin{};
  if (!window || !GetWindowRect(window, &frame) || !GetDCOrgEx(dc, &origin)) return false;
  RECT clip_box{};
  if (GetClipBox(dc, &clip_box) != SIMPLEREGION && state.clip_depth() == 0) return false;
  CDirectDrawWriter* writer = InitDirectDrawOutput();
  if (!writer) return false;

  const IntRect in_window{0, 0, frame.right - frame.left, frame.bottom - frame.top};
  const IntRect area = IntersectIntRect(IntersectIntRect(job.bounds, job.visible), in_window);
  if (area.right <= area.left || area.bottom <= area.top) return true;
  return CConicalGradientFiller(state, job, *writer).PaintWindow(area, window, {origin.x, origin.y});
}

// Paints pie wedges, beginning on the left and going on by way of the bottom.
class WedgePainter {
 public:
  explicit WedgePainter(const GradientJob& job)
      : job_(job), centre_(job.CentreIn(job.bounds)), ramp_(job.data, kWedges) {
    const auto [left, top, right, bottom] = job.bounds;
    for (const IntPoint corner : {IntPoint{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
      radius_ = std::max(radius_, ComputePointDistance({}, SubtractSaturated(corner, centre_)));
    }
  }

  void PaintWedges(CRenderState& state) const {
    PointBuffer rim;
    AppendEllipseInRect(rim, RectAround(centre_, radius_, radius_));
    PointBuffer wedge;
    auto first = rim.cbegin();
    constexpr double kStep = 2 * kPi / kWedges;
    for (double swept = kStep; swept <= 2 * kPi; swept += kStep) {
      const auto before_edge = [&, edge = EdgePoint(swept)](IntPoint point) { return IsBefore(point, edge, swept); };
      const auto last = swept + kStep > 2 * kPi ? rim.cend() - 1 : std::find_if_not(first, rim.cend() - 1, before_edge);
      if (!DividingLine{centre_, *first}.IsWhollyBeyond(job_.visible) &&
          !DividingLine{centre_, *last}.IsWhollyBefore(job_.visible)) {
        wedge.assign(1, centre_);
        wedge.insert(wedge.end(), first, last + 1);
        PaintBandPolygon(state, wedge, WedgeColour(swept));
      }
      first = last;
    }
  }

 private:
  IntPoint EdgePoint(double swept) const {
    const double direction = kPi - swept - 0.01;
    return AddSaturated(
        centre_, {TruncateToInt32(radius_ * std::cos(direction)), TruncateToInt32(radius_ * std::sin(direction))});
  }

  static bool IsBefore(IntPoint point, IntPoint edge, double swept) {
    if (swept < kPi / 2) return point.x < edge.x;
    if (swept < kPi) return point.y > edge.y;
    return swept < 3 * kPi / 2 ? point.x > edge.x : point.y < edge.y;
  }

  ColourValue WedgeColour(double swept) const {
    double turn = StartDirection(job_.data) * kPi / kHalfTurn + swept;
    if (turn > 2 * kPi) turn -= 2 * kPi;
    return ramp_[TruncateToInt32(std::abs(turn - kPi) * kWedges / kPi)];
  }

  const GradientJob& job_;
  const IntPoint centre_;
  const GradientRamp ramp_;
  int32_t radius_ = 0;
};

}  // namespace

bool RenderConicalGradient(CRenderState& state, const GradientJob& job, bool outer_clip) {
  if (!outer_clip && PaintConicalDirect(state, job)) return true;
  const ScopedClip clip(state, [&] {
    for (const Polyline& polyline : job.polylines) DrawPolygonShape(state, polyline, /*closed=*/true);
  });
  WedgePainter(job).PaintWedges(state);
  return true;
}

}  // namespace vrt
