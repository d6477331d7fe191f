/*
 * Picks the break record that a scanned line ends at. A first look at the records finds the word
 * that crosses the limit; if that word can be split, the scanner goes back to its start and saves
 * finer breaks inside it, and a second look makes the choice. The records are held by reference,
 * so the second look sees the new ones. The scanner must have scanned the line before, since the
 * choice counts on at least one record.
 */
#include "textengine/line_breaks.h"

#include <cstdlib>
#include <optional>

#include "textengine/hyphenation.h"

namespace vrt {
namespace {

using Records = std::vector<TlBreakRecord>;

// The last record before `end` that passes the test.
template <class Test>
std::optional<size_t> FindLast(const Records& records, size_t end, Test test) {
  while (end-- > 0) {
    if (test(records[end])) return end;
  }
  return std::nullopt;
}

class LineEndChooser {
 public:
  LineEndChooser(TlLineScanner& scanner, bool justified, bool may_hyphenate)
      : scanner_(scanner),
        records_(scanner.records()),
        limit_(scanner.limit()),
        justified_(justified),
        may_hyphenate_(may_hyphenate) {}

  size_t Choose() {
    const size_t chosen = justified_ ? TlChooseJustified() : TlChooseRagged();
    // A first record at the line's own start would give a line without characters, so the next
    // record is taken if there is one.
    const bool empty_line = chosen == 0 && records_[0].index == scanner_.first();
    return empty_line && records_.size() > 1 ? 1 : chosen;
  }

 private:
  std::optional<size_t> LastFitting() const {
    return FindLast(records_, records_.size(), [this](const TlBreakRecord& r) { return r.width() <= limit_; });
  }

  size_t TlChooseRagged() {
    if (const std::optional<size_t> fitting = LastFitting()) {
      std::optional<size_t> word_end;
      // Everything behind the last fitting record is too wide. The narrowest word end among these
      // closes the word to split; if there is none, the last record does.
      for (size_t i = records_.size() - 1; i > *fitting; --i) {
        if (!records_[i].inside_word() && (!word_end || records_[i].width() < records_[*word_end].width()))
          word_end = i;
      }
      const auto word_start = FindLast(records_, *fitting + 1, [](const TlBreakRecord& r) { return !r.inside_word(); });
      if (word_start) SplitWord(*word_start, word_end.value_or(records_.size() - 1));
    }
    return TlFinalRagged();
  }

  size_t TlFinalRagged() const { return LastFitting().value_or(records_.size() - 1); }

  // Walks back from the widest records and takes the one nearest the limit whose spaces can shrink
  // or stretch to meet it. With limit 1000, a record of 1030 that can shrink to 990 and stretch
  // past 1000 beats one of 960, as its gap is 30 and not 40.
  size_t TlChooseJustified() {
    std::optional<size_t> best, word_end;
    int64_t best_gap = INT64_MAX;
    for (size_t i = records_.size(); i-- > 0;) {
      const TlBreakRecord& record = records_[i];
      const int64_t gap = std::abs(limit_ - record.width());
      // This cannot happen before a best record is found, so without one the whole list is walked
      // and word_end is the first word end past the limit.
      if (gap > best_gap) break;
      if (record.inside_word()) continue;
      if (record.width() > limit_) word_end = i;
      if (gap < best_gap && record.min_width() < limit_ && record.glyph_width + record.committed.max > limit_) {
        best = i;
        best_gap = gap;
      }
    }
    if (best) return *best;
    if (word_end) {
      const auto word_start = FindLast(
          records_, *word_end, [this](const TlBreakRecord& r) { return !r.inside_word() && r.width() < limit_; });
      if (word_start) SplitWord(*word_start, *word_end);
    }
    return TlFinalJustified();
  }

  // Measures with the spaces at their narrowest and takes the fullest record below the limit, the
  // later one on a tie. If none is below it, the last record has to do.
  size_t TlFinalJustified() const {
    std::optional<size_t> fullest;
    for (size_t i = 0; i < records_.size(); ++i) {
      const int64_t width = records_[i].min_width();
      if (width < limit_ && (!fullest || width >= records_[*fullest].min_width())) fullest = i;
    }
    return fullest.value_or(records_.size() - 1);
  }

  // Replaces the records after the word's start by those inside it and its end.
  void SplitWord(size_t start, size_t end_record) {
    // A copy, because rewinding drops the record that a reference would point to.
    const TlBreakRecord end = records_[end_record];
    if (end.width() <= limit_) return;
    const int32_t start_index = records_[start].index;
    std::vector<TlHyphenPoint> points;
    if (may_hyphenate_) points = TlFindHyphenPoints(scanner_.context(), scanner_.paragraph(), start_index, end.index);
    // A word that begins the line has no earlier break to fall back on, so without hyphen points
    // it is split between characters. Any other word is then left whole.
    const bool fills_line = start == 0 && start_index == scanner_.first();
    if (points.empty() && !fills_line) return;

    scanner_.Rewind(start);
    if (points.empty()) {
      TlBreakWordByCharacters(end);
    } else {
      TlHyphenateWord(points);
    }
    scanner_.AppendRecord(end);
  }

  void TlHyphenateWord(const std::vector<TlHyphenPoint>& points) {
    for (const TlHyphenPoint& point : points) {
      // Counts on points in ascending order, as the scanner steps forward only.
      while (scanner_.state().index < point.index) {
        if (!scanner_.Step()) return;
      }
      if (!SaveBreakInWord(point.marks)) return;
    }
  }

  void TlBreakWordByCharacters(const TlBreakRecord& end) {
    while (scanner_.state().glyphs < end.glyphs && scanner_.Step() && SaveBreakInWord(kTlForcedBreakMarks)) {
    }
  }

  // False once the line is over its limit.
  bool SaveBreakInWord(TlElementFlags marks) {
    const TlBreakRecord& state = scanner_.state();
    // Saved before the width is tested, so even a first piece that is too wide leaves a record to
    // end the line at.
    scanner_.TlSaveBreak(TlBreakKind::Hyphenation);
    scanner_.paragraph().text[state.index - 1].flags.Set(marks);
    return (justified_ ? state.min_width() : state.width()) <= limit_;
  }

  TlLineScanner& scanner_;
  const Records& records_;
  const int64_t limit_;
  const bool justified_;
  const bool may_hyphenate_;
};

}  // namespace

void TlChooseLineEnd(TlLineScanner& scanner, bool justified, bool may_hyphenate) {
  const size_t chosen = LineEndChooser(scanner, justified, may_hyphenate).Choose();
  const TlBreakRecord& end = scanner.records()[chosen];
  // The character may still carry these marks from an earlier split, and they do not belong at an
  // end outside a word.
  if (end.kind != TlBreakKind::Hyphenation && end.index > scanner.first()) {
    scanner.paragraph().text[end.index - 1].flags.Clear(kTlForcedBreakMarks);
  }
  scanner.EndAt(end);
}

}  // namespace vrt
