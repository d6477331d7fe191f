// Stories: lists of paragraphs, named by their first one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textengine/paragraph.h"
#include "textengine/status.h"

namespace vrt {

inline TlParagraph& TlStoryHead(TlParagraph& paragraph) { return paragraph.previous ? *paragraph.head : paragraph; }
inline TlParagraph& TlStoryTail(TlParagraph& paragraph) { return *TlGetChainTail(&paragraph); }
// The same for a paragraph of the context, walked from where the last search by number ended when that is in its story.
TlParagraph& TlStoryTail(TlContext& context, TlParagraph& paragraph);
// Null for a number that the list does not have.
TlParagraph* TlNthParagraph(TlParagraph* list, int32_t number);
// The same in a list of the context; in a whole story, walked from where the last search ended when that is nearer.
TlParagraph* TlNthParagraph(TlContext& context, TlParagraph& list, int32_t number);
bool TlListContains(const TlParagraph* list, const TlParagraph* paragraph);
// Of two paragraphs of one story; `b` when `a` is null.
TlParagraph* TlEarlierParagraph(TlParagraph* a, TlParagraph* b);
int32_t TlGetParagraphsLength(const TlParagraph* list);

// Numbers the whole story that holds the paragraph.
void TlRenumberParagraphs(TlParagraph& paragraph);
void TlFlagParagraphList(TlParagraph* list, TlObjectFlags flags);

// A copy in `context` of a list of any context; null for null.
TlParagraph* TlCopyParagraphs(TlContext& context, const TlParagraph* list);
// Frees the paragraphs from `list` on, with their lines; returns the sum of their save sizes.
size_t TlFreeParagraphList(TlContext& context, TlParagraph* list);
// The same for a story in which selections may lie: they lose both ends. Frames that held it are left without story.
void TlFreeStory(TlContext& context, TlParagraph* story);
// The same for the host, which may name anything.
TlStatus TlDeleteObject(TlContext& context, TlParagraph* list);
// Takes the paragraph out of its story and frees its lines; frames whose story it headed go on to the next paragraph.
void TlUnlinkParagraph(TlContext& context, TlParagraph& paragraph);
// Returns the new head, or null when nothing is left.
TlParagraph* TlRemoveEmptyParagraphs(TlContext& context, TlParagraph* list);

// Links `second` behind the last paragraph of `first`.
void TlJoinStories(TlParagraph& first, TlParagraph& second);
void TlInsertParagraphAfter(TlParagraph& paragraph, TlParagraph& inserted);
// Makes `paragraph` the head of a second story, without lines; NotFound when `story` is not its head.
TlStatus TlSplitStory(TlContext& context, TlParagraph& story, TlParagraph& paragraph);

// A place between two characters.
struct TlCaret {
  TlParagraph* paragraph = nullptr;
  int32_t offset = 0;
};

// Moves the text from `position` on into a new paragraph behind this one, and returns that.
TlParagraph& TlSplitParagraph(TlContext& context, TlParagraph& paragraph, int32_t position);
// Appends the paragraph's text to its predecessor and frees it. Returns the seam; no paragraph when nothing was joined.
TlCaret TlJoinWithPrevious(TlContext& context, TlParagraph& paragraph, bool only_same_id = false);
// Inserts copies of a list of two or more paragraphs; returns where they end.
TlCaret TlPasteParagraphList(TlContext& context, TlCaret at, TlParagraph& list);

// The head of the chain that shows the paragraph's story, or null.
TlTextFrame* TlFindStoryFrame(TlContext& context, TlParagraph& paragraph);
// Any frame whose story this is; Refused when there is none.
TlResult<TlTextFrame*> TlFindFrameOfStory(TlContext& context, const TlParagraph& story);
void TlReplaceStoryOfFrames(TlContext& context, const TlParagraph& old_story, TlParagraph* new_story);

}  // namespace vrt
