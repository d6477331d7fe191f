// Little-endian fields at fixed offsets of a legacy record. The bytes read as if zeros followed them without end.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "geometry/rect.h"
#include "streams/stored_fields.h"

namespace vrt {

class FieldReader {
 public:
  explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::span<const uint8_t> bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  // As much of that stretch as there is.
  FieldReader Slice(size_t offset, size_t count = SIZE_MAX) const {
    const std::span<const uint8_t> rest = bytes_.subspan(std::min(offset, size()));
    return FieldReader(rest.first(std::min(count, rest.size())));
  }

  uint8_t U8(size_t offset) const { return Load<uint8_t>(offset); }
  uint16_t U16(size_t offset) const { return Load<uint16_t>(offset); }
  int16_t I16(size_t offset) const { return Load<int16_t>(offset); }
  uint32_t U32(size_t offset) const { return Load<uint32_t>(offset); }
  int32_t I32(size_t offset) const { return Load<int32_t>(offset); }

  // Of signed 16-bit coordinates.
  IntPoint Point(size_t offset) const { return {I16(offset), I16(offset + 2)}; }
  IntRect Rect(size_t offset) const { return {I16(offset), I16(offset + 2), I16(offset + 4), I16(offset + 6)}; }

  // All bytes before the first NUL.
  std::string Text() const { return {bytes_.begin(), std::ranges::find(bytes_, 0)}; }

 private:
  template <class T>
  T Load(size_t offset) const {
    if (offset < size() && sizeof(T) <= size() - offset) return LoadLittleEndian<T>(&bytes_[offset]);
    std::array<uint8_t, sizeof(T)> padded{};
    for (size_t i = 0; i < sizeof(T) && offset < size() && i < size() - offset; ++i) padded[i] = bytes_[offset + i];
    return LoadLittleEndian<T>(padded.data());
  }

  std::span<const uint8_t> bytes_;
};

}  // namespace vrt
