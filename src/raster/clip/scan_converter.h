// Finds the visible pixels of one shape, line by line: those that the clip lets through and no painted region hides.
// An operation is PrepareScan, any number of passes, FlushSegments, FinishScan.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/flags.h"
#include "raster/clip/clip_tree.h"
#include "raster/clip/hatch_lines.h"
#include "raster/clip/pixel_set.h"
#include "raster/clip/region_store.h"
#include "raster/clip/segment_buffer.h"
#include "raster/clip/sink_flags.h"
#include "render/device/device_record.h"

namespace vrt {

// The parts of a shape that a pass draws. A polyline has only its outline.
enum class FillKind : uint32_t { Outline = 0x1, Hatch = 0x2, Interior = 0x8 };
void EnableFlags(FillKind);

struct ScanShapeOptions {
  std::optional<IntRect> bounds{};  // by default those of the outline
  SinkHatchKind hatch = SinkHatchKind::None;
  bool interior_covered = true;  // once the shape is a painted region
};

// The order in which a pass visits pixels.
struct ScanOrder {
  Orientation orientation = Orientation::Rows;
  bool backward_crossings = false;
  bool backward_lines = false;
  bool alternate = false;  // the crossing direction flips from line to line
};

// Columns when vertical scans are allowed and `bounds` is taller than wide.
Orientation ChooseOrientation(const IntRect& bounds);
// The order that follows a line from `from` to `to`.
ScanOrder SegmentScanSetup(IntPoint from, IntPoint to);

class ScanConverter {
 public:
  // No work is spent on pixels outside `visible`.
  ScanConverter(SinkOutput& output, const DeviceRecord& device, const IntRect& visible);

  ClipTree& clip() { return clip_; }

  // False when there is no outline or the hatch is too large.
  bool PrepareScan(std::optional<StoredOutline> outline, KeepDrawn keep_drawn, const ScanShapeOptions& options = {});
  const IntRect& bounds() const { return shape_->bounds; }

  // The test pass, which draws nothing.
  bool IsAnythingHidden(Flags<FillKind> kind);

  // The output passes. Each answers whether it wrote anything.
  bool StartScanConversion(Flags<FillKind> kind, const ScanOrder& order, const PieceFormat& format);
  // These draw polylines, segment after segment. The last two answer for their last segment only.
  bool StrokePolygonSegments();
  bool StrokePolylineSegments();
  bool StrokeShapeHatchLines();

  void FlushSegments() { segments_.FlushSegments(); }
  // Whether the work allowance ran out during the operation, which then drew only part of the shape.
  bool stopped() const { return stopped_ || segments_.stopped(); }
  // With `keep` the shape becomes a painted region; false when there is no room for it.
  bool FinishScan(bool keep);

 private:
  enum class SegmentSource { Outline, Hatch };

  bool StrokeSegment(IntPoint from, IntPoint to, SegmentSource source, bool skip_stroked);
  template <typename FindRuns>
  bool SweepLines(const IntRect& bounds, const ScanOrder& order, FindRuns find_runs);
  // Pays for the line just scanned; false when the allowance is spent.
  bool SpendOnLine();

  void ScanShapeLine(RegionStoreRecord& shape, Flags<FillKind> kind, Orientation orientation, int32_t line,
                     RunList& out);
  void CutTo(PixelRun window);
  void RemoveHidden(Orientation orientation, int32_t line);
  void RemoveStroked(Orientation orientation, int32_t line);
  void Combine(RunList& runs, RunSpan other, RegionSetOp op);
  void WriteRuns(int32_t line, bool backward);
  PolylineFinish GetPolylineFinish(bool follows_outline) const;

  DeviceRecord device_;
  IntRect visible_;
  ClipTree clip_;
  RegionStore painted_;
  SegmentBuffer segments_;

  // Of the operation in progress.
  std::optional<RegionStoreRecord> shape_;
  KeepDrawn keep_drawn_ = KeepDrawn::Nothing;
  std::vector<RegionStoreRecord*> hiding_;
  PixelSet stroked_;
  bool stopped_ = false;

  // Of the current line: the work done on it, and runs kept for their capacity.
  size_t runs_found_ = 0;
  size_t clip_nodes_ = 0;
  size_t regions_ = 0;
  size_t checked_pixels_ = 0;
  RunList runs_;
  RunList covered_;
  RunList part_;
  RunList hatch_;
  RunList combined_;
};

}  // namespace vrt
