/*
 * Keeps text positions usable while paragraphs, lines and frames change beneath them. A position
 * begins as a paragraph and an offset from TlPositionAt; TlRecomputePosition then looks up the
 * line that shows it and fills in the frame, host data and x. TlCompleteSelection repeats that
 * work for ends whose line is no longer current. TlPositionToInfo and TlPositionFromInfo translate
 * to and from a form that names a place by story, paragraph number and offset. The drop and forget
 * functions clear pointers from the selections that the context keeps.
 */
#include "textengine/selection.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "textengine/context.h"
#include "textengine/line_measure.h"
#include "textengine/paragraph_lines.h"
#include "textengine/story.h"

namespace vrt {
namespace {

// The drop and forget functions reach just these selections, so another one stored in the context
// has to be added here or it would keep pointers to freed objects.
std::array<TlSelection*, 3> KeptSelections(TlContext& context) {
  return {&context.selection, &context.drag.selection, &context.drag.highlighted};
}

// Fills the fields that depend on layout and leaves paragraph and offset alone. It overwrites the
// goal, so a caller that wants to keep an earlier goal has to restore it afterwards.
void ShowIn(TlContext& context, TlTextPosition& position, TlLine& line, int32_t x) {
  TlTextFrame& frame = *line.frame;
  position.line = &line;
  position.line_number = line.number;
  position.frame = &frame;
  position.chain_position = frame.chain_position;
  position.host_data = context.host.GetRecordBodyAddress(frame.host_id, frame);
  position.x = position.goal = x;
}

// The position can be the host's copy from before a layout, so its line is looked for rather than followed.
bool HasCurrentLine(const TlTextPosition& position) {
  const TlParagraph& paragraph = *position.paragraph;
  for (const TlLine* line = paragraph.first_line; line && line->paragraph == &paragraph;
       line = TlNextLineAcross(*line)) {
    // Compares addresses without reading through position.line, which may point at a line that is
    // gone.
    if (line != position.line) continue;
    // A matching address is not enough, since the line may now hold other characters or sit in
    // another frame.
    return line->frame == position.frame && position.offset >= line->first &&
           position.offset <= std::min(line->end, paragraph.length());
  }
  return false;
}

// Brings an offset outside its paragraph into the neighbour; false at either end of the story.
bool CrossParagraphEnd(TlTextPosition& position) {
  const TlParagraph& paragraph = *position.paragraph;
  if (position.offset > paragraph.length()) {
    if (!paragraph.next) return false;
    position = TlPositionAt(*paragraph.next, 0);
  } else if (position.offset < 0) {
    if (!paragraph.previous) return false;
    position = TlPositionAt(*paragraph.previous, kTlParagraphEnd);
  }
  return true;
}

}  // namespace

std::strong_ordering TlComparePositions(const TlTextPosition& a, const TlTextPosition& b) {
  const auto key = [](const TlTextPosition& position) {
    // False sorts before true, hence the negation. The key uses the stored paragraph number, so
    // that has to be current; TlNormalizeSelection refreshes it before comparing.
    return std::tuple(position.paragraph_number, position.offset, !position.at_line_end);
  };
  return key(a) <=> key(b);
}

bool TlIsCaret(const TlSelection& selection) {
  // The two ends may differ in at_line_end and still form a caret.
  return selection.anchor.paragraph == selection.active.paragraph && selection.anchor.offset == selection.active.offset;
}

bool TlSameSelection(const TlSelection& a, const TlSelection& b) {
  const auto same = [](const TlTextPosition& p, const TlTextPosition& q) {
    // A caret that moves from the end of one line to the start of the next keeps its offset, and
    // the line tells the two apart.
    return p.paragraph == q.paragraph && p.offset == q.offset && p.line == q.line;
  };
  return same(a.anchor, b.anchor) && same(a.active, b.active);
}

TlSelection TlNormalizeSelection(TlSelection selection) {
  for (TlTextPosition* end : {&selection.anchor, &selection.active}) {
    // The number stored in the position may be out of date, so the paragraph's own number is
    // preferred when there is one.
    end->paragraph_number = std::max(end->paragraph ? end->paragraph->number : end->paragraph_number, 0);
    end->offset = std::max(end->offset, 0);
  }
  if (TlComparePositions(selection.anchor, selection.active) > 0) std::swap(selection.anchor, selection.active);
  return selection;
}

bool TlIsValidSelection(const TlContext& context, const TlSelection& selection) {
  TlParagraph* first = selection.anchor.paragraph;
  TlParagraph* second = selection.active.paragraph;
  // Both paragraphs are looked up in the context before TlStoryHead is given a reference to them,
  // so a stale pointer is rejected first.
  return selection.valid && TlIsObjectOfContext(context, first) && TlIsObjectOfContext(context, second) &&
         (first == second || &TlStoryHead(*first) == &TlStoryHead(*second));
}

TlTextPosition TlPositionAt(TlParagraph& paragraph, int32_t offset, bool at_line_end) {
  return {.paragraph = &paragraph,
          .paragraph_number = paragraph.number,
          .offset = std::clamp(offset, 0, paragraph.length()),
          .at_line_end = at_line_end};
}

TlTextPosition TlPositionInLine(TlContext& context, TlLine& line, int32_t offset, bool at_line_end) {
  TlTextPosition position = TlPositionAt(*line.paragraph, offset, at_line_end);
  // Measures with the clamped offset, not the one passed in. The line is taken from the caller and
  // not searched for.
  ShowIn(context, position, line, TlCharOffsetInLine(context, line, position.offset));
  return position;
}

bool TlRecomputePosition(TlContext& context, TlTextPosition& position) {
  if (!position.paragraph) return false;
  // This has to come before the clamping below, which would hide that the offset lay outside the
  // paragraph. A position without a line is simply clamped.
  const bool in_story = !position.line || CrossParagraphEnd(position);
  // Starts afresh, so if no line is found the position is left without line, frame and host data.
  position = TlPositionAt(*position.paragraph, position.offset, position.at_line_end);
  const TlLinePlace place = TlFindLineAtPosition(context, *position.paragraph, position.offset, position.at_line_end);
  if (!place.line) return false;
  ShowIn(context, position, *place.line, place.x);
  position.at_line_end = place.at_line_end;
  // At the story's end this can be false although the position was filled in: offset 6 in a last
  // paragraph of length 5 is shown at 5.
  return in_story;
}

bool TlCompleteSelection(TlContext& context, TlSelection& selection) {
  if (!TlIsValidSelection(context, selection)) return false;
  for (TlTextPosition* end : {&selection.anchor, &selection.active}) {
    // An end that is still current is left untouched, and so keeps its goal.
    if (HasCurrentLine(*end)) continue;
    // Clearing the line makes TlRecomputePosition clamp the offset instead of crossing into a
    // neighbouring paragraph.
    end->line = nullptr;
    TlRecomputePosition(context, *end);
  }
  return true;
}

void TlRevalidateSelection(TlContext& context, TlSelection& selection) {
  const bool alive = TlIsObjectOfContext(context, selection.anchor.paragraph) &&
                     TlIsObjectOfContext(context, selection.active.paragraph);
  for (TlTextPosition* end : {&selection.anchor, &selection.active}) {
    // When one paragraph is gone both ends are cleared, and TlRecomputePosition then returns at
    // once for the null paragraph.
    if (!alive) *end = {};
    TlRecomputePosition(context, *end);
  }
}

void TlRevalidateSelection(TlContext& context) { TlRevalidateSelection(context, context.selection); }

TlSelection* TlSetCurrentSelection(TlContext& context, const TlSelection& selection) {
  context.selection = selection;
  // The flag marks the selection as stored by the engine and does not vouch for its ends;
  // TlIsValidSelection still checks the paragraphs.
  context.selection.valid = true;
  return &context.selection;
}

TlSelection* TlSetCurrentSelectionEnds(TlContext& context, const TlTextPosition& anchor, const TlTextPosition& active) {
  TlSelection selection{anchor, active};
  TlRevalidateSelection(context, selection);
  return TlSetCurrentSelection(context, selection);
}

TlPositionInfo TlPositionToInfo(TlContext& context, TlTextPosition position) {
  // Wraps the position as both ends of a caret so that the checks and the line search for
  // selections apply to it. The result is read back from the anchor, and an invalid position gives
  // an empty info.
  TlSelection caret{position, position, true};
  if (!TlCompleteSelection(context, caret)) return {};
  position = caret.anchor;
  TlParagraph& paragraph = *position.paragraph;

  TlPositionInfo info{.story = &TlStoryHead(paragraph),
                      .paragraph_number = paragraph.number,
                      .offset = position.offset,
                      .at_line_end = position.at_line_end,
                      .before = TlGetCharInfo(context, paragraph, position.offset),
                      .x = position.x,
                      .goal = position.goal};
  // A position that no line shows has no frame of its own, so the host id comes from the tail of
  // the story's frame chain.
  const TlTextFrame* frame = position.frame ? position.frame : TlGetChainTail(TlFindStoryFrame(context, paragraph));
  if (frame) info.host_id = frame->host_id;
  if (const TlStyle style = info.before.style) {
    info.font_data = context.host.HostStyleFontData(style);
    info.font_size = context.host.HostStyleFontSize(style);
  }
  const TlLine* line = position.line;
  info.line_baseline = line ? line->baseline : kTlNoCoordinate;
  info.line_start = line ? line->x : kTlNoCoordinate;
  info.line_width = line ? line->used_width : kTlNoCoordinate;
  return info;
}

TlTextPosition TlPositionFromInfo(TlContext& context, const TlPositionInfo& info) {
  if (!TlIsObjectOfContext(context, info.story)) return {};
  TlParagraph& story = TlStoryHead(*info.story);
  TlParagraph* paragraph = TlNthParagraph(context, story, std::max(info.paragraph_number, 0));
  // When the paragraph number is beyond the story, the offset is ignored and the end of the last
  // paragraph is used.
  TlTextPosition position = paragraph ? TlPositionAt(*paragraph, info.offset, info.at_line_end)
                                      : TlPositionAt(TlStoryTail(story), kTlParagraphEnd);
  TlRecomputePosition(context, position);
  // Comes after the recomputation, which sets the goal to x.
  if (info.goal != kTlNoCoordinate) position.goal = info.goal;
  return position;
}

TlResult<TlSelectionInfo> TlGetSelectionPositions(TlContext& context, const TlSelection& selection) {
  // Only the anchor decides the status; an active end that is not valid comes back as an empty
  // info.
  if (!TlIsObjectOfContext(context, selection.anchor.paragraph)) return TlStatus::NotAnObject;
  return TlSelectionInfo{TlPositionToInfo(context, selection.anchor), TlPositionToInfo(context, selection.active)};
}

TlSelection* TlMakeSelection(TlContext& context, const TlPositionInfo& anchor, const TlPositionInfo& active) {
  return TlSetCurrentSelection(context, {TlPositionFromInfo(context, anchor), TlPositionFromInfo(context, active)});
}

TlResult<TlSelection*> TlSelectParagraph(TlContext& context, TlParagraph* list, int32_t number) {
  // The list is checked against the context before it is dereferenced.
  TlParagraph* paragraph = TlIsObjectOfContext(context, list) ? TlNthParagraph(context, *list, number) : nullptr;
  if (!paragraph) return TlStatus::NothingDone;
  return TlSetCurrentSelectionEnds(context, TlPositionAt(*paragraph, 0), TlPositionAt(*paragraph, kTlParagraphEnd));
}

TlParagraph* TlGetSelectionFrameChain(const TlContext& context, const TlSelection& selection) {
  TlParagraph* paragraph = selection.anchor.paragraph;
  return TlIsObjectOfContext(context, paragraph) ? &TlStoryHead(*paragraph) : nullptr;
}

void TlForEachSelectedRange(const TlSelection& selection, const std::function<void(TlParagraph&, TlTextRange)>& visit) {
  const TlSelection ordered = TlNormalizeSelection(selection);
  // The next paragraph is read after the visit, so `visit` must not free the one it is given. For
  // a selection from offset 3 in one paragraph to offset 4 two paragraphs on, the ranges run from
  // 3 to the end, over the whole middle paragraph, and from 0 to 4. A caret gives one empty range.
  for (TlParagraph* paragraph = ordered.anchor.paragraph; paragraph; paragraph = paragraph->next) {
    const bool last = paragraph == ordered.active.paragraph;
    visit(*paragraph, TlClampRange(*paragraph, paragraph == ordered.anchor.paragraph ? ordered.anchor.offset : 0,
                                   last ? ordered.active.offset : kTlParagraphEnd));
    if (last) break;
  }
}

void TlDropSelectionParagraph(TlContext& context, const TlParagraph& paragraph) {
  for (TlSelection* selection : KeptSelections(context)) {
    TlTextPosition& anchor = selection->anchor;
    TlTextPosition& active = selection->active;
    // An end in the dropped paragraph moves to the other end, which leaves a caret there. If both
    // ends are in it, both are cleared.
    if (anchor.paragraph == &paragraph) anchor = active.paragraph == &paragraph ? TlTextPosition{} : active;
    if (active.paragraph == &paragraph) active = anchor;
  }
}

void TlDropSelectionList(TlContext& context, const TlParagraph* list) {
  for (TlSelection* selection : KeptSelections(context)) {
    if (TlListContains(list, selection->anchor.paragraph) || TlListContains(list, selection->active.paragraph)) {
      // One end in the list is enough to clear both, because a selection needs its two ends in one
      // story.
      selection->anchor = selection->active = {};
    }
  }
}

void TlForgetLine(TlContext& context, const TlLine& line) {
  for (TlSelection* selection : KeptSelections(context)) {
    for (TlTextPosition* end : {&selection->anchor, &selection->active}) {
      // A null line is enough for TlCompleteSelection to look the position up again from its
      // paragraph and offset.
      if (end->line == &line) end->line = nullptr;
    }
  }
}

void TlForgetFrame(TlContext& context, const TlTextFrame& frame) {
  for (TlSelection* selection : KeptSelections(context)) {
    for (TlTextPosition* end : {&selection->anchor, &selection->active}) {
      if (end->frame != &frame) continue;
      end->frame = nullptr;
      // The line and the host data were taken together with this frame, so they go with it;
      // paragraph and offset remain for a later lookup.
      end->line = nullptr;
      end->host_data = nullptr;
    }
  }
}

}  // namespace vrt
