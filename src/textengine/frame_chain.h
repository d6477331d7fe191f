// What a host does with chains of text frames and with the stories that they show.
//
// Every call answers NotAnObject for an object that is not the context's, and starts the context's update list afresh.
#pragma once

#include "textengine/status.h"
#include "textengine/stream.h"
#include "textengine/types.h"

namespace vrt {

struct TlTextBlock;

// Puts the chain that `second` heads behind `first`, and its story behind the first's. BadLink when `second` heads no
// chain, or heads that of `first`.
TlStatus TlLinkTextFrames(TlContext& context, TlTextFrame* first, TlTextFrame* second);
// The same; a paragraph that was split between the two stories becomes one again.
TlStatus TlLinkTextFramesJoined(TlContext& context, TlTextFrame* first, TlTextFrame* second);
// The frame leaves its chain, which keeps the story.
TlStatus TlUnlinkTextFrame(TlContext& context, TlTextFrame* frame);
// Cuts the chain between two neighbours, and the story where `second` takes it up. BadLink for any other two frames.
TlStatus TlSplitStoryAtFrame(TlContext& context, TlTextFrame* first, TlTextFrame* second);

// Frees the frame; its text flows into the rest of the chain. BadLink for the only frame of a story.
TlStatus TlRemoveTextFrame(TlContext& context, TlTextFrame* frame);
// Frees the frame and the text that it shows.
TlStatus TlDeleteTextFrame(TlContext& context, TlTextFrame* frame);
// Replaces the frame by an unchained copy that takes its text and its host id along.
TlResult<TlTextFrame*> TlDetachTextFrame(TlContext& context, TlTextFrame* frame);
// Frees a frame with its story; Refused when it is chained.
TlStatus TlDeleteObject(TlContext& context, TlTextFrame* frame);

// The list, which must not be another frame's story, becomes the end of the chain's story.
TlStatus TlAppendParagraphs(TlContext& context, TlTextFrame* frame, TlParagraph* list);
TlStatus TlReadStoryText(TlContext& context, TlTextFrame* frame, TlStyle style, const TlStreamReader& read);
TlStatus TlAppendStoryText(TlContext& context, TlTextFrame* frame, const TlTextBlock& block);
TlStatus TlReplaceStoryText(TlContext& context, TlTextFrame* frame, const TlTextBlock& block);
// The same for the story that holds a paragraph; BadLink when no frame shows it.
TlStatus TlReplaceStoryText(TlContext& context, TlParagraph* paragraph, const TlTextBlock& block);

TlStatus TlDeleteStory(TlContext& context, TlTextFrame* frame);
// Leaves the chain without text and the paragraphs to the caller. BadLink unless `story` is the chain's.
TlStatus TlDetachStory(TlContext& context, TlTextFrame* frame, TlParagraph* story);

}  // namespace vrt
