// One set of clip polygons. Shape after shape asks it for the same scan lines, so it remembers them.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "raster/clip/stored_outline.h"

namespace vrt {

class ClipSet {
 public:
  explicit ClipSet(StoredOutline outline) : outline_(std::move(outline)) {}

  // The pixels inside the polygons or on their edges. Valid until another line is asked for.
  RunSpan GetRuns(Orientation orientation, int32_t line);

 private:
  // A line's place in `runs_`.
  struct KnownLine {
    int32_t line = INT32_MIN;
    uint32_t offset = 0;
    uint32_t count = 0;
  };

  StoredOutline outline_;
  // For each orientation, addressed by the low bits of the line.
  std::array<std::vector<KnownLine>, 2> known_;
  std::vector<PixelRun> runs_;
  RunList scanned_;
};

}  // namespace vrt
