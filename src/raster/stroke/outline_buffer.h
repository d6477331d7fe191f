// Collects the two sides of a stroke's outline in fixed storage and hands them on as closed polygons.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "geometry/point_buffer.h"

namespace vrt {

// As seen on the screen when travelling along the path.
enum class OutlineSide { Right, Left };

class COutlineBuffer {
 public:
  static constexpr size_t kCapacity = 512;

  COutlineBuffer() = default;
  COutlineBuffer(const COutlineBuffer&) = delete;
  COutlineBuffer& operator=(const COutlineBuffer&) = delete;
  virtual ~COutlineBuffer() = default;

 protected:
  // Receives one closed polygon, to be filled by the winding rule: the right side forward, then the left side
  // backward. A long outline comes in pieces that share their seams. False stops the stroke.
  virtual bool EmitOutline(PointSpan polygon) = 0;

  // These two return false when EmitOutline did.
  [[nodiscard]] bool AddOutlinePoint(OutlineSide side, IntPoint point);
  // With `close`, each side first returns to its own first point, which makes a ring.
  [[nodiscard]] bool FinishOutline(bool close);
  // Forgets the outline without emitting it.
  void DiscardOutline();

 private:
  // One point of each side.
  struct Seam {
    IntPoint right;
    IntPoint left;
  };

  std::optional<Seam> FirstSeam() const;
  bool FlushOutline();

  std::array<IntPoint, kCapacity> points_;  // The right side grows from the start, the left side from the end.
  size_t right_count_ = 0;
  size_t left_count_ = 0;
  std::optional<Seam> emitted_start_;  // Where the outline began, once that piece has left the buffer.
};

}  // namespace vrt
