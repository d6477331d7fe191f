/*
 * Edits style runs by inserting or moving entries first, which can leave positions out of order or
 * repeated, and then lets TlNormalizeRunList settle which entry wins. That works because a later
 * entry replaces an earlier one at the same place, so the order of insertion matters. TlShiftRuns
 * instead drops overtaken runs itself and does not merge equal neighbours.
 */
#include "textengine/run_list.h"

#include <algorithm>

namespace vrt {
namespace {

size_t FirstRunFrom(std::span<const TlRunEntry> runs, int32_t position) {
  return static_cast<size_t>(std::ranges::lower_bound(runs, position, {}, &TlRunEntry::position) - runs.begin());
}

}  // namespace

size_t TlFindRun(std::span<const TlRunEntry> runs, int32_t position) {
  // With runs at 0 and 5, caret 5 gives index 0 and caret 6 gives index 1. An empty list also
  // gives 0, so callers check for that before indexing.
  return std::max<size_t>(FirstRunFrom(runs, position), 1) - 1;
}

TlStyle TlGetRunValue(std::span<const TlRunEntry> runs, int32_t position) {
  return runs.empty() ? nullptr : runs[TlFindRun(runs, position)].value;
}

void TlNormalizeRunList(TlRunList& runs, int32_t text_length) {
  if (runs.empty()) return;
  runs.front().position = 0;
  size_t last = 0;
  for (size_t i = 1; i < runs.size(); ++i) {
    if (runs[i].position <= runs[last].position) {
      // The entry keeps its position and takes the later value.
      runs[last].value = runs[i].value;
    } else {
      runs[++last] = runs[i];
    }
  }
  while (last > 0 && runs[last].position >= text_length) --last;
  // The first run stays even for an empty text.
  runs.resize(last + 1);
  runs.erase(std::ranges::unique(runs, {}, &TlRunEntry::value).begin(), runs.end());
}

// Setting C on [3, 8) in {0, A}, {5, B} first makes {0, A}, {3, C}, {8, A}, {5, B}. B then
// replaces A at 8.
void TlSetRunValue(TlRunList& runs, int32_t text_length, int32_t start, int32_t end, TlStyle value) {
  if (runs.empty() || text_length == 0) {
    runs.assign(1, {0, value});
    return;
  }
  // The old runs inside the range follow the closing entry, so that the last of them takes its place.
  const TlStyle resumed = TlGetRunValue(runs, start);
  runs.insert(runs.begin() + FirstRunFrom(runs, start), {{start, value}, {end, resumed}});
  TlNormalizeRunList(runs, text_length);
}

void TlDeleteRunRange(TlRunList& runs, int32_t length_after, int32_t start, int32_t end) {
  for (TlRunEntry& run : runs) {
    // Deleting [3, 8) moves a run at 5 to 3 and one at 10 to 5.
    if (run.position > start) run.position = std::max(start, run.position - (end - start));
  }
  TlNormalizeRunList(runs, length_after);
}

void TlInsertRuns(TlRunList& runs, int32_t length_before, std::span<const TlRunEntry> source, int32_t inserted_length,
                  int32_t position) {
  if (runs.empty()) runs.emplace_back();
  const size_t split = TlFindRun(runs, position) + 1;
  // Splits the run in force at the caret, so that its style resumes after the inserted text. The
  // source's runs go in front of this entry, once it has been shifted.
  runs.insert(runs.begin() + split, {position, runs[split - 1].value});
  for (TlRunEntry& run : std::span(runs).subspan(split)) run.position += inserted_length;
  runs.insert(runs.begin() + split, source.begin(), source.end());
  for (TlRunEntry& run : std::span(runs).subspan(split, source.size())) run.position += position;
  TlNormalizeRunList(runs, length_before + inserted_length);
}

void TlShiftRuns(TlRunList& runs, int32_t position, int32_t amount) {
  if (runs.size() < 2) return;
  size_t kept = 0;
  for (TlRunEntry run : runs) {
    if (run.position >= position) run.position = std::max(run.position + amount, 0);
    while (kept > 0 && runs[kept - 1].position >= run.position) --kept;
    // Overwriting in place works because kept does not pass the entry being read, which is a copy.
    runs[kept++] = run;
  }
  runs.resize(kept);
}

TlRunList TlCopyRunRange(std::span<const TlRunEntry> runs, int32_t start, int32_t end) {
  TlRunList copy{{0, TlGetRunValue(runs, start)}};
  // The first entry holds the style before `start`. A run that begins exactly at `start` is copied
  // to position 0 and replaces it.
  for (size_t i = TlFindRun(runs, start) + 1; i < runs.size() && runs[i].position < end; ++i) {
    copy.push_back({runs[i].position - start, runs[i].value});
  }
  TlNormalizeRunList(copy, end - start);
  return copy;
}

}  // namespace vrt
