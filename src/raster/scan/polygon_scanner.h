// Sweeps polygons row by row into horizontal spans.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "geometry/point_buffer.h"

namespace vrt {

struct ScanOptions {
  bool winding = false;          // the non-zero winding rule in place of the alternate one
  bool exclusive_edges = false;  // leave out the last row, and the last column of every span, as GDI's fills do
  // Rows outside this range are passed over at no cost. Whoever draws sets it from the clip box.
  int32_t first_row = INT32_MIN;
  int32_t last_row = INT32_MAX;
  // Told of the rows scanned and the edge spans sorted on them, every few rows and at the end; false stops the sweep.
  // Null never does.
  std::function<bool(size_t rows, size_t spans)> may_go_on;
};

class CPolygonScanner {
 public:
  explicit CPolygonScanner(const ScanOptions& options) : options_(options) {}
  virtual ~CPolygonScanner() = default;

  // Every polygon is taken as closed. Spans arrive row by row, top first, and in a row from left to right, except that
  // polygons without height come first. False when AddSpan or the options' may_go_on stopped the sweep.
  bool ScanPolygons(std::span<const Polyline> polygons);

 protected:
  // x1 <= x2, both covered. False stops the sweep.
  virtual bool AddSpan(int32_t x1, int32_t x2, int32_t row) = 0;

 private:
  class Sweep;

  ScanOptions options_;
};

}  // namespace vrt
