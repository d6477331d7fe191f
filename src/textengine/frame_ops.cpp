#include "textengine/frame_ops.h"

#include <utility>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/frame_filler.h"
#include "textengine/story.h"
#include "textengine/story_flow.h"

namespace vrt {
namespace {

TlTextFrame& AddFrame(TlContext& context, TlHostId host_id, int32_t width, int32_t height) {
  TlTextFrame& frame = context.frames.Add();
  frame.host_id = host_id;
  frame.width = width;
  frame.height = height;
  frame.default_style = context.default_style;
  return frame;
}

void SetRegion(TlTextFrame& frame, TlSpanRegion region) {
  TlDropFrameShape(frame);
  TlSetSizeMode(frame, TlSizeMode::Region);
  frame.region_span_count = static_cast<int32_t>(region.spans.size());
  frame.region = std::move(region);
}

TlParagraph* CopyShownText(TlContext& context, const TlTextFrame& frame) {
  if (frame.lines.empty()) return frame.previous ? nullptr : TlCopyParagraphs(context, frame.story);
  TlParagraph* last = nullptr;
  for (const TlShownRange& shown : TlShownRanges(frame)) {
    TlParagraph& copy = TlCopyParagraphRange(context, *shown.paragraph, shown.first, shown.end);
    if (last) TlLinkChainAfter(*last, copy);
    last = &copy;
  }
  TlRenumberParagraphs(*last);
  return &TlStoryHead(*last);
}

TlStatus SwitchAutoSize(TlContext& context, TlTextFrame* frame, TlSizeMode mode, bool on) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  if (on) {
    TlSetSizeMode(*frame, mode);
  } else {
    TlClearSizeModeBits(*frame, mode);
  }
  const TlStatus status = TlRefillFrame(context, *frame);
  if (context.updates.empty()) TlAddFrameUpdate(context, *frame);
  return status;
}

}  // namespace

TlResult<TlTextFrame*> TlNewTextFrame(TlContext& context, TlHostId host_id, int32_t width, int32_t height) {
  if (width < 0 || height < 0) return TlStatus::BadArgument;
  return &AddFrame(context, host_id, width, height);
}

TlResult<TlTextFrame*> TlCloneFrameShape(TlContext& context, const TlTextFrame* model, TlHostId host_id) {
  if (!TlIsObjectOfContext(context, model)) return TlStatus::NotAnObject;
  TlTextFrame& clone = AddFrame(context, host_id, model->width, model->height);
  clone.size_mode = model->size_mode;
  if (model->size_mode == TlSizeMode::Region && model->region) {
    SetRegion(clone, *model->region);
    clone.region_span_count = model->region_span_count;
  }
  return &clone;
}

TlResult<TlTextFrame*> TlCopyTextFrame(TlContext& context, const TlTextFrame* source, TlHostId host_id) {
  if (!TlIsObjectOfContext(context, source)) return TlStatus::NotAnObject;
  TlTextFrame& copy = AddFrame(context, host_id, source->width, source->height);
  if (source->size_mode != TlSizeMode::Region) copy.size_mode = source->size_mode;
  copy.vertical_alignment = source->vertical_alignment;
  copy.story = CopyShownText(context, *source);
  copy.flags.Set(TlObjectFlag::NeedsLayout);
  return &copy;
}

TlStatus TlSetFrameSize(TlContext& context, TlTextFrame* frame, int32_t width, int32_t height) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  if (width < 0 || height < 0) return TlStatus::BadArgument;
  const TlSizeMode mode = frame->size_mode;
  bool changed = false;
  if (mode != TlSizeMode::AutoWidth) changed |= std::exchange(frame->width, width) != width;
  if (mode != TlSizeMode::AutoHeight) changed |= std::exchange(frame->height, height) != height;
  const TlStatus status = changed && !TlIsShaped(mode) ? TlRefillFrame(context, *frame) : TlStatus::Ok;
  if (frame->width != width || frame->height != height) TlAddFrameUpdate(context, *frame);
  return status;
}

