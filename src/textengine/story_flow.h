// Flowing a story through its chain of frames, at once or when layout is resumed.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "textengine/rect.h"
#include "textengine/status.h"
#include "textengine/types.h"

namespace vrt {

// The steps of layout. They add to the context's update list; while layout is suspended they only flag the frame.

// Flows the paragraphs that have changed, and those that move because of them. Without `frame`, it is looked up from
// `paragraph`; without `paragraph` nothing happens.
TlStatus TlReflowFromFrame(TlContext& context, TlTextFrame* frame, TlParagraph* paragraph);
// The same, with all the text of those frames from this one on that are flagged NeedsLayout.
TlStatus TlLayoutChain(TlContext& context, TlTextFrame& frame);
// Flags the frame NeedsLayout and lays its chain out.
TlStatus TlRefillFrame(TlContext& context, TlTextFrame& frame);
// Lays out every chain of the context that has a flagged frame.
TlStatus TlLayoutFlaggedChains(TlContext& context);
// Turns every frame of the chain; BadArgument unless the direction is kTlHorizontal or kTlVertical.
TlStatus TlSetChainDirection(TlContext& context, TlTextFrame& frame, TlTextDirection direction);
// Flags the paragraphs that the frame shows, or the one that would reach it next, as Changed; returns the first.
TlParagraph* TlFlagFrameParagraphs(TlTextFrame& frame);

// The host's calls. They start the update list afresh.

TlStatus TlLayoutFrame(TlContext& context, TlTextFrame* frame);
TlStatus TlLayoutFrameNow(TlContext& context, TlTextFrame* frame);  // even while layout is suspended
void TlSuspendLayout(TlContext& context);
TlStatus TlResumeLayout(TlContext& context);

// What the paragraphs that use a style need after the host has changed it in place.
enum class TlStyleChange : uint16_t { Measure = 1, Reflow = 2, Redraw = 4 };
TlStatus TlNotifyStyleChanged(TlContext& context, TlStyle style, Flags<TlStyleChange> changes);

}  // namespace vrt
