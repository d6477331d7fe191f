/*
 * Offers the words of a paragraph list or a selection to a callback and puts its replacements into
 * the text. TlWalkWords handles one paragraph at a time and measures it again if its widths are
 * pending. Both public functions end in FinishWalk, which lays the text out from the first
 * paragraph, even when the callback stopped early.
 */
#include "textengine/word_walk.h"

#include <algorithm>

#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/editing.h"
#include "textengine/selection.h"

namespace vrt {
namespace {

constexpr int32_t kShortestWord = 2;

// Returns by how much the text has grown.
int32_t TlReplaceWord(TlParagraph& paragraph, TlTextRange word, std::span<const TlCode> replacement) {
  // Replacing 5..8 with five codes gives a growth of 2, so two blank characters are inserted at 8
  // before the codes are written over 5..10. An empty replacement deletes the word.
  const int32_t growth = static_cast<int32_t>(replacement.size()) - (word.end - word.start);
  const auto end = paragraph.text.begin() + word.end;
  if (growth > 0) {
    paragraph.text.insert(end, growth, {});
  } else {
    paragraph.text.erase(end + growth, end);
  }
  // Writing goes by index because the insertion or erasure above may have invalidated `end`. Only
  // the code of a character changes; its other fields stay.
  for (int32_t index = word.start; const TlCode code : replacement) paragraph.text[index++].code = code;
  TlShiftRuns(paragraph.runs, word.end, growth);
  TlNormalizeRunList(paragraph.runs, paragraph.length());
  paragraph.flags.Set(TlObjectFlag::Changed | TlObjectFlag::WidthsPending);
  return growth;
}

// Moves the end of `range` with the replacements; false when the callback ended the walk.
bool TlWalkWords(TlContext& context, TlParagraph& paragraph, TlTextRange& range, const TlWordCallback& callback) {
  TlSelectStyle(context, TlGetParagraphStartStyle(paragraph));
  bool stop = false;
  std::vector<TlCode> letters;
  for (int32_t position = range.start; position < range.end && !stop;) {
    const TlTextRange word = TlFindLetterRun(paragraph, position);
    position = word.end;
    if (word.end - word.start >= kShortestWord) {
      letters.clear();
      for (int32_t i = word.start; i < word.end; ++i) letters.push_back(paragraph.text[i].code);
      const TlWordAnswer answer = callback(letters);
      // The replacement is carried out even if the same answer asks to stop.
      const int32_t growth = answer.replacement ? TlReplaceWord(paragraph, word, *answer.replacement) : 0;
      // Skips the new text, so that a replacement is not offered to the callback again.
      position += growth;
      range.end += growth;
      stop = answer.stop;
    }
    while (position < range.end && !TlIsAlphaChar(paragraph.text[position].code)) ++position;
  }
  if (paragraph.flags.Has(TlObjectFlag::WidthsPending)) TlMeasureParagraph(context, paragraph);
  context.host.TlAfterParagraphHook(paragraph);
  return !stop;
}

TlStatus FinishWalk(TlContext& context, TlParagraph& first, bool completed) {
  context.updates.clear();
  const TlStatus status = TlReflowAfterEdit(context, nullptr, &first);
  TlRevalidateSelection(context);
  // A layout failure takes precedence over WalkStopped.
  return status == TlStatus::Ok && !completed ? TlStatus::WalkStopped : status;
}

}  // namespace

TlStatus TlWalkParagraphWords(TlContext& context, TlParagraph* list, const TlWordCallback& callback) {
  if (!TlIsObjectOfContext(context, list)) return TlStatus::NotAnObject;
  bool going = true;
  for (TlParagraph* paragraph = list; paragraph && going; paragraph = paragraph->next) {
    TlTextRange range{0, paragraph->length()};
    going = TlWalkWords(context, *paragraph, range, callback);
  }
  return FinishWalk(context, *list, going);
}

TlStatus TlWalkSelectionWords(TlContext& context, TlSelection& selection, const TlWordCallback& callback) {
  if (!TlCompleteSelection(context, selection)) return TlStatus::NotFound;
  selection = TlNormalizeSelection(selection);
  bool going = true;
  int32_t end = 0;
  TlForEachSelectedRange(selection, [&](TlParagraph& paragraph, TlTextRange range) {
    // The iteration cannot be left from inside this function, so after a stop the remaining ranges
    // are passed over here without calling the callback.
    going = going && TlWalkWords(context, paragraph, range, callback);
    // `range` is this function's own copy, whose end TlWalkWords has moved along with the
    // replacements.
    end = range.end;
  });
  selection.active = TlPositionAt(*selection.active.paragraph, going ? end : selection.active.offset);
  selection.anchor = TlPositionAt(*selection.anchor.paragraph, selection.anchor.offset, selection.anchor.at_line_end);
  const TlStatus status = FinishWalk(context, *selection.anchor.paragraph, going);
  // FinishWalk revalidates the context's selection; the caller's is a separate object and needs
  // the same after the layout.
  TlRevalidateSelection(context, selection);
  return status;
}

}  // namespace vrt