TlStatus TlSetFrameHeight(TlContext& context, TlTextFrame* frame, int32_t height) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  TlClearFrameRects(*frame);
  const TlStatus status = frame->flags.Has(TlObjectFlag::NeedsLayout) ? TlLayoutChain(context, *frame) : TlStatus::Ok;
  frame->height = height;
  TlRealignFrame(context, *frame);
  return status;
}

TlStatus TlSetAutoHeight(TlContext& context, TlTextFrame* frame) {
  return SwitchAutoSize(context, frame, TlSizeMode::AutoHeight, true);
}

TlStatus TlClearAutoHeight(TlContext& context, TlTextFrame* frame) {
  return SwitchAutoSize(context, frame, TlSizeMode::AutoHeight, false);
}

TlStatus TlSetAutoWidth(TlContext& context, TlTextFrame* frame) {
  return SwitchAutoSize(context, frame, TlSizeMode::AutoWidth, true);
}

TlStatus TlClearAutoWidth(TlContext& context, TlTextFrame* frame) {
  return SwitchAutoSize(context, frame, TlSizeMode::AutoWidth, false);
}

TlResult<bool> TlGetAutoHeight(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  return TlHasAutoHeight(frame->size_mode);
}

TlResult<bool> TlGetAutoWidth(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  return TlHasAutoWidth(frame->size_mode);
}

TlStatus TlSetFrameWrapRegion(TlContext& context, TlTextFrame* frame, const TlSpanRegion* region) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  if (!region) return TlStatus::BadLink;
  SetRegion(*frame, *region);
  return TlRefillFrame(context, *frame);
}

TlResult<TlSpanRegion> TlGetFrameWrapRegion(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (frame->size_mode != TlSizeMode::Region || !frame->region) return TlStatus::BadLink;
  return *frame->region;
}

TlResult<TlSpanRegion> TlTakeFrameWrapRegion(TlContext& context, TlTextFrame* frame) {
  TlResult<TlSpanRegion> region = TlGetFrameWrapRegion(context, frame);
  if (region.ok()) region.status = TlResetFrameShape(context, frame);
  return region;
}

TlStatus TlResetFrameShape(TlContext& context, TlTextFrame* frame) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  if (!TlIsShaped(frame->size_mode)) return TlStatus::Ok;
  TlDropFrameShape(*frame);
  return TlRefillFrame(context, *frame);
}

TlStatus TlSetVerticalAlignment(TlContext& context, TlTextFrame* frame, TlVerticalAlignment alignment) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  TlSetVerticalAlignmentCode(*frame, alignment);
  return TlStatus::Ok;
}

TlStatus TlSetTextDirection(TlContext& context, TlTextFrame* frame, TlTextDirection direction) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  return TlSetChainDirection(context, *frame, direction);
}

TlResult<TlTextDirection> TlGetTextDirection(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  return frame->direction;
}

TlResult<TlFrameLines> TlGetFrameLines(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  TlFrameLines result{.overflow = TlHasOverflow(*frame)};
  for (const TlLine& line : frame->lines) result.lines.push_back({&line, line.x, line.baseline, line.used_width});
  return result;
}

TlResult<TlRect> TlGetFrameTextBounds(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  return TlMeasureTextBounds(*frame);
}

TlResult<TlRect> TlGetFrameExtent(TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  return TlMeasureFrameExtent(context, *frame);
}

TlResult<int32_t> TlGetFrameTextHeight(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (frame->size_mode == TlSizeMode::Region && frame->region) return SaturateToInt32(frame->region->bounds.bottom());
  return TlHasAutoHeight(frame->size_mode) ? INT32_MAX : frame->height;
}

TlResult<TlParagraph*> TlGetFrameStory(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  return frame->story;
}

TlResult<TlStyleList> TlCollectFrameStyles(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  TlStyleList styles;
  for (const TlLine& line : frame->lines) TlCollectLineStyles(line, styles);
  return styles;
}

void TlSetDefaultStyle(TlContext& context, TlStyle style) { context.default_style = style; }

}  // namespace vrt
