/*
 * Links, numbers, splits, joins and frees the paragraphs of a story, a doubly linked chain known
 * by its head. Paragraphs behind the head store their number and a pointer to the head, so a
 * change of links has to be followed by numbering from the first place it affects. Frames point to
 * the head as well, which is why taking the head out redirects them. The context remembers where
 * the last search ended, and the searches check that paragraph before they use it.
 */
#include "textengine/story.h"

#include <cstdlib>
#include <utility>

#include "base/checked.h"
#include "textengine/context.h"
#include "textengine/paragraph_lines.h"
#include "textengine/selection.h"

namespace vrt {
namespace {

// Also gives them the head of `first`, whose own is right.
void NumberSuccessors(TlParagraph& first) {
  TlParagraph& head = TlStoryHead(first);
  for (TlParagraph* paragraph = first.next; paragraph; paragraph = paragraph->next) {
    paragraph->number = paragraph->previous->number + 1;
    paragraph->head = &head;
  }
}

}  // namespace

// Counts steps from `list`, which is number 0 here whatever number it stores. A number past the
// end gives null.
TlParagraph* TlNthParagraph(TlParagraph* list, int32_t number) {
  if (number < 0) return nullptr;
  for (; list && number > 0; --number) list = list->next;
  return list;
}

TlParagraph* TlNthParagraph(TlContext& context, TlParagraph& list, int32_t number) {
  TlParagraph* paragraph = context.numbered_paragraph;
  // The numbers of a story count from its head, so they lead from any of its paragraphs to any other.
  const bool nearer = !list.previous && number > 0 && TlIsObjectOfContext(context, paragraph) &&
                      &TlStoryHead(*paragraph) == &list && std::abs(int64_t{paragraph->number} - number) < number;
  // If the last search ended at 90, number 100 is ten steps away instead of a hundred. Just one of
  // the two loops moves, depending on the side.
  if (nearer) {
    while (paragraph && paragraph->number < number) paragraph = paragraph->next;
    while (paragraph && paragraph->number > number) paragraph = paragraph->previous;
  } else {
    paragraph = TlNthParagraph(&list, number);
  }
  // A failed search keeps the old starting point.
  if (paragraph) context.numbered_paragraph = paragraph;
  return paragraph;
}

TlParagraph& TlStoryTail(TlContext& context, TlParagraph& paragraph) {
  TlParagraph* const last = context.numbered_paragraph;
  // The remembered paragraph must pass the object check before its head is read.
  const bool same_story = TlIsObjectOfContext(context, last) && &TlStoryHead(*last) == &TlStoryHead(paragraph);
  TlParagraph& tail = TlStoryTail(same_story ? *last : paragraph);
  // Remembering the tail makes the next call for the same story start at its end.
  context.numbered_paragraph = &tail;
  return tail;
}

// Compares addresses and never reads through `paragraph`. Null is not found.
bool TlListContains(const TlParagraph* list, const TlParagraph* paragraph) {
  while (list && list != paragraph) list = list->next;
  return list != nullptr;
}

TlParagraph* TlEarlierParagraph(TlParagraph* a, TlParagraph* b) { return !a || (b && b->number < a->number) ? b : a; }

int32_t TlGetParagraphsLength(const TlParagraph* list) {
  int64_t length = 0;
  for (; list; list = list->next) length += list->length();
  return SaturateToInt32(length);
}

void TlRenumberParagraphs(TlParagraph& paragraph) {
  // Walked, as links may just have changed.
  TlParagraph& head = *TlGetChainHead(&paragraph);
  // The head's own `head` field needs no update, as TlStoryHead does not read it for a paragraph
  // without a predecessor.
  head.number = 0;
  NumberSuccessors(head);
}

void TlFlagParagraphList(TlParagraph* list, TlObjectFlags flags) {
  for (; list; list = list->next) list->flags.Set(flags);
}

TlParagraph* TlCopyParagraphs(TlContext& context, const TlParagraph* list) {
  TlParagraph* last = nullptr;
  for (; list; list = list->next) last = &TlCopyParagraph(context, *list, last);
  return TlGetChainHead(last);
}

size_t TlFreeParagraphList(TlContext& context, TlParagraph* list) {
  if (!list) return 0;
  // From the end, so that the story's head changes only once.
  size_t size = 0;
  // Null when the list is a whole story. Otherwise this is the paragraph at which the backward
  // walk stops, and it survives.
  const TlParagraph* kept = list->previous;
  for (TlParagraph* paragraph = TlGetChainTail(list); paragraph != kept;) {
    size += TlParagraphSaveSize(*paragraph);
    // Steps back before the call, since the freed paragraph can no longer be read.
    TlFreeParagraph(context, *std::exchange(paragraph, paragraph->previous));
  }
  return size;
}

void TlFreeStory(TlContext& context, TlParagraph* story) {
  // Comes first, while the paragraphs that the selections lie in still exist.
  TlDropSelectionList(context, story);
  TlFreeParagraphList(context, story);
}

TlStatus TlDeleteObject(TlContext& context, TlParagraph* list) {
  if (!TlIsObjectOfContext(context, list)) return TlStatus::NotAnObject;
  TlFreeStory(context, list);
  return TlStatus::Ok;
}

void TlUnlinkParagraph(TlContext& context, TlParagraph& paragraph) {
  TlFreeParagraphLines(context, paragraph);
  // Read before the links are undone. It is null both for a paragraph inside the story and for the
  // last one left.
  TlParagraph* const new_head = paragraph.previous ? nullptr : paragraph.next;
  if (!paragraph.previous) TlReplaceStoryOfFrames(context, paragraph, new_head);
  TlUnlinkObject(paragraph);
  // The rest of a story that lost its head counts from its new one.
  if (!new_head) return;
  new_head->number = 0;
  NumberSuccessors(*new_head);
}

TlParagraph* TlRemoveEmptyParagraphs(TlContext& context, TlParagraph* list) {
  TlParagraph* head = nullptr;
  while (list) {
    // Moves on before the paragraph may be freed.
    TlParagraph& paragraph = *std::exchange(list, list->next);
    if (paragraph.length() == 0) {
      TlFreeParagraph(context, paragraph);
    } else if (!head) {
      head = &paragraph;
    }
  }
  if (head) TlRenumberParagraphs(*head);
  return head;
}

void TlJoinStories(TlParagraph& first, TlParagraph& second) { TlInsertParagraphAfter(TlStoryTail(first), second); }

void TlInsertParagraphAfter(TlParagraph& paragraph, TlParagraph& inserted) {
  TlLinkChainAfter(paragraph, inserted);
  TlRenumberParagraphs(paragraph);
}

TlStatus TlSplitStory(TlContext& context, TlParagraph& story, TlParagraph& paragraph) {
  // Relies on the stored head, so the story must be numbered when this is called.
  if (&TlStoryHead(paragraph) != &story) return TlStatus::NotFound;
  TlCutChainBefore(paragraph);
  // The moved paragraphs are no longer in the story that the frames show, so their lines go.
  for (TlParagraph* moved = &paragraph; moved; moved = moved->next) TlFreeParagraphLines(context, *moved);
  TlRenumberParagraphs(story);
  TlRenumberParagraphs(paragraph);
  return TlStatus::Ok;
}

// Copies the tail of the text first and deletes it from the original afterwards. Splitting
// "abcdef" at 3 leaves "abc" and returns "def".
TlParagraph& TlSplitParagraph(TlContext& context, TlParagraph& paragraph, int32_t position) {
  TlParagraph& rest = TlCopyParagraphRange(context, paragraph, position, kTlParagraphEnd);
  TlLinkChainAfter(paragraph, rest);
  NumberSuccessors(paragraph);
  rest.flags.Set(TlObjectFlag::Changed);
  TlDeleteParagraphText(context, paragraph, position, kTlParagraphEnd);
  if (position <= 0) TlFreeParagraphLines(context, paragraph);
  return rest;
}

TlCaret TlJoinWithPrevious(TlContext& context, TlParagraph& paragraph, bool only_same_id) {
  TlParagraph* previous = paragraph.previous;
  if (!previous || (only_same_id && previous->id != paragraph.id)) return {};
  // The length is taken before the text is added, so after joining "abc" and "de" the seam is at
  // 3.
  const TlCaret seam{previous, previous->length()};
  TlRebaseParagraphStyles(context, paragraph, TlGetParagraphEndStyle(*previous));
  TlInsertParagraphText(context, *previous, paragraph, seam.offset);
  TlFreeParagraph(context, paragraph);
  // Closes the gap in the numbers that the freed paragraph left.
  NumberSuccessors(*previous);
  return seam;
}

// Pasting A, B, C into "xy" at 1 gives "xA", B and "Cy". The first copy is merged into the text
// before the caret and the last into the text behind it, and both are then freed.
TlCaret TlPasteParagraphList(TlContext& context, TlCaret at, TlParagraph& list) {
  // The list is copied before anything changes, as it may be the very story that it is pasted into.
  TlParagraph& first = *TlCopyParagraphs(context, &list);
  // Found while the copies are still a chain of their own. Once they are linked in, the tail would
  // be that of the whole story.
  TlParagraph& last = TlStoryTail(first);
  TlFlagParagraphList(&first, TlObjectFlag::Changed);

  TlParagraph& rest = TlSplitParagraph(context, *at.paragraph, at.offset);
  TlLinkChainAfter(*at.paragraph, first);
  TlInsertParagraphText(context, *at.paragraph, first, at.paragraph->length());
  TlCaret end{&rest, 0};
  // When the list has one paragraph, its text is already in place, and merging it here would
  // insert and free it twice. The end is then the start of `rest`.
  if (&last != &first) {
    end.offset = TlInsertParagraphText(context, rest, last, 0);
    TlFreeParagraph(context, last);
  }
  TlFreeParagraph(context, first);
  NumberSuccessors(*at.paragraph);
  return end;
}

TlTextFrame* TlFindStoryFrame(TlContext& context, TlParagraph& paragraph) {
  // A failed search holds a null value, which is passed on as null.
  return TlGetChainHead(TlFindFrameOfStory(context, TlStoryHead(paragraph)).value);
}

TlResult<TlTextFrame*> TlFindFrameOfStory(TlContext& context, const TlParagraph& story) {
  for (TlTextFrame& frame : context.frames) {
    // Frames hold the head, so a paragraph from further down the story matches none.
    if (frame.story == &story) return &frame;
  }
  return TlStatus::Refused;
}

void TlReplaceStoryOfFrames(TlContext& context, const TlParagraph& old_story, TlParagraph* new_story) {
  for (TlTextFrame& frame : context.frames) {
    if (frame.story == &old_story) frame.story = new_story;
  }
}

}  // namespace vrt
