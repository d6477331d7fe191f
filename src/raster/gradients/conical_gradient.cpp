// The conical gradient: the start colour in one direction from a centre, and the end colour in the opposite one.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "base/checked.h"
#include "geometry/point_math.h"
#include "raster/gradients/direct_draw_writer.h"
#include "raster/gradients/direction_table.h"
#include "raster/gradients/gradient_filler.h"
#include "render/device/safe_coordinates.h"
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

// An edge that would leave the safe box runs along whole-pixel steps instead. It can then end at any step, on its
// line: the device has no corner to round, and a wedge can stop just beyond the visible area (a scan goes through
// every row below a polygon's top) with the same pixels at any clip. The steps keep an edge within half a pixel of its
// direction at kEdgeFidelity pixels from the centre, unless that takes more than kMaxEdgeStep.
constexpr int32_t kMaxEdgeStep = 2048;
constexpr double kEdgeFidelity = 16384;
// Room enough around the centre for at least one step, along any edge.
constexpr int32_t kCentreRoom = 2 * kMaxEdgeStep;

// The shortest step along `direction` (radians) that comes close enough, from the continued fraction of the slope
// against the nearer axis.
IntPoint EdgeStep(double direction) {
  const double cosine = std::cos(direction);
  const double sine = std::sin(direction);
  const bool steep = std::abs(sine) > std::abs(cosine);
  const double slope = steep ? std::abs(cosine / sine) : std::abs(sine / cosine);
  int64_t across = 0, along = 1;                                           // the last convergent that fits
  int64_t across_before = 1, along_before = 0, across_2 = 0, along_2 = 1;  // the two before the next one
  for (double rest = slope;;) {
    const double whole = std::floor(rest);
    const int64_t next_across = static_cast<int64_t>(whole) * across_before + across_2;
    const int64_t next_along = static_cast<int64_t>(whole) * along_before + along_2;
    if (next_along > kMaxEdgeStep) break;
    across = next_across;
    along = next_along;
    if (std::abs(slope - static_cast<double>(across) / along) * kEdgeFidelity <= 0.5 || rest - whole < 1e-9) break;
    across_2 = std::exchange(across_before, across);
    along_2 = std::exchange(along_before, along);
    rest = 1 / (rest - whole);
  }
  const auto signed_as = [](int64_t length, double sign) { return static_cast<int32_t>(sign < 0 ? -length : length); };
  return steep ? IntPoint{signed_as(across, cosine), signed_as(along, sine)}
               : IntPoint{signed_as(along, cosine), signed_as(across, sine)};
}

IntPoint Steps(IntPoint centre, IntPoint step, int64_t count) {
  return {SaturateToInt32(centre.x + count * step.x), SaturateToInt32(centre.y + count * step.y)};
}

// The most steps from `centre` that stay within the safe box.
int64_t StepsWithinSafeBox(IntPoint centre, IntPoint step) {
  const auto room = [](int32_t from, int32_t by, int32_t low, int32_t high) {
    if (by == 0) return INT64_MAX;
    return by > 0 ? (int64_t{high} - from) / by : (int64_t{from} - low) / -by;
  };
  return std::min(room(centre.x, step.x, kSafeBox.left, kSafeBox.right),
                  room(centre.y, step.y, kSafeBox.top, kSafeBox.bottom));
}

// The two edges of every wedge. Their lines depend only on the view, never on the clip.
class WedgeEdges {
 public:
  explicit WedgeEdges(const GradientJob& job)
      : centre_(job.CentreIn(job.bounds)),
        length_(WedgeLength(job.bounds, centre_)),
        may_step_(InflateIntRect(kSafeBox, -kCentreRoom, -kCentreRoom).Contains(centre_)) {
    // Beyond this a far side misses the visible area, for wedges of up to 8 degrees.
    const Reach seen(InflateIntRect(job.visible, 2, 2), centre_);
    clearance_ = std::hypot(seen.x, seen.y) * 1.01 + 4;
  }

  IntPoint centre() const { return centre_; }

  // Begins on the left and goes on by way of the bottom.
  DividingLine At(int32_t swept) const {
    constexpr double kEdgeLead = 0.01;  // radians
    const double direction = AngleTenthsToRadians(static_cast<AngleTenths>(kHalfTurn - swept % kFullTurn)) - kEdgeLead;
    const IntPoint end = AddSaturated(
        centre_, {TruncateToInt32(length_ * std::cos(direction)), TruncateToInt32(length_ * std::sin(direction))});
    if (!may_step_ || kSafeBox.Contains(end)) return {centre_, end};
    const IntPoint step = EdgeStep(direction);
    const double step_length = std::hypot(step.x, step.y);
    const int64_t steps = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(clearance_ / step_length)));
    if (steps <= StepsWithinSafeBox(centre_, step)) return {centre_, Steps(centre_, step, steps)};
    // The visible area reaches so far out (a metafile's may be all of the shape) that the box cannot hold the wedge:
    // the device cuts it, within half a pixel of its line.
    return {centre_, Steps(centre_, step, static_cast<int64_t>(std::ceil(length_ / step_length)))};
  }

 private:
  IntPoint centre_;
  double length_;
  bool may_step_;
  double clearance_;
};

// A wedge has the colour of the direction in which it ends.
void PaintWedges(CRenderState& state, const GradientJob& job) {
  constexpr int32_t kWedgeAngle = kFullTurn / kWedges;
  const WedgeEdges edges(job);
  const GradientRamp ramp(job.data, kWedges);
  for (int32_t swept = kWedgeAngle; swept <= kFullTurn; swept += kWedgeAngle) {
    const DividingLine first = edges.At(swept - kWedgeAngle);
    const DividingLine last = edges.At(swept);
    if (first.IsWhollyBeyond(job.visible) || last.IsWhollyBefore(job.visible)) continue;
    const int32_t from_start = std::abs((StartDirection(job.data) + swept) % kFullTurn - kHalfTurn);
    PaintBandPolygon(state, std::array{edges.centre(), first.to, last.to}, ramp[from_start * kWedges / kHalfTurn]);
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
