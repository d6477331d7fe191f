// Turns a polyline or a chain of cubics into the closed outlines of its stroke, with caps, joins and dashes.
#pragma once

#include <cstddef>
#include <optional>

#include "geometry/point_buffer.h"
#include "geometry/rect.h"
#include "raster/stroke/dash_cursor.h"
#include "raster/stroke/outline_buffer.h"
#include "raster/stroke/pen_tip.h"
#include "raster/stroke/stroke_style.h"

namespace vrt {

// With DashPaths a dashed stroke hands on the path of each dash, for a device that draws the nib along it itself.
enum class StrokeOutput { Outlines, BoundsOnly, DashPaths };

// The owner derives from this and implements EmitOutline.
class CWideLineStroker : public COutlineBuffer {
 public:
  // A stroker that has made this many dashes draws on without gaps.
  static constexpr size_t kMaxDashes = 50'000;

  explicit CWideLineStroker(const StrokeStyle& style, StrokeOutput output = StrokeOutput::Outlines);

  // Dashes that cannot reach `area` are passed over, at almost no cost. They are then missing from the bounds too.
  void SetVisibleArea(const IntRect& area);

  // With `closed` the path is a ring, whose last point repeats the first. With `curves` the points are a chain of
  // cubics, which may end with a line or a quadratic. False when EmitOutline stopped the stroke.
  [[nodiscard]] bool StrokeWidePolyline(PointSpan points, bool closed, bool curves);

  // Of every outline point of the last stroke.
  const IntRect& bounds() const { return bounds_; }
  size_t dash_count() const { return dash_count_; }

 protected:
  // Receives the path of one dash, a single point for a round dot. False stops the stroke.
  virtual bool EmitDashPath(PointSpan /*path*/) { return true; }

  // Lets an owner keep the working storage from one stroker to the next.
  void SwapWorkBuffer(PointBuffer& buffer) { vertices_.swap(buffer); }

 private:
  enum class PathEnd { Start, End };

  void EmitOffsetPoint(OutlineSide side, IntPoint centre, IntPoint offset);
  void EmitPenArc(OutlineSide side, IntPoint centre, RimAngles arc);
  void EmitCap(PathEnd which, PointSpan path, StrokeCap cap);
  void EmitJoin(IntPoint previous, IntPoint vertex, IntPoint next, StrokeJoin join);
  void EmitSmoothJoin(IntPoint previous, IntPoint vertex, IntPoint next);
  void FinishStroke(bool close);

  void StrokeSolidPolyline(PointSpan points, bool closed, StrokeCap cap);
  void StrokeSolidBezierChain(PointSpan points, bool closed);
  void StrokeSmoothRun(PointSpan points);

  void StrokeDashedPath(PointSpan points, bool closed, bool curves);
  void StrokeDashedRun(PointSpan points, DashCursor& dashes);
  void StrokeDashedSegment(IntPoint from, IntPoint to, DashCursor& dashes);
  void StrokeDash();
  void FinishDash();

  PenTip tip_;
  StrokeCap cap_;
  StrokeJoin join_;
  uint32_t dash_index_;
  StrokeOutput output_;
  std::optional<IntRect> dash_area_;  // A dash whose path lies outside cannot be seen.

  IntRect bounds_ = kEmptyIntRect;
  bool stopped_ = false;    // EmitOutline has refused; the rest of the stroke is dropped.
  bool dash_open_ = false;  // The outline buffer holds a dash that the next piece of the chain carries on.
  size_t dash_count_ = 0;
  PointBuffer dash_points_;  // The path of the dash being collected.
  PointBuffer vertices_;     // The run being stroked, without repeated points.
};

}  // namespace vrt
