// Grows rectangles that arrive in scan order into simple polygons, called bands.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/point_buffer.h"

namespace vrt {

class CBandMerger {
 public:
  // With `column_wise` the rectangles arrive from left to right, and bands grow that way.
  explicit CBandMerger(bool column_wise = false) : column_wise_(column_wise) {}
  // Bands that were not flushed are dropped.
  virtual ~CBandMerger() = default;

  // All four sides of `rect` are covered. Bands that end before the scan position `limit` can grow no more and may be
  // emitted to make room. False when EmitBand answered so.
  bool AddRectToBands(const IntRect& rect, int32_t limit);
  // Due after the last rectangle.
  void FlushBands();

 protected:
  // A closed polygon around the pixels, to be filled without its right and bottom edges. False stops the producer.
  virtual bool EmitBand(PointSpan points) = 0;
  // Thinning a band walks each of its `points`, however few are left. False stops the producer.
  virtual bool MayThinBand(size_t /*points*/) { return true; }

 private:
  // Two chains that run downward. Their last points are the bottom corners of the latest rectangle.
  struct MonotoneBand {
    bool IsFree() const { return left.empty(); }
    int32_t Bottom() const { return left.back().y; }
    bool Touches(const IntRect& box) const;
    void Add(const IntRect& box);
    void Absorb(MonotoneBand& other);
    void Free();

    PointBuffer left;
    PointBuffer right;
  };

  MonotoneBand* JoinBandsAbove(const IntRect& box);
  bool Emit(MonotoneBand& band);

  bool column_wise_;
  std::vector<MonotoneBand> bands_;
};

}  // namespace vrt
