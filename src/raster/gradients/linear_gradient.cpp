// The linear gradient: parallel bands across an axis. Unturned, the first band is the top one.
#include <algorithm>
#include <array>
#include <ranges>
#include <vector>

#include "base/checked.h"
#include "raster/gradients/gradient_filler.h"

namespace vrt {
namespace {

constexpr int64_t kMaxBands = 256;
constexpr int32_t kMiddle = 50;  // percent

// The direction of the bands, and where the start colour lies among them.
struct Axis {
  // The same gradient, described from its other end.
  Axis Reversed() const { return {(angle + kHalfTurn) % kFullTurn, 100 - position}; }

  int32_t angle;     // 0..3599
  int32_t position;  // percent
};

// Divides the rows of a box among bands. The spare rows go to the first bands, one each.
class BandLayout {
 public:
  BandLayout(const IntRect& box, int32_t band_size, int32_t position) : top_(box.top) {
    const int64_t rows = int64_t{box.bottom} - box.top + 1;
    count_ = static_cast<int32_t>(std::min((rows + band_size - 1) / band_size, kMaxBands));
    if (position == kMiddle && count_ % 2 == 0) ++count_;
    height_ = std::max<int64_t>(1, rows / count_);
    tall_bands_ = rows % count_;
  }

  int32_t count() const { return count_; }
  // The first row of a band; for `count()`, the row after the last.
  int64_t TopOf(int32_t band) const { return top_ + band * height_ + std::min<int64_t>(band, tall_bands_); }
  int32_t BandOfRow(int32_t row) const {
    const int64_t below_top = row - top_;
    const int64_t tall_rows = (height_ + 1) * tall_bands_;
    return static_cast<int32_t>(below_top >= tall_rows ? tall_bands_ + (below_top - tall_rows) / height_
                                                       : below_top / (height_ + 1));
  }

 private:
  int64_t top_;
  int32_t count_;
  int64_t height_;
  int64_t tall_bands_;
};

// The ramp reaches from the band of the start colour to the farther end.
int32_t RampSize(int32_t band_count, int32_t position) {
  return (band_count * std::max(position, 100 - position) + 50) / 100;
}

class CLinearGradientFiller final : public CGradientFiller {
 public:
  // With `swapped` the job's shapes lie a quarter turn clockwise from those on the device.
  CLinearGradientFiller(CRenderState& state, const GradientJob& job, Axis axis, bool swapped = false)
      : CGradientFiller(state, job, kBandPiecesPerCheck),
        angle_(axis.angle),
        swapped_(swapped),
        turned_bounds_(job.MeasureTurnedBounds(axis.angle)),
        layout_(turned_bounds_, job.band_size, axis.position),
        ramp_(job.data, RampSize(layout_.count(), axis.position)),
        start_band_(axis.position >= kMiddle ? ramp_.size() - 1 : layout_.count() - ramp_.size()) {}

  bool PaintPolygons() {
    BuildLinearBands();
    for (int32_t band = 0; band < layout_.count(); ++band) {
      const DividingLine& near_side = boundaries_[band];
      const DividingLine& far_side = boundaries_[band + 1];
      if (!near_side.IsWhollyBefore(job_.visible) && !far_side.IsWhollyBeyond(job_.visible)) {
        PaintBandPolygon(state_, std::array{near_side.from, near_side.to, far_side.to, far_side.from},
                         BandColour(band));
      }
      if (!FinishBand(band)) return false;
    }
    return true;
  }

  bool PaintDirect() {
    if (angle_ != 0) BuildLinearBands();
    return ScanShapes();
  }

 private:
  // The colours are mirrored about the start band.
  ColourValue BandColour(int32_t band) const { return ramp_[std::abs(band - start_band_)]; }

  void BuildLinearBands() {
    // The outer sides make up for the rounding of two turns, whose error grows with the size.
    constexpr int64_t kPixelsPerError = 2048;
    const IntRect& box = turned_bounds_;
    const int64_t size = std::max(int64_t{box.right} - box.left, int64_t{box.bottom} - box.top);
    const int64_t margin = 2 + size / kPixelsPerError;

    const auto turned = [this](int64_t x, int64_t y) {
      return RotatePointTenths({SaturateToInt32(x), SaturateToInt32(y)}, job_.bounds.Centre(), angle_, job_.aspect);
    };
    boundaries_.reserve(layout_.count() + 1);
    for (int32_t band = 0; band <= layout_.count(); ++band) {
      const int64_t y = layout_.TopOf(band) + (band == 0 ? -margin : band == layout_.count() ? margin : 0);
      boundaries_.push_back({turned(box.left - margin, y), turned(box.right + margin, y)});
    }
  }

