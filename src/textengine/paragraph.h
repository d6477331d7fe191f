// A paragraph: its characters and style runs, and what changes them without regard to its neighbours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "textengine/object.h"
#include "textengine/position.h"
#include "textengine/run_list.h"
#include "textengine/text_element.h"
#include "textengine/types.h"

namespace vrt {

// Its links chain the paragraphs of a story; the first paragraph stands for the story.
struct TlParagraph : TlObject<TlParagraph, TlObjectKind::Paragraph> {
  int32_t length() const { return static_cast<int32_t>(text.size()) - 1; }
  std::span<const TlTextElement> characters() const { return std::span(text).first(text.size() - 1); }

  // The characters and then one element of code 0. A character can have code 0 too: only length() finds the end.
  std::vector<TlTextElement> text{TlTextElement{}};
  TlRunList runs{TlRunEntry{}};  // normalised and never empty; a value can be null
  TlLine* first_line = nullptr;
  uint32_t id = 0;     // shared by the parts of a split paragraph
  int32_t number = 0;  // in its story, from 0
  // The first paragraph of its story, kept wherever the numbers are; read only while there is a previous one.
  TlParagraph* head = nullptr;
};

// Ranges are [start, end) in either order and are cut to the text, so kTlParagraphStart and kTlParagraphEnd fit all.
struct TlTextRange {
  int32_t start = 0;
  int32_t end = 0;
};
TlTextRange TlClampRange(const TlParagraph& paragraph, int32_t a, int32_t b);

// An empty paragraph, linked behind `previous` when there is one.
TlParagraph& TlNewParagraph(TlContext& context, TlStyle style, TlParagraph* previous, int32_t number);
// An unlinked copy of a range, with the source's id.
TlParagraph& TlCopyParagraphRange(TlContext& context, const TlParagraph& source, int32_t start, int32_t end);
// The source can belong to another context.
TlParagraph& TlCopyParagraph(TlContext& context, const TlParagraph& source, TlParagraph* previous);
// Frees the paragraph with its lines; its neighbours close up, and selection ends leave it.
void TlFreeParagraph(TlContext& context, TlParagraph& paragraph);

// Empties the paragraph and gives it the context's default style.
void TlResetParagraphText(TlContext& context, TlParagraph& paragraph);
// True when the whole text was removed.
bool TlDeleteParagraphText(TlContext& context, TlParagraph& paragraph, int32_t start, int32_t end);
// Inserts the text of another paragraph and returns where it ends. Every run then takes the paragraph attributes of the
// first.
int32_t TlInsertParagraphText(TlContext& context, TlParagraph& target, TlParagraph& source, int32_t position);
void TlSetParagraphStyle(TlContext& context, TlParagraph& paragraph, int32_t start, int32_t end, TlStyle style);
// Gives every run the paragraph attributes of `model`.
void TlRebaseParagraphStyles(TlContext& context, TlParagraph& paragraph, TlStyle model);

enum class TlCaseMode : uint16_t { Lower = 1, Upper = 2, Title = 3, Toggle = 4 };
void TlChangeParagraphCase(TlContext& context, TlParagraph& paragraph, int32_t start, int32_t end, TlCaseMode mode);

// Measures every character, or with a `filter` only those in that style.
void TlMeasureParagraph(TlContext& context, TlParagraph& paragraph, TlStyle filter = nullptr);
// Measures the words next to an edit.
void TlRemeasureAround(TlContext& context, TlParagraph& paragraph, int32_t position);

inline TlStyle TlGetParagraphStartStyle(const TlParagraph& paragraph) { return paragraph.runs.front().value; }
inline TlStyle TlGetParagraphEndStyle(const TlParagraph& paragraph) { return paragraph.runs.back().value; }
// The style in force at a caret, that is of the character before it.
inline TlStyle TlGetParagraphStyleAt(const TlParagraph& paragraph, int32_t position) {
  return TlGetRunValue(paragraph.runs, position);
}
bool TlParagraphUsesStyle(const TlParagraph& paragraph, TlStyle style);

// At position 0, the first character.
TlCode TlGetCharBefore(const TlParagraph& paragraph, int32_t position);
TlCharInfo TlGetCharInfo(TlContext& context, const TlParagraph& paragraph, int32_t position);

// The word, or the run of letters, that reaches back and on from a caret.
TlTextRange TlFindWordBounds(const TlParagraph& paragraph, int32_t position);
TlTextRange TlFindLetterRun(const TlParagraph& paragraph, int32_t position);

// An upper bound of the bytes of its record.
size_t TlParagraphSaveSize(const TlParagraph& paragraph);

}  // namespace vrt
