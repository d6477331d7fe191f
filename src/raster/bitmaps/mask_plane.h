// A plane of single bits whose bytes are those of a 1-bit DIB. Row 0 is the top one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geometry/rect.h"

namespace vrt {

class CRecordStream;

class MaskPlane {
 public:
  int32_t width() const { return width_; }
  int32_t rows() const { return rows_; }
  uint32_t stride() const;
  std::span<const uint8_t> bits() const { return bits_; }
  bool IsMaskValid() const { return !bits_.empty(); }

  // The present size keeps the bits, another clears them. False, with nothing changed, for an impossible size.
  bool ResizeMask(int32_t rows, int32_t width);
  void FreeMaskBits();
  void FillMask(bool on);

  // Bits outside the plane are clear and stay so.
  void SetMaskBit(int32_t row, int32_t column, bool on);
  bool TestMaskBit(int32_t row, int32_t column) const;
  void SetMaskCursor(int32_t row, int32_t column) { cursor_ = {column, row}; }
  void WriteMaskAtCursor(bool on) { SetMaskBit(cursor_.y, cursor_.x, on); }
  bool TestMaskAtCursor() const { return TestMaskBit(cursor_.y, cursor_.x); }

  // Copies, in storage order and whole bytes, what this plane and the rows of a 1-bit DIB have in common.
  void CopyMaskRows(int32_t source_width, int32_t source_rows, std::span<const uint8_t> source_bits);
  // Replaces the bits by those of a rectangle of another plane, whose size this one has already.
  void CopyMaskRect(const MaskPlane& source, const IntRect& rect);

  bool ReadPositional(CRecordStream& stream);

 private:
  std::optional<size_t> RowOffset(int32_t row, int32_t column) const;

  int32_t width_ = 0;
  int32_t rows_ = 0;
  std::vector<uint8_t> bits_;
  IntPoint cursor_{-1, -1};
};

}  // namespace vrt
