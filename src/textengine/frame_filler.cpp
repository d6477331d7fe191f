/*
 * Finds the room for each line while text is flowed into a frame, and settles the frame when the
 * flow moves on. TlEnterFrame records the old lines and prepares the frame's shape, TlFindLineRoom
 * then places line after line in the rectangle or the region, and TlLeaveFrame fits, aligns and
 * compares the result with the record. The frame in work is held in the context's `current_frame`,
 * and the context's current style supplies indent and font size, so both must be set before room
 * is asked for.
 */
#include "textengine/frame_filler.h"

#include <algorithm>
#include <utility>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/measuring.h"
#include "textengine/polygon_region.h"
#include "textengine/region_room.h"
#include "textengine/vertical_alignment.h"

namespace vrt {
namespace {

// A frame as its lines see it.
struct LineSpace {
  // `length` runs along the lines and `depth` across them. A vertical frame 3000 wide and 5000
  // high has a length of 5000 and a depth of 3000, and the automatic sizes change places too.
  explicit LineSpace(const TlTextFrame& frame)
      : length(frame.width),
        depth(frame.height),
        length_follows(TlHasAutoWidth(frame.size_mode)),
        depth_follows(TlHasAutoHeight(frame.size_mode)) {
    if (!frame.direction.vertical()) return;
    std::swap(length, depth);
    std::swap(length_follows, depth_follows);
  }

