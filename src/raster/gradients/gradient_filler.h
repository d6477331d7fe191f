// What the four gradient renderers share: the job they are given, its geometry, and the ways to put a colour down.
// All coordinates are device pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/scope.h"
#include "geometry/rotation.h"
#include "raster/gradients/gradient_data.h"
#include "render/state/render_state.h"

namespace vrt {

// The render state that paints a job takes its coordinates as they are or merely shifts them, and has no pen, line end
// or shadow.
struct GradientJob {
  // The shapes' bounds in a frame that is turned by `angle` (0..3599) about their centre.
  IntRect MeasureTurnedBounds(int32_t angle) const;
  // The same by turning every point, even where the angle is a right one.
  IntRect MeasureTurnedPoints(int32_t angle) const;
  // The gradient's centre within `box`.
  IntPoint CentreIn(const IntRect& box) const;

  // Lengths along one axis of the device, in pixels of the other.
  int64_t ToYUnits(int64_t x_length) const;
  int64_t ToXUnits(int64_t y_length) const;

  const GradientData& data;
  const PolylineList& polylines;
  IntRect bounds;   // of the polylines; never empty
  IntRect visible;  // nothing beyond it need be painted
  FillRule rule;
  int32_t extra_angle;    // the symbol's own turn, 0..3599
  RotationAspect aspect;  // a pixel's width and height; both positive
  int32_t band_size;      // at least 1
};

enum class GradientPaintMode {
  Polygons,  // whole bands that never overlap; the caller keeps them inside the shapes
  Direct,    // only the pixels of the shapes
};

// Each answers false when the continue callback stopped it.
bool RenderLinearGradient(CRenderState& state, const GradientJob& job, GradientPaintMode mode);
bool RenderRectGradient(CRenderState& state, const GradientJob& job, GradientPaintMode mode);
// These two stay inside the shapes by themselves. `clip_applied` says that the shapes are the clip already, and
// `outer_clip` that something else is clipping as well.
bool RenderRadialGradient(CRenderState& state, const GradientJob& job, bool clip_applied);
bool RenderConicalGradient(CRenderState& state, const GradientJob& job, bool outer_clip);

// Never negative.
constexpr int32_t AngleModulo(int32_t angle, int32_t period) { return (angle % period + period) % period; }

// value * numerator / denominator, halves rounded away from zero; the two factors are positive.
int64_t ScaleRoundSigned(int64_t value, int32_t numerator, int32_t denominator);

// The rectangle that reaches this far to either side of `centre`, within the 32-bit range.
IntRect RectAround(IntPoint centre, int64_t half_width, int64_t half_height);

// How far `rect` reaches from `centre`, sideways and up or down.
struct Reach {
  Reach(const IntRect& rect, IntPoint centre)
      : x(std::max(std::abs(int64_t{rect.left} - centre.x), std::abs(int64_t{rect.right} - centre.x))),
        y(std::max(std::abs(int64_t{rect.top} - centre.y), std::abs(int64_t{rect.bottom} - centre.y))) {}

  int64_t x;
  int64_t y;
};

// The straight line through two points. Its far side is the one below it when it runs to the right.
struct DividingLine {
  // Points on the line count as beyond it.
  bool IsBeyond(IntPoint point) const;
  // These two leave a margin for rounding.
  bool IsWhollyBeyond(const IntRect& rect) const;
  bool IsWhollyBefore(const IntRect& rect) const { return DividingLine{to, from}.IsWhollyBeyond(rect); }

  IntPoint from;
  IntPoint to;
};

// Both go through the render state, and so heed its clip and mix mode.
void PaintBandShape(CRenderState& state, ShapeRecord shape, const ColourValue& colour, PointSpan points = {});
void PaintBandPolygon(CRenderState& state, PointSpan points, const ColourValue& colour);

// The base of the renderers that can scan the shapes themselves.
class CGradientFiller : Pinned {
 public:
  virtual ~CGradientFiller() = default;

 protected:
  // The continue callback is asked after every `pieces_per_check` pieces.
  CGradientFiller(CRenderState& state, const GradientJob& job, uint32_t pieces_per_check)
      : state_(state), job_(job), pieces_per_check_(pieces_per_check) {}

  // Cuts the visible part of the shapes into rectangles for EmitRect.
  bool ScanShapes();
  // All four sides are covered. False stops the scan.
  virtual bool EmitRect(const IntRect& rect) = 0;

  // These three answer like the continue callback. It is asked after every eighth band, painted or not.
  bool PaintGradientPiece(const IntRect& piece, const ColourValue& colour);
  bool CountPiece();
  bool FinishBand(int64_t index) { return index % kBandsPerCheck != 0 || state_.AskRenderContinue(); }

  static constexpr uint32_t kBandPiecesPerCheck = 21;

  CRenderState& state_;
  const GradientJob& job_;

 private:
  static constexpr int64_t kBandsPerCheck = 8;

  const uint32_t pieces_per_check_;
  uint32_t pieces_ = 0;
};

}  // namespace vrt
