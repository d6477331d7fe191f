/*
 * Collects the styles and style runs that paragraphs use, and writes such runs back. Collecting
 * clamps a range, picks the run entries over it, and adds their styles to a list or turns them
 * into entries with a story, a paragraph number and a position. Applying finds each paragraph
 * again by that number, so the numbers must still fit the story, and lays out once after all
 * entries are set.
 */
#include "textengine/style_lists.h"

#include <algorithm>
#include <span>

#include "textengine/context.h"
#include "textengine/editing.h"
#include "textengine/measuring.h"
#include "textengine/paragraph_lines.h"
#include "textengine/selection.h"
#include "textengine/story.h"

namespace vrt {
namespace {

// The run that holds the character at `start`, and those after it that start before `end`.
std::span<const TlRunEntry> RunsOver(const TlParagraph& paragraph, TlTextRange range) {
  const size_t first = TlFindRun(paragraph.runs, range.start + 1);
  // For an empty range the second lookup can land one run earlier. With runs at 0 and 5 and the
  // range 5 to 5, the lookups give 1 and 0; the maximum keeps the count at one run.
  const size_t last = std::max(first, TlFindRun(paragraph.runs, range.end));
  return std::span(paragraph.runs).subspan(first, last - first + 1);
}

// Finds the paragraphs of style runs; entries in story order take one walk between them.
class ParagraphFinder {
 public:
  explicit ParagraphFinder(const TlContext& context) : context_(context) {}

  TlParagraph* Find(const TlStyleRun& run) {
    // Starts again from the head when the story changes, the number goes backwards, or the last
    // search ran off the end.
    if (run.story != story_ || !paragraph_ || paragraph_->number > run.paragraph_number) {
      story_ = run.story;
      paragraph_ = TlIsObjectOfContext(context_, story_) ? story_ : nullptr;
    }
    while (paragraph_ && paragraph_->number != run.paragraph_number) paragraph_ = paragraph_->next;
    return paragraph_;
  }

 private:
  const TlContext& context_;
  TlParagraph* story_ = nullptr;
  TlParagraph* paragraph_ = nullptr;
};

}  // namespace

void TlCollectRangeStyles(const TlParagraph& paragraph, int32_t start, int32_t end, TlStyleList& styles) {
  for (const TlRunEntry& run : RunsOver(paragraph, TlClampRange(paragraph, start, end))) styles.Add(run.value);
}

TlStyleList TlCollectListStyles(const TlParagraph* list) {
  TlStyleList styles;
  for (; list; list = list->next) TlCollectRangeStyles(*list, 0, kTlParagraphEnd, styles);
  return styles;
}

void TlCollectRangeStyleRuns(const TlParagraph& paragraph, TlParagraph& story, int32_t start, int32_t end,
                             TlStyleRunList& runs) {
  const TlTextRange range = TlClampRange(paragraph, start, end);
  // An empty range has no characters to restyle, though TlCollectRangeStyles still reports one
  // style for it.
  if (range.start == range.end) return;
  for (const TlRunEntry& run : RunsOver(paragraph, range)) {
    // The first run may begin before the range, so its position is moved up. Runs at 0 and 5 over
    // the range 2 to 8 give entries at 2 and 5, and the closing one at 8.
    runs.push_back({&story, paragraph.number, std::max(run.position, range.start), run.value});
  }
  // Without this entry TlApplyStyleRuns would carry the last style on to the end of the paragraph.
  runs.push_back({&story, paragraph.number, range.end, nullptr});
}

TlResult<TlStyleRunList> TlListStyleRuns(const TlContext& context, TlParagraph* list) {
  if (!TlIsObjectOfContext(context, list)) return TlStatus::NotAnObject;
  TlStyleRunList runs;
  for (const TlParagraph* paragraph = list; paragraph; paragraph = paragraph->next) {
    TlCollectRangeStyleRuns(*paragraph, *list, 0, kTlParagraphEnd, runs);
  }
  return runs;
}

TlResult<TlStyleList> TlCollectSelectionStyles(const TlContext& context, const TlSelection& selection) {
  if (!TlIsValidSelection(context, selection)) return TlStatus::NotAnObject;
  TlStyleList styles;
  TlForEachSelectedRange(selection, [&](const TlParagraph& paragraph, TlTextRange range) {
    TlCollectRangeStyles(paragraph, range.start, range.end, styles);
  });
  return styles;
}

TlResult<TlStyleRunList> TlGetSelectionStyleRuns(const TlContext& context, const TlSelection& selection) {
  if (!TlIsValidSelection(context, selection)) return TlStatus::NotAnObject;
  TlParagraph& story = TlStoryHead(*selection.anchor.paragraph);
  // The entries name paragraphs by number, so the numbers are brought up to date before any is
  // copied.
  TlRenumberParagraphs(story);
  TlStyleRunList runs;
  TlForEachSelectedRange(selection, [&](const TlParagraph& paragraph, TlTextRange range) {
    TlCollectRangeStyleRuns(paragraph, story, range.start, range.end, runs);
  });
  return runs;
}

TlStatus TlApplyStyleRuns(TlContext& context, const TlStyleRunList& runs) {
  context.updates.clear();
  ParagraphFinder finder(context);
  TlParagraph* first_changed = nullptr;
  for (size_t i = 0; i < runs.size(); ++i) {
    const TlStyleRun& run = runs[i];
    // An entry with a null style changes nothing itself; it only bounds the entry before it.
    TlParagraph* paragraph = run.style ? finder.Find(run) : nullptr;
    if (!paragraph) continue;
    const bool closed = i + 1 < runs.size() && runs[i + 1].paragraph_number == run.paragraph_number;
    const int32_t end = closed ? runs[i + 1].position : kTlParagraphEnd;
    TlForgetStyle(context, run.style);  // the host may have changed it in place
    TlSetParagraphStyle(context, *paragraph, run.position, end, run.style);
    TlFlagLinesInRange(*paragraph, run.position, end);
    first_changed = TlEarlierParagraph(first_changed, paragraph);
  }
  if (!first_changed) return TlStatus::Ok;
  // A paragraph that has no lines yet has no frame to name, so null is passed on.
  const TlLine* line = first_changed->first_line;
  const TlStatus status = TlReflowAfterEdit(context, line ? line->frame : nullptr, first_changed);
  TlRevalidateSelection(context);
  return status;
}

}  // namespace vrt
