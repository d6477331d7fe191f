/*
 * Keeps a mask of single bits in one vector, laid out like the rows of a bottom-up DIB.
 * `ResizeMask` settles the size and allocates; access to single bits goes through `RowOffset`,
 * which checks the coordinates and turns a row counted from the top into a byte offset.
 * `CopyMaskRows` works on the stored rows directly, without that turn. Reading from a stream fills
 * a separate plane and moves it in once it is complete.
 */
#include "raster/bitmaps/mask_plane.h"

#include <algorithm>
#include <utility>

#include "base/checked.h"
#include "platform/frames/dib_rows.h"
#include "streams/record_stream.h"

namespace vrt {
namespace {

std::optional<size_t> PlaneByteCount(int32_t rows, int32_t width) {
  return width < 0 ? std::nullopt : CheckedSize(rows, DibRowBytes(width, 1));
}

}  // namespace

uint32_t MaskPlane::stride() const { return static_cast<uint32_t>(DibRowBytes(width_, 1)); }

bool MaskPlane::ResizeMask(int32_t rows, int32_t width) {
  const std::optional<size_t> byte_count = PlaneByteCount(rows, width);
  if (!byte_count) return false;
  if (rows == rows_ && width == width_ && *byte_count == bits_.size()) return true;
  // The new vector is allocated before any member changes, so an exception here leaves the old
  // plane whole.
  bits_ = std::vector<uint8_t>(*byte_count);
  rows_ = rows;
  width_ = width;
  return true;
}

void MaskPlane::FreeMaskBits() { ResizeMask(0, 0); }

void MaskPlane::FillMask(bool on) { std::ranges::fill(bits_, on ? 0xFF : 0x00); }

std::optional<size_t> MaskPlane::RowOffset(int32_t row, int32_t column) const {
  if (!IsMaskValid() || row < 0 || row >= rows_ || column < 0 || column >= width_) return std::nullopt;
  // The top row is stored last: with 3 rows of 4 bytes, row 0 starts at byte 8 and row 2 at byte
  // 0. The column is only checked here; the callers pick the bit within the row.
  return size_t{stride()} * (rows_ - 1 - row);
}

void MaskPlane::SetMaskBit(int32_t row, int32_t column, bool on) {
  if (const auto offset = RowOffset(row, column)) SetPixelIndex(&bits_[*offset], column, 1, on);
}

bool MaskPlane::TestMaskBit(int32_t row, int32_t column) const {
  const auto offset = RowOffset(row, column);
  return offset && GetPixelIndex(&bits_[*offset], column, 1);
}

void MaskPlane::CopyMaskRows(int32_t source_width, int32_t source_rows, std::span<const uint8_t> source_bits) {
  // A width of 0 would give a stride of 0, by which the row count below divides.
  if (!IsMaskValid() || source_width < 1) return;
  const auto source_stride = static_cast<size_t>(DibRowBytes(source_width, 1));
  // For widths of 10 and 20 this is 2 bytes, so the 6 bits after column 9 are copied as well.
  const size_t common_bytes = (static_cast<size_t>(std::min(width_, source_width)) + 7) / 8;
  // The length of the data limits the count too; a last row that is cut short is left out.
  const int32_t count = std::min({rows_, source_rows, SaturateToInt32(source_bits.size() / source_stride)});
  for (int32_t i = 0; i < count; ++i) {
    std::copy_n(&source_bits[source_stride * i], common_bytes, &bits_[size_t{stride()} * i]);
  }
}

void MaskPlane::CopyMaskRect(const MaskPlane& source, const IntRect& rect) {
  // Pixels of `rect` beyond the source are not visited below, so they have to be cleared
  // beforehand.
  FillMask(false);
  const IntRect part = IntersectIntRect(rect, {0, 0, source.width_ - 1, source.rows_ - 1});
  for (int32_t y = part.top; y <= part.bottom; ++y) {
    for (int32_t x = part.left; x <= part.right; ++x) SetMaskBit(y - rect.top, x - rect.left, source.TestMaskBit(y, x));
  }
}

bool MaskPlane::ReadPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::Attribute, [&] {
    // Read into a separate plane, so that a failure in here leaves the present bits, size and
    // cursor alone.
    MaskPlane plane;
    uint32_t stored_stride = 0;
    if (!stream.Read(plane.width_, plane.rows_, stored_stride) || stored_stride != plane.stride()) return false;
    const std::optional<size_t> byte_count = PlaneByteCount(plane.rows_, plane.width_);
    if (!byte_count || !stream.ReadArray(*byte_count, plane.bits_)) return false;
    *this = std::move(plane);
    return true;
  });
}

}  // namespace vrt
