// The conical gradient: the start colour in one direction from a centre, and the end colour in the opposite one.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/checked.h"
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

// False when the fill is still to be painted.
bool PaintConicalDirect(CRenderState& state, const GradientJob& job) {
  const HDC dc = state.device()->GetHdc();
  const HWND window = dc && state.context_value == 0 ? WindowFromDC(dc) : nullptr;
  RECT frame{};
  POINT origin{};
  if (!window || !GetWindowRect(window, &frame) || !GetDCOrgEx(dc, &origin)) return false;
  CDirectDrawWriter* writer = InitDirectDrawOutput();
  if (!writer) return false;

  const IntRect in_window{0, 0, frame.right - frame.left, frame.bottom - frame.top};
  const IntRect area = IntersectIntRect(IntersectIntRect(job.bounds, job.visible), in_window);
  if (area.right <= area.left || area.bottom <= area.top) return true;
  return CConicalGradientFiller(state, job, *writer).PaintWindow(area, window, {origin.x, origin.y});
}

// Far enough for the wedges' straight outer sides to clear the bounds, and for whole pixels to give true directions.
double WedgeLength(const IntRect& bounds, IntPoint centre) {
  const Reach reach(bounds, centre);
  return std::hypot(reach.x, reach.y) * 1.01 + 64;
}

// Begins on the left and goes on by way of the bottom. A wedge has the colour of the direction in which it ends.
void PaintWedges(CRenderState& state, const GradientJob& job) {
  constexpr int32_t kWedgeAngle = kFullTurn / kWedges;
  constexpr double kEdgeLead = 0.01;  // radians
  const IntPoint centre = job.CentreIn(job.bounds);
  const double length = WedgeLength(job.bounds, centre);
  const auto edge = [&](int32_t swept) {
    const double direction = AngleTenthsToRadians(static_cast<AngleTenths>(kHalfTurn - swept % kFullTurn)) - kEdgeLead;
    return DividingLine{centre, AddSaturated(centre, {TruncateToInt32(length * std::cos(direction)),
                                                      TruncateToInt32(length * std::sin(direction))})};
  };

  const GradientRamp ramp(job.data, kWedges);
  for (int32_t swept = kWedgeAngle; swept <= kFullTurn; swept += kWedgeAngle) {
    const DividingLine first = edge(swept - kWedgeAngle);
    const DividingLine last = edge(swept);
    if (first.IsWhollyBeyond(job.visible) || last.IsWhollyBefore(job.visible)) continue;
    const int32_t from_start = std::abs((StartDirection(job.data) + swept) % kFullTurn - kHalfTurn);
    PaintBandPolygon(state, std::array{centre, first.to, last.to}, ramp[from_start * kWedges / kHalfTurn]);
  }
}

}  // namespace

bool RenderConicalGradient(CRenderState& state, const GradientJob& job, bool outer_clip) {
  // DirectDraw goes round every clip.
  if (!outer_clip && PaintConicalDirect(state, job)) return true;
  const ScopedClip clip(state, [&] {
    for (const Polyline& polyline : job.polylines) DrawPolygonShape(state, polyline, /*closed=*/true);
  });
  PaintWedges(state, job);
  return true;
}

}  // namespace vrt