  int32_t length, depth;
  bool length_follows, depth_follows;
};

void FitFrameToText(TlContext& context, TlTextFrame& frame) {
  const TlRect extent = TlMeasureFrameExtent(context, frame);
  // Vertical lines are placed from the right edge, which must stay where it is while they have none to measure.
  const bool keeps_width = !TlHasAutoWidth(frame.size_mode) || (frame.direction.vertical() && frame.lines.empty());
  const int32_t width = keeps_width ? frame.width : SaturateToInt32(extent.right());
  const int32_t height = TlHasAutoHeight(frame.size_mode) ? SaturateToInt32(extent.bottom()) : frame.height;
  if (width != frame.width || height != frame.height) frame.flags.Set(TlObjectFlag::NeedsRedraw);
  frame.width = width;
  frame.height = height;
}

void TlRealignFrameLines(TlContext& context, TlTextFrame& frame) {
  // Read after the frame was fitted, because lines laid out without a width limit can only be
  // aligned once the final length is known.
  const int32_t length = LineSpace(frame).length;
  for (TlLine& line : frame.lines) TlRealignLine(context, line, length);
}

}  // namespace

void TlLineSnapshot::TlSnapshotFrameLines(const TlTextFrame& frame) {
  lines_.clear();
  lines_.reserve(frame.lines.size());
  for (const TlLine& line : frame.lines) lines_.push_back({line, line.end - line.first});
}

void TlLineSnapshot::TlCompareFrameLines(TlTextFrame& frame) const {
  TlLine* line = frame.first_line();
  for (const Entry& old : lines_) {
    if (!line || old.layout != *line || old.length != line->end - line->first) {
      TlAddRedrawRect(frame, TlLineBox(old.layout));
      if (line) TlFlagLine(*line, TlObjectFlag::NeedsRedraw);
    }
    if (line) line = line->next;
  }
  for (; line; line = line->next) TlFlagLine(*line, TlObjectFlag::NeedsRedraw);
}

void TlRealignFrame(TlContext& context, TlTextFrame& frame) {
  TlLineSnapshot snapshot;
  snapshot.TlSnapshotFrameLines(frame);
  TlApplyVerticalAlignment(context, frame);
  snapshot.TlCompareFrameLines(frame);
  TlAddFrameUpdate(context, frame);
}

TlFrameFiller::~TlFrameFiller() {
  // Applies when filling stops without TlLeaveFrame: the mark and the context's pointer go, but
  // the frame is not fitted or compared.
  if (TlTextFrame* frame = std::exchange(context_.current_frame, nullptr))
    frame->flags.Clear(TlObjectFlag::BeingFilled);
}

void TlFrameFiller::TlEnterFrame(TlTextFrame& frame) {
  // Entering the same frame again changes nothing, so the record of its old lines survives.
  if (context_.current_frame == &frame) return;
  // There is one snapshot, so the previous frame must be compared with it before this one
  // overwrites it.
  TlLeaveFrame();
  frame.flags.Set(TlObjectFlag::BeingFilled);
  context_.current_frame = &frame;
  TlSetDirection(context_, frame.direction);
  snapshot_.TlSnapshotFrameLines(frame);
  PrepareRegion(frame);
}

void TlFrameFiller::TlLeaveFrame() {
  TlTextFrame* frame = std::exchange(context_.current_frame, nullptr);
  if (!frame) return;
  frame->flags.Clear(TlObjectFlag::BeingFilled);
  region_ = nullptr;
  // Fitting comes first, since both alignments need the final size. The comparison is last, so
  // that it sees the lines where they end up.
  if (TlHasAutoHeight(frame->size_mode) || TlHasAutoWidth(frame->size_mode)) {
    FitFrameToText(context_, *frame);
    TlRealignFrameLines(context_, *frame);
  }
  TlApplyVerticalAlignment(context_, *frame);
  snapshot_.TlCompareFrameLines(*frame);
}

void TlFrameFiller::PrepareRegion(TlTextFrame& frame) {
  TlStatus status = TlStatus::Ok;
  if (frame.size_mode == TlSizeMode::Region && frame.region) {
    TlSortSpans(*frame.region);
    region_ = &*frame.region;
  } else if (frame.size_mode == TlSizeMode::Polygon && !frame.polygon.empty()) {
    working_region_ = TlSpanRegion(kTlFrameBandHeight);
    status = TlTurnedPolygonRegion(working_region_, frame.polygon, frame.direction, frame.width);
    region_ = &working_region_;
  } else {
    // `region_` is still null, so lines are placed in the plain rectangle.
    return;
  }

  if (const int32_t inset = context_.host.TlGetShapeInset(frame); inset != 0 && status == TlStatus::Ok) {
    // The inset works on a copy, which leaves the frame's own region as it was for the next
    // filling.
    working_region_ = *region_;
    region_ = &working_region_;
    status = TlInsetSpanRegion(working_region_, inset, inset, true);
  }
  if (status != TlStatus::Ok) {
    // A shape that can't be prepared is given up, and the frame is filled as a rectangle.
    region_ = nullptr;
    TlDropFrameShape(frame);
  }
}

std::optional<TlLineRoom> TlFrameFiller::TlFindLineRoom(int32_t baseline, int32_t start_x,
                                                        const TlLineMetrics& metrics) {
  TlLineRoom room{.geometry = {.baseline = baseline, .metrics = metrics}};
  // A spent budget counts as no room, in a rectangle as well as in a region.
  const bool fits = !budget_.spent() && (shaped() ? PlaceInRegion(room, start_x) : PlaceInRectangle(room.geometry));
  return fits ? std::optional(room) : std::nullopt;
}

bool TlFrameFiller::PlaceInRectangle(TlLineGeometry& line) const {
  const TlTextFrame& frame = *context_.current_frame;
  const TlCurrentStyle& style = context_.current;
  const LineSpace space(frame);
  line.x = style.left_indent;
  line.available_width = space.length_follows ? kTlUnboundedWidth : SaturateToInt32(int64_t{space.length} - line.x);
  // Automatic width also matters for vertical lines, where it is the depth: they are placed from
  // the right edge, which is not final yet.
  line.aligned_later = space.length_follows || TlHasAutoWidth(frame.size_mode);
  // The first line of a frame has no baseline yet and is put one font size below the top.
  if (line.baseline == kTlUnsetBaseline) line.baseline = style.font_size;
  if (space.depth_follows) return line.available_width >= 1;
  return line.baseline <= int64_t{space.depth} - context_.host.TlBottomHook(frame);
}

bool TlFrameFiller::PlaceInRegion(TlLineRoom& room, int32_t start_x) {
  TlLineGeometry& line = room.geometry;
  const TlCurrentStyle& style = context_.current;
  const bool opens_frame = line.baseline == kTlUnsetBaseline;
  // Distance from the top of the room to the baseline. Ascent is negative above the baseline: with
  // a baseline of 3000, an ascent of -800 and a descent of 200, the search starts at 2200 for a
  // height of 1000. Room found at 2260 moves the baseline to 3060.
  const int64_t rise = opens_frame ? style.font_size : -int64_t{line.metrics.ascent};
  const TlRoomRequest request{.width = std::max(region_->band_height, context_.host.TlQueryTrue(style.style)),
                              .height = rise + line.metrics.descent,
                              .start_x = start_x,
                              .start_y = opens_frame ? TlSpanRegionLocalTop(*region_, 0) : line.baseline - rise,
                              .step = line.metrics.line_height};
  const std::optional<TlRect> found = TlFindLineRoomInRegion(*region_, request, budget_);
  // It is the baseline that must lie within the region; the descent may reach below its bottom.
  if (!found || found->y + rise > TlSpanRegionBottom(*region_)) return false;

  line.baseline = SaturateToInt32(found->y + rise);
  line.x = SaturateToInt32(int64_t{found->x} + style.left_indent);
  line.available_width = SaturateToInt32(int64_t{found->width} - style.left_indent);
  room.right = SaturateToInt32(found->right());
  return true;
}

}  // namespace vrt
