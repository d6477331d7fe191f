/*
 * Joins, cuts and empties chains of text frames, and keeps the paragraph list that they show in
 * step with them. A call starts with TlBeginFrameChange, changes the links or the story, and then
 * has the chain filled again. Lines are freed before the paragraphs under them go to another
 * story. Each frame of a chain has its own pointer to the story's first paragraph, so
 * TlSetChainStory must follow when that paragraph changes. Calls that end without a layout list
 * their frames through ReportChain instead.
 */
#include "textengine/frame_chain.h"

#include "base/scope.h"
#include "textengine/context.h"
#include "textengine/frame_ops.h"
#include "textengine/plain_text.h"
#include "textengine/story.h"
#include "textengine/story_flow.h"
#include "textengine/text_block.h"

namespace vrt {
namespace {

bool IsChained(const TlTextFrame& frame) { return frame.previous || frame.next; }

// `list` may be null, as when JoinChains adds a chain without text; the story then stays as it is.
// A frame without a story takes `list` as its story. The pointer is set for the whole chain even
// if the first paragraph is the same, because frames that were just linked still point to their
// old one.
void AddToStory(TlTextFrame& frame, TlParagraph* list) {
  TlFlagParagraphList(list, TlObjectFlag::Changed);
  TlParagraph* story = frame.story ? frame.story : list;
  if (frame.story && list) TlJoinStories(*story, *list);
  TlSetChainStory(frame, story);
}

// Links without laying out.
TlStatus JoinChains(TlContext& context, TlTextFrame* first, TlTextFrame* second) {
  if (!TlBeginFrameChange(context, first) || !TlIsObjectOfContext(context, second)) return TlStatus::NotAnObject;
  // The second test keeps a chain from being linked behind one of its own frames, which would
  // close it into a ring.
  if (second->previous || TlInChain(*first, *second)) return TlStatus::BadLink;
  const ScopedValue layout_off(context.auto_layout, false);
  // Done before any link is made, so that a failure leaves the two chains apart.
  if (const TlStatus status = TlSetChainDirection(context, *second, first->direction); status != TlStatus::Ok) {
    return status;
  }
  TlFreeChainLines(context, *second);
  TlLinkChainAfter(*first, *second);
  TlNumberChain(*first);
  // `second` is already linked here but still names its old story, which is what has to be added.
  AddToStory(*first, second->story);
  return TlStatus::Ok;
}

// Takes the frame out of its chain, whose text is then flowed through the others.
TlStatus LeaveChain(TlContext& context, TlTextFrame& frame) {
  // The frame must be chained, since `next` is followed without a test. The frame before it is
  // preferred, because the text goes on from there.
  TlTextFrame& neighbour = frame.previous ? *frame.previous : *frame.next;
  TlFreeFrameLines(context, frame);
  TlUnlinkObject(frame);
  frame.story = nullptr;
  frame.chain_position = 0;
  TlNumberChain(neighbour);
  return TlRefillFrame(context, neighbour);
}

// Where the text that is shown from `frame` on starts; no paragraph when none is.
TlCaret FirstShownCaret(const TlTextFrame* frame) {
  while (frame && frame->lines.empty()) frame = frame->next;
  return frame ? TlCaret{frame->lines.front().paragraph, frame->lines.front().first} : TlCaret{};
}

// Starts at the head, so it does not matter which frame of the chain is given.
void ReportChain(TlContext& context, TlTextFrame& frame) {
  for (TlTextFrame* member = TlGetChainHead(&frame); member; member = member->next) TlAddFrameUpdate(context, *member);
}

}  // namespace

TlStatus TlLinkTextFrames(TlContext& context, TlTextFrame* first, TlTextFrame* second) {
  if (const TlStatus status = JoinChains(context, first, second); status != TlStatus::Ok) return status;
  return TlRefillFrame(context, *first);
}

TlStatus TlLinkTextFramesJoined(TlContext& context, TlTextFrame* first, TlTextFrame* second) {
  // Taken before the chains are joined; afterwards `second` names the first paragraph of the whole
  // story, and the seam could no longer be found.
  TlParagraph* seam = TlGetFrameStory(context, second).value;
  if (const TlStatus status = JoinChains(context, first, second); status != TlStatus::Ok) return status;
  if (seam) TlJoinWithPrevious(context, *seam, true);
  return TlRefillFrame(context, *first);
}

TlStatus TlUnlinkTextFrame(TlContext& context, TlTextFrame* frame) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  if (!IsChained(*frame)) return TlStatus::Ok;
  TlFreeFrameLines(context, frame->previous ? *frame->previous : *frame->next);
  const TlStatus status = LeaveChain(context, *frame);
  // The refill ran through the chain that the frame has just left, so the emptied frame is listed
  // here.
  TlAddFrameUpdate(context, *frame);
  return status;
}

