// Batches visible pixel runs and joins them into the pieces that a device is given.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/point_buffer.h"
#include "raster/clip/pixel_runs.h"
#include "raster/clip/sink_output.h"
#include "raster/scan/band_merger.h"

namespace vrt {

enum class OutputKind { Polylines, Bands, PatternRects, BlitRects, RectShapes, StretchRects };

// What is done to a polyline before it is drawn.
enum class PolylineFinish {
  None,
  Lengthen,  // by one pixel, because a display leaves out the last
  Thin,      // so that a plotter's pen does not follow every pixel step
};

struct PieceFormat {
  OutputKind kind = OutputKind::Polylines;
  CBandMerger* bands = nullptr;  // takes the Bands kind; not owned
  IntPoint source_offset{};      // of blits: from a piece to its source
  uint32_t rop = 0;
};

class SegmentBuffer {
 public:
  explicit SegmentBuffer(SinkOutput& output) : output_(output) {}

  // Holds for all the segments in the buffer, earlier ones included.
  void SetFormat(const PieceFormat& format, Orientation orientation, PolylineFinish finish);
  // The pixels from `from` to `to`, in that order, on one scan line.
  void WriteSegment(int32_t line, int32_t from, int32_t to);
  void FlushSegments();
  // Also forgets a stop.
  void Discard() {
    segments_.clear();
    stopped_ = false;
  }
  // Whether the output has refused a piece; the segments since are dropped.
  bool stopped() const { return stopped_; }

 private:
  struct Segment {
    IntPoint from;
    IntPoint to;
  };

  bool JoinToLast(const Segment& segment, IntPoint step);
  void GoOnIf(bool output_goes_on) { stopped_ = stopped_ || !output_goes_on; }
  void FlushPolylines();
  void EmitPolyline();
  void FlushRectangles();
  void EmitRectangle(const IntRect& rect);

  SinkOutput& output_;
  PieceFormat format_;
  Orientation orientation_ = Orientation::Rows;
  PolylineFinish finish_ = PolylineFinish::None;
  std::vector<Segment> segments_;
  IntPoint last_step_;  // the unit direction of the last segment; zero for a single pixel
  PointBuffer polyline_;
  bool stopped_ = false;
};

}  // namespace vrt
