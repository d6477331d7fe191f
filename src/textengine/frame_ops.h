// What a host does with one text frame: make it, size and shape it, and ask about it.
//
// Every call answers NotAnObject for a frame that is not the context's. Those that can change the layout start the
// context's update list afresh.
#pragma once

#include <cstdint>
#include <vector>

#include "textengine/span_region.h"
#include "textengine/status.h"
#include "textengine/style_lists.h"
#include "textengine/text_frame.h"

namespace vrt {

// BadArgument for a negative size.
TlResult<TlTextFrame*> TlNewTextFrame(TlContext& context, TlHostId host_id, int32_t width, int32_t height);
// A frame of the same size, size mode and region, without text.
TlResult<TlTextFrame*> TlCloneFrameShape(TlContext& context, const TlTextFrame* model, TlHostId host_id);
// An unchained frame, without region, whose story is a copy of the text that `source` shows. It is not laid out yet.
TlResult<TlTextFrame*> TlCopyTextFrame(TlContext& context, const TlTextFrame* source, TlHostId host_id);

// A dimension that follows the text is not taken; a shaped frame is not laid out again. BadArgument when negative.
TlStatus TlSetFrameSize(TlContext& context, TlTextFrame* frame, int32_t width, int32_t height);
// Keeps the lines as they are and only aligns them to the new height.
TlStatus TlSetFrameHeight(TlContext& context, TlTextFrame* frame, int32_t height);
TlStatus TlSetAutoHeight(TlContext& context, TlTextFrame* frame);
TlStatus TlClearAutoHeight(TlContext& context, TlTextFrame* frame);
TlStatus TlSetAutoWidth(TlContext& context, TlTextFrame* frame);
TlStatus TlClearAutoWidth(TlContext& context, TlTextFrame* frame);
TlResult<bool> TlGetAutoHeight(const TlContext& context, const TlTextFrame* frame);
TlResult<bool> TlGetAutoWidth(const TlContext& context, const TlTextFrame* frame);

// The frame keeps a copy. BadLink for null.
TlStatus TlSetFrameWrapRegion(TlContext& context, TlTextFrame* frame, const TlSpanRegion* region);
// Both give BadLink for a frame without region.
TlResult<TlSpanRegion> TlGetFrameWrapRegion(const TlContext& context, const TlTextFrame* frame);
TlResult<TlSpanRegion> TlTakeFrameWrapRegion(TlContext& context, TlTextFrame* frame);
TlStatus TlResetFrameShape(TlContext& context, TlTextFrame* frame);

// Takes effect when the frame is next filled, or layout is resumed.
TlStatus TlSetVerticalAlignment(TlContext& context, TlTextFrame* frame, TlVerticalAlignment alignment);
// For the whole chain. BadArgument unless it is kTlHorizontal or kTlVertical.
TlStatus TlSetTextDirection(TlContext& context, TlTextFrame* frame, TlTextDirection direction);
TlResult<TlTextDirection> TlGetTextDirection(const TlContext& context, const TlTextFrame* frame);

struct TlFrameLines {
  struct Entry {
    const TlLine* line = nullptr;
    int32_t x = 0;
    int32_t baseline = 0;
    int32_t used_width = 0;
  };
  std::vector<Entry> lines;
  bool overflow = false;
};
TlResult<TlFrameLines> TlGetFrameLines(const TlContext& context, const TlTextFrame* frame);
TlResult<TlRect> TlGetFrameTextBounds(const TlContext& context, const TlTextFrame* frame);
TlResult<TlRect> TlGetFrameExtent(TlContext& context, const TlTextFrame* frame);
// How far down text may reach; the greatest int32_t when the height follows the text.
TlResult<int32_t> TlGetFrameTextHeight(const TlContext& context, const TlTextFrame* frame);
TlResult<TlParagraph*> TlGetFrameStory(const TlContext& context, const TlTextFrame* frame);
// The styles of the text that the frame shows.
TlResult<TlStyleList> TlCollectFrameStyles(const TlContext& context, const TlTextFrame* frame);

void TlSetDefaultStyle(TlContext& context, TlStyle style);

}  // namespace vrt