  bool EmitRect(const IntRect& rect) override {
    if (angle_ == 0) return PaintLevelBands(rect);
    for (int32_t y = rect.top; y <= rect.bottom; ++y) {
      if (!PaintSlantedRow(rect.left, rect.right, y)) return false;
    }
    return true;
  }

  bool PaintLevelBands(const IntRect& rect) {
    IntRect piece = rect;
    for (int32_t band = layout_.BandOfRow(rect.top); piece.top <= rect.bottom; ++band) {
      piece.bottom = static_cast<int32_t>(std::min<int64_t>(layout_.TopOf(band + 1) - 1, rect.bottom));
      if (!PaintPiece(piece, band)) return false;
      piece.top = piece.bottom + 1;
    }
    return true;
  }

  bool PaintSlantedRow(int32_t left, int32_t right, int32_t y) {
    while (left <= right) {
      const int32_t band = BandAt({left, y});
      const auto rest = std::views::iota(left + 1, right + 1);
      const auto end = std::ranges::partition_point(rest, [&](int32_t x) { return IsInBand({x, y}, band); });
      const int32_t last = left + static_cast<int32_t>(end - rest.begin());
      if (!PaintPiece({left, y, last, y}, band)) return false;
      left = last + 1;
    }
    return true;
  }

  // The first and the last band go on without end.
  int32_t BandAt(IntPoint point) const {
    const auto inner = std::span(boundaries_).subspan(1, layout_.count() - 1);
    const auto passed = [point](const DividingLine& boundary) { return boundary.IsBeyond(point); };
    return static_cast<int32_t>(std::ranges::partition_point(inner, passed) - inner.begin());
  }

  bool IsInBand(IntPoint point, int32_t band) const {
    return (band == 0 || boundaries_[band].IsBeyond(point)) &&
           (band + 1 == layout_.count() || !boundaries_[band + 1].IsBeyond(point));
  }

  bool PaintPiece(const IntRect& piece, int32_t band) {
    // Column x spans x to x + 1, which is turned back into the row that begins at -x - 1.
    const IntRect on_device = swapped_ ? IntRect{piece.top, -piece.right - 1, piece.bottom, -piece.left - 1} : piece;
    return PaintGradientPiece(on_device, BandColour(band));
  }

  const int32_t angle_;
  const bool swapped_;
  const IntRect turned_bounds_;
  const BandLayout layout_;
  const GradientRamp ramp_;
  const int64_t start_band_;
  std::vector<DividingLine> boundaries_;  // band i lies beyond line i and before the next
};

IntPoint TurnClockwise(IntPoint point) { return {SaturateToInt32(-int64_t{point.y}), point.x}; }

IntRect TurnClockwise(const IntRect& rect) {
  return ComputePointBounds(std::array{TurnClockwise(rect.TopLeft()), TurnClockwise(rect.BottomRight())});
}

// Steep bands would cut every row into many pieces, so the shapes are scanned column by column instead.
bool PaintByColumns(CRenderState& state, const GradientJob& job, Axis axis) {
  PolylineList polylines = job.polylines;
  for (Polyline& polyline : polylines) {
    for (IntPoint& point : polyline) point = TurnClockwise(point);
  }
  const GradientJob turned{.data = job.data,
                           .polylines = polylines,
                           .bounds = TurnClockwise(job.bounds),
                           .visible = TurnClockwise(job.visible).Translated({-1, 0}),
                           .rule = job.rule,
                           .extra_angle = job.extra_angle,
                           .aspect = {job.aspect.denominator, job.aspect.numerator},
                           .band_size = job.band_size};
  if (axis.angle < kQuarterTurn) axis = axis.Reversed();
  axis.angle -= kQuarterTurn;
  return CLinearGradientFiller(state, turned, axis, /*swapped=*/true).PaintDirect();
}

}  // namespace

bool RenderLinearGradient(CRenderState& state, const GradientJob& job, GradientPaintMode mode) {
  Axis axis{AngleModulo(job.data.angle + job.extra_angle, kFullTurn), job.data.centre_y};
  if (mode == GradientPaintMode::Polygons) return CLinearGradientFiller(state, job, axis).PaintPolygons();

  if (axis.angle >= kHalfTurn) axis = axis.Reversed();
  const bool steep = std::abs(axis.angle - kQuarterTurn) < kQuarterTurn / 2;
  return steep ? PaintByColumns(state, job, axis) : CLinearGradientFiller(state, job, axis).PaintDirect();
}

}  // namespace vrt
