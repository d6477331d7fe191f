// Run lists: one style for each character of a text, stored by ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "textengine/types.h"

namespace vrt {

struct TlRunEntry {
  int32_t position = 0;  // the run's first character
  TlStyle value = nullptr;

  bool operator==(const TlRunEntry&) const = default;
};

// In a normalised list the first run starts at 0, positions increase, no later run starts at or beyond the text's end,
// and neighbours differ in value. There is no terminating entry.
using TlRunList = std::vector<TlRunEntry>;

// Index of the run in force at a caret: the one that holds the character before it, or the first.
size_t TlFindRun(std::span<const TlRunEntry> runs, int32_t position);
// The value of that run; null for an empty list.
TlStyle TlGetRunValue(std::span<const TlRunEntry> runs, int32_t position);

// A run that does not start after its predecessor takes that one's place.
void TlNormalizeRunList(TlRunList& runs, int32_t text_length);

void TlSetRunValue(TlRunList& runs, int32_t text_length, int32_t start, int32_t end, TlStyle value);
// Follows the removal of the characters [start, end).
void TlDeleteRunRange(TlRunList& runs, int32_t length_after, int32_t start, int32_t end);
// Follows the insertion, at `position`, of `inserted_length` characters that have the runs `source`.
void TlInsertRuns(TlRunList& runs, int32_t length_before, std::span<const TlRunEntry> source, int32_t inserted_length,
                  int32_t position);
// Moves the runs that start at or after `position`; those that they pass over on the way back are dropped.
void TlShiftRuns(TlRunList& runs, int32_t position, int32_t amount);
// The runs over [start, end), with positions counted from `start`.
TlRunList TlCopyRunRange(std::span<const TlRunEntry> runs, int32_t start, int32_t end);

}  // namespace vrt
