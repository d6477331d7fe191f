// Where the copies of a pattern's motif go. Pure arithmetic: a cell's place does not depend on what is visible.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/transform.h"
#include "styles/motifs/symbol_pattern_fill.h"

namespace vrt {

class PatternGrid {
 public:
  // `motif` holds the motif's bounds. Cells that cannot reach into `visible` are left out.
  PatternGrid(const PatternSettings& settings, const IntRect& motif, const IntRect& area, const IntRect& visible);

  // No fewer than ForEachCell visits.
  double CountCells() const;
  // Hands over the transform of each copy, until `visit` answers false; then so does this.
  bool ForEachCell(const std::function<bool(const Transform& placement)>& visit) const;

 private:
  // One direction of the grid: cell n starts at origin + n * step.
  struct Axis {
    int64_t size = 0;
    int64_t step = 0;
    int64_t origin = 0;
    int64_t lowest = 0;  // the starts that are worth drawing
    int64_t highest = 0;

    int64_t FirstIndex(int64_t shift) const;
    double Count(int64_t slack) const;
  };

  bool HasGrid() const;
  bool IsMirrored(int64_t line, int64_t cell) const;
  Transform Placement(DoublePoint centre, bool mirrored) const;

  const PatternSettings& settings_;
  IntRect area_;
  Axis lines_;  // from one row or column to the next
  Axis cells_;  // within one
};

}  // namespace vrt
