/*
 * Cuts, joins and filters byte strings together with their style runs and, in the extended form, a
 * value per byte. A run reaches from its position to that of the next, so edits that move bytes
 * shift the positions or rebuild the runs. The extended methods leave text and runs to the base
 * and treat the values to match.
 */
#include "text/block/attributed_string.h"

#include <algorithm>
#include <utility>

namespace vrt {
namespace {

// Values may be fewer than the bytes, so both ends are clamped. The end is worked out before
// `part` is moved away.
AttributedStringEx WithValues(AttributedString part, const std::vector<int32_t>& values, size_t start) {
  const auto first = values.begin() + std::min(start, values.size());
  const auto last = first + std::min<size_t>(part.text.size(), values.end() - first);
  return {std::move(part), {first, last}};
}

size_t StartOfLast(const std::string& text, size_t count) { return text.size() - std::min(count, text.size()); }

}  // namespace

void AttributedString::TrimRuns() {
  if (text.empty() || runs.empty()) return runs.clear();
  // The search starts at the second run, so the first stays wherever it begins. It relies on
  // ascending order, as everything from the first hit onwards goes.
  const auto beyond = [&](const TlRunEntry& run) { return std::cmp_greater_equal(run.position, text.size()); };
  runs.erase(std::find_if(runs.begin() + 1, runs.end(), beyond), runs.end());
}

void AttributedString::AssignText(std::string new_text) {
  text = std::move(new_text);
  TrimRuns();
}

void AttributedString::Append(const AttributedString& other) {
  if (&other == this) return Append(AttributedString(other));
  const auto shift = static_cast<int32_t>(text.size());
  if (text.empty()) runs.clear();
  text += other.text;
  const bool merge = !runs.empty() && !other.runs.empty() && runs.back().value == other.runs.front().value;
  for (size_t i = merge ? 1 : 0; i < other.runs.size(); ++i) {
    // "abc" with A at 0, joined by "de" with A at 0 and B at 1, gives A at 0 and B at 4. If the
    // old text had no runs, the first appended one is not shifted, so a run at 0 covers the old
    // bytes as well.
    runs.push_back({other.runs[i].position + (runs.empty() ? 0 : shift), other.runs[i].value});
  }
}

AttributedString AttributedString::Mid(size_t start, size_t count) const {
  if (start >= text.size()) return {};
  AttributedString part{text.substr(start, count), {}};
  const auto from = static_cast<int32_t>(start);
  for (const TlRunEntry& run : runs) {
    // With A at 0, B at 2 and C at 5, a cut from 3 gives B at 0 and C at 2: a run at or before the
    // cut replaces the one found earlier.
    if (run.position <= from || part.runs.empty()) {
      part.runs = {{0, run.value}};
    } else {
      part.runs.push_back({run.position - from, run.value});
    }
  }
  part.TrimRuns();
  return part;
}

AttributedString AttributedString::Left(size_t count) const {
  AttributedString part{text.substr(0, count), runs};
  part.TrimRuns();
  return part;
}

AttributedString AttributedString::Right(size_t count) const { return Mid(StartOfLast(text, count), count); }

void AttributedStringEx::Append(const AttributedStringEx& other) {
  if (&other == this) return Append(AttributedStringEx(other));
  AttributedString::Append(other);
  values.insert(values.end(), other.values.begin(), other.values.end());
}

AttributedStringEx AttributedStringEx::Mid(size_t start, size_t count) const {
  return WithValues(AttributedString::Mid(start, count), values, start);
}

AttributedStringEx AttributedStringEx::Left(size_t count) const {
  return WithValues(AttributedString::Left(count), values, 0);
}

AttributedStringEx AttributedStringEx::Right(size_t count) const { return Mid(StartOfLast(text, count), count); }

void RemoveBytes(AttributedString& string, char byte) {
  if (string.text.find(byte) == std::string::npos) return;
  AttributedString kept;
  size_t run = 0;
  for (size_t i = 0; i < string.text.size(); ++i) {
    while (run + 1 < string.runs.size() && std::cmp_less_equal(string.runs[run + 1].position, i)) ++run;
    if (string.text[i] == byte) continue;
    // A run is written along with its first kept byte, so one that loses its bytes vanishes and
    // equal neighbours merge: "ab-cd" with A at 0, B at 2 and A at 3 becomes "abcd" with A at 0.
    if (!string.runs.empty() && (kept.runs.empty() || kept.runs.back().value != string.runs[run].value)) {
      kept.runs.push_back({static_cast<int32_t>(kept.text.size()), string.runs[run].value});
    }
    kept.text += string.text[i];
  }
  string = std::move(kept);
}

// The values go first, because the call at the end takes out the very bytes that tell which values
// to drop.
void RemoveBytes(AttributedStringEx& string, char byte) {
  size_t kept = 0;
  for (size_t i = 0; i < std::min(string.text.size(), string.values.size()); ++i) {
    if (string.text[i] != byte) string.values[kept++] = string.values[i];
  }
  string.values.resize(kept);
  RemoveBytes(static_cast<AttributedString&>(string), byte);
}

void NormaliseParagraphRuns(AttributedString& string) {
  if (string.text.empty() || string.runs.empty()) return;
  TlNormalizeRunList(string.runs, static_cast<int32_t>(string.text.size()));
}

}  // namespace vrt
