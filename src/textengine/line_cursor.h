// Walking the characters of a composed line with the advances that they are drawn with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "textengine/host.h"
#include "textengine/line.h"
#include "textengine/paragraph.h"

namespace vrt {

// The run that holds a character; the last run for the end of the text.
size_t TlRunOfChar(const TlParagraph& paragraph, int32_t index);
// The style that a run is set in. One without style borrows its neighbour's, so this is null only if it has none.
TlStyle TlStyleOfRun(const TlParagraph& paragraph, size_t run);
int32_t TlRunEnd(const TlParagraph& paragraph, size_t run);

// The line's characters, cut to the text that the paragraph has now.
TlTextRange TlLineChars(const TlLine& line);
// A hyphen is added when a line ends with this element.
bool TlEndsHyphenated(const TlTextElement& element);
bool TlLineAddsHyphen(const TlLine& line);

// The initial letter that a line opens with. Its box ends where the line starts.
struct TlLineInitial {
  TlInlineGlyph glyph;
  int32_t end = 0;  // behind the letter, which hidden marks can precede
};
std::optional<TlLineInitial> TlFindLineInitial(TlContext& context, const TlLine& line);

class TlLineCursor {
 public:
  TlLineCursor(TlContext& context, const TlParagraph& paragraph, TlTextRange range, int32_t letter_spacing);
  // Starts behind the line's initial letter.
  TlLineCursor(TlContext& context, const TlLine& line, const std::optional<TlLineInitial>& initial);

  bool done() const { return index_ >= end_; }
  void Next();

  int32_t index() const { return index_; }
  int32_t end() const { return end_; }
  const TlTextElement& element() const { return paragraph_.text[index_]; }
  size_t run() const { return run_; }
  TlStyle style() const { return TlStyleOfRun(paragraph_, run_); }
  bool grouped() const { return grouped_; }   // it stands above the line and takes no room in it
  int64_t offset() const { return offset_; }  // from the start of the line
  int32_t advance() const;

 private:
  void EnterRun(size_t run);

  TlContext& context_;
  const TlParagraph& paragraph_;
  const int32_t end_;
  const int32_t letter_spacing_;
  int32_t index_;
  size_t run_ = 0;
  bool grouped_ = false;
  int64_t offset_ = 0;
};

}  // namespace vrt