TlStatus TlSplitStoryAtFrame(TlContext& context, TlTextFrame* first, TlTextFrame* second) {
  if (!TlBeginFrameChange(context, first) || !TlIsObjectOfContext(context, second)) return TlStatus::NotAnObject;
  if (first->next != second) return TlStatus::BadLink;

  // Read from the lines, so it has to come before they are freed.
  const TlCaret cut = FirstShownCaret(second);
  TlFreeChainLines(context, *second);
  TlCutChainBefore(*second);
  TlNumberChain(*second);
  // If the first line shown from `second` on starts at character 120, the paragraph is split there
  // and its second part opens the new story. At offset 0 the whole paragraph moves. With no line
  // shown, `rest` is null: the first chain keeps all the text and the second gets none.
  TlParagraph* rest = cut.offset > 0 ? &TlSplitParagraph(context, *cut.paragraph, cut.offset) : cut.paragraph;
  if (rest) TlSplitStory(context, *first->story, *rest);
  // The second chain took the story from its very first paragraph, so nothing is left for the
  // first.
  if (rest == first->story) TlSetChainStory(*first, nullptr);
  TlSetChainStory(*second, rest);

  if (const TlStatus status = TlRefillFrame(context, *first); status != TlStatus::Ok) return status;
  return TlRefillFrame(context, *second);
}

TlStatus TlRemoveTextFrame(TlContext& context, TlTextFrame* frame) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  if (!IsChained(*frame) && frame->story) return TlStatus::BadLink;
  // The frame is freed even if the refill of its former chain fails; the caller still gets that
  // status.
  const TlStatus status = IsChained(*frame) ? LeaveChain(context, *frame) : TlStatus::Ok;
  TlFreeTextFrame(context, *frame);
  return status;
}

TlStatus TlDeleteTextFrame(TlContext& context, TlTextFrame* frame) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  // Without its story an unchained frame passes the BadLink test in TlRemoveTextFrame. A chained
  // one loses just the ranges that it shows, and the rest of the story flows on.
  if (!IsChained(*frame)) TlFreeChainStory(context, *frame);
  for (const TlShownRange& shown : TlShownRanges(*frame)) {
    TlDeleteParagraphText(context, *shown.paragraph, shown.first, shown.end);
  }
  return TlRemoveTextFrame(context, frame);
}

TlResult<TlTextFrame*> TlDetachTextFrame(TlContext& context, TlTextFrame* frame) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  // The copy must be made while the original still has its text. A later failure changes only the
  // status, so the result still names the copy.
  TlResult<TlTextFrame*> copy = TlCopyTextFrame(context, frame, frame->host_id);
  if (copy.ok()) copy.status = TlDeleteTextFrame(context, frame);
  if (copy.ok()) copy.status = TlLayoutChain(context, *copy.value);
  return copy;
}

TlStatus TlDeleteObject(TlContext& context, TlTextFrame* frame) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  return IsChained(*frame) ? TlStatus::Refused : TlDeleteTextFrame(context, frame);
}

TlStatus TlAppendParagraphs(TlContext& context, TlTextFrame* frame, TlParagraph* list) {
  if (!TlBeginFrameChange(context, frame) || !TlIsObjectOfContext(context, list)) return TlStatus::NotAnObject;
  // The list must be given by its first paragraph, and no frame may show it yet.
  if (list->previous || TlFindFrameOfStory(context, *list).ok()) return TlStatus::BadLink;
  AddToStory(*frame, list);
  return TlLayoutChain(context, *TlGetChainHead(frame));
}

TlStatus TlReadStoryText(TlContext& context, TlTextFrame* frame, TlStyle style, const TlStreamReader& read) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  AddToStory(*frame, &TlReadPlainText(context, read, style));
  return TlRefillFrame(context, *TlGetChainHead(frame));
}

TlStatus TlAppendStoryText(TlContext& context, TlTextFrame* frame, const TlTextBlock& block) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  const TlStyle style = frame->default_style ? frame->default_style : context.default_style;
  AddToStory(*frame, &TlBlockToParagraphs(context, block, style));
  return TlRefillFrame(context, *TlGetChainHead(frame));
}

TlStatus TlReplaceStoryText(TlContext& context, TlTextFrame* frame, const TlTextBlock& block) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  if (!frame->story) return TlAppendStoryText(context, frame, block);
  // The text is replaced behind the same first paragraph: no TlSetChainStory follows, so the
  // frames' story pointers must stay good.
  TlReplaceTextFromBlock(context, *frame->story, block);
  TlFlagParagraphList(frame->story, TlObjectFlag::Changed);
  return TlRefillFrame(context, *TlGetChainHead(frame));
}

TlStatus TlReplaceStoryText(TlContext& context, TlParagraph* paragraph, const TlTextBlock& block) {
  // Cleared here because the two early answers never reach TlBeginFrameChange.
  context.updates.clear();
  if (!TlIsObjectOfContext(context, paragraph)) return TlStatus::NotAnObject;
  TlTextFrame* frame = TlFindStoryFrame(context, *paragraph);
  return frame ? TlReplaceStoryText(context, frame, block) : TlStatus::BadLink;
}

TlStatus TlDeleteStory(TlContext& context, TlTextFrame* frame) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  TlFreeChainStory(context, *frame);
  ReportChain(context, *frame);
  return TlStatus::Ok;
}

TlStatus TlDetachStory(TlContext& context, TlTextFrame* frame, TlParagraph* story) {
  if (!TlBeginFrameChange(context, frame)) return TlStatus::NotAnObject;
  // A null `story` is refused even when the chain has no text, where the comparison alone would
  // let it pass.
  if (!story || story != frame->story) return TlStatus::BadLink;
  TlFreeChainLines(context, *TlGetChainHead(frame));
  TlSetChainStory(*frame, nullptr);
  ReportChain(context, *frame);
  return TlStatus::Ok;
}

}  // namespace vrt
