// The composer's first step: adds up the characters of a line and notes each place where the line could end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "textengine/line_geometry.h"
#include "textengine/paragraph.h"

namespace vrt {

struct TlSpaceWidths {
  int64_t min = 0;
  int64_t normal = 0;
  int64_t max = 0;
};

// The sums of a line that ends before the character `index`.
struct TlBreakRecord {
  int64_t width() const { return glyph_width + committed.normal; }
  int64_t min_width() const { return glyph_width + committed.min; }
  bool inside_word() const { return kind == TlBreakKind::Hyphenation || kind == TlBreakKind::AfterHyphen; }

  int32_t index = 0;
  TlBreakKind kind = TlBreakKind::Word;
  int64_t glyph_width = 0;  // everything but spaces
  int32_t glyphs = 0;
  int32_t fills = 0;
  TlSpaceWidths committed;  // of the spaces since the last tab that a glyph follows
  int32_t spaces = 0;
  TlSpaceWidths pending;  // of the spaces at the end
  int32_t trailing_spaces = 0;
};

// The metrics of the context's current style.
TlLineMetrics TlCurrentStyleMetrics(const TlContext& context);

// Selects the styles that it meets, and sets the values of spaces, tabs and the other codes that depend on the line.
class TlLineScanner {
 public:
  // The line opens with the character `first`; `start` is behind its initial letter, and stands at `origin`.
  TlLineScanner(TlContext& context, TlParagraph& paragraph, int32_t first, int32_t start, int64_t origin, int64_t limit,
                TlParagraphMode mode);

  // Scans until the line is full or ends by itself; the last record is then where it stopped.
  void ScanLine();

  // Goes back to a record and forgets the later ones, so that a word can be scanned again with Step.
  void Rewind(size_t record);
  // Takes one character; false when the line cannot go on.
  bool Step();
  void TlSaveBreak(TlBreakKind kind);
  void AppendRecord(const TlBreakRecord& record);
  // Ends the line there, and selects the style of its last character.
  void EndAt(const TlBreakRecord& record);

  // Adds the styles that were met to those of `metrics`.
  TlLineMetrics LineMetrics(TlLineMetrics metrics) const;

  TlContext& context() const { return context_; }
  TlParagraph& paragraph() const { return paragraph_; }
  const std::vector<TlBreakRecord>& records() const { return records_; }
  const TlBreakRecord& state() const { return state_; }
  int32_t first() const { return first_; }
  int64_t limit() const { return limit_; }
  TlParagraphMode mode() const { return mode_; }
  int64_t min_x() const { return min_x_; }  // how far fields of negative width reach back from the line's start

 private:
  struct StyleRecord {
    int32_t position;
    TlLineMetrics metrics;
  };

  void SelectRun(size_t run);
  void EnterNextRun();
  void RecordStyle();
  bool MayBreakIdeographs() const;
  // True when the word still starts inside the line.
  bool StartWord(bool count_pending_spaces);
  bool TakeGlyph(TlTextElement& element);
  void TakeSpace(TlTextElement& element);
  bool TakeTab(TlTextElement& element);
  void TakeLineEnd(TlTextElement& element);

  TlContext& context_;
  TlParagraph& paragraph_;
  const int32_t first_;
  const int64_t origin_;
  const int64_t limit_;
  TlParagraphMode mode_;

  TlBreakRecord state_;
  size_t run_ = 0;
  bool grouped_ = false;
  int32_t group_base_end_ = 0;
  bool after_space_ = true;
  int64_t min_x_ = 0;
  std::vector<TlBreakRecord> records_;
  std::vector<StyleRecord> styles_;
};

}  // namespace vrt
