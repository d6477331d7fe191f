/*
 * Answers a scan line from a buffer of runs found earlier, and scans the outline only when the
 * line's slot holds another.
 */
#include "raster/clip/clip_set.h"

#include <algorithm>
#include <bit>

namespace vrt {
namespace {

constexpr int64_t kMaxKnownLines = 8192;
constexpr size_t kMaxKnownRuns = 1 << 17;

}  // namespace

RunSpan ClipSet::GetRuns(Orientation orientation, int32_t line) {
  const IntRect box = Oriented(outline_.bounds(), orientation);
  if (line < box.top || line > box.bottom) return {};

  std::vector<KnownLine>& known = known_[static_cast<size_t>(orientation)];
  if (known.empty()) {
    known.resize(std::bit_ceil(static_cast<size_t>(std::min(int64_t{box.bottom} - box.top + 1, kMaxKnownLines))));
  }
  KnownLine& entry = known[static_cast<size_t>(line) & (known.size() - 1)];
  if (entry.line != line) {
    // The entries are offsets into `runs_`, so both orientations must forget theirs when it is
    // emptied.
    if (runs_.size() > kMaxKnownRuns) {
      runs_.clear();
      for (std::vector<KnownLine>& lines : known_) std::ranges::fill(lines, KnownLine{});
    }
    outline_.ScanLine(orientation, line, OutlinePart::Whole, scanned_);
    runs_.insert(runs_.end(), scanned_.begin(), scanned_.end());
    entry = {line, static_cast<uint32_t>(runs_.size() - scanned_.size()), static_cast<uint32_t>(scanned_.size())};
  }
  return RunSpan(runs_).subspan(entry.offset, entry.count);
}

}  // namespace vrt
