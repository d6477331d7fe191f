// Filling one text frame after another: where each next line goes, and what follows when a frame is complete.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/scope.h"
#include "textengine/layout_budget.h"
#include "textengine/line_geometry.h"
#include "textengine/span_region.h"

namespace vrt {

// A frame's lines as they were, so that only those that change are redrawn.
class TlLineSnapshot {
 public:
  void TlSnapshotFrameLines(const TlTextFrame& frame);
  void TlCompareFrameLines(TlTextFrame& frame) const;

 private:
  struct Entry {
    TlLineLayout layout;
    int32_t length;
  };
  std::vector<Entry> lines_;
};

// Applies the vertical alignment to lines that stay as they are, and adds an entry to the update list.
void TlRealignFrame(TlContext& context, TlTextFrame& frame);

struct TlLineRoom {
  TlLineGeometry geometry;
  int32_t right = kTlNoCoordinate;  // in a shaped frame
};

// Lives for one layout pass. The frame that it has entered is the context's current frame.
class TlFrameFiller : Pinned {
 public:
  explicit TlFrameFiller(TlContext& context) : context_(context) {}
  ~TlFrameFiller();

  // Leaves the current frame first, unless it is the same.
  void TlEnterFrame(TlTextFrame& frame);
  // Sizes and aligns the current frame, if there is one, and flags the lines that have changed.
  void TlLeaveFrame();

  // Room for a line in the context's current style, at `baseline` or, in a shaped frame, as soon after as there is
  // any. There, `start_x` keeps the line to the right of another one on that baseline.
  std::optional<TlLineRoom> TlFindLineRoom(int32_t baseline, int32_t start_x, const TlLineMetrics& metrics);

  bool shaped() const { return region_ != nullptr; }
  TlLayoutBudget& budget() { return budget_; }

 private:
  void PrepareRegion(TlTextFrame& frame);
  bool PlaceInRectangle(TlLineGeometry& line) const;
  bool PlaceInRegion(TlLineRoom& room, int32_t start_x);

  TlContext& context_;
  TlLineSnapshot snapshot_;
  const TlSpanRegion* region_ = nullptr;  // the frame's own, or the next member
  TlSpanRegion working_region_;
  TlLayoutBudget budget_;
};

}  // namespace vrt
