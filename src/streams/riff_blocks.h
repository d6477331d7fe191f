// The encodings of the data blocks of the RIFF form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vrt {

enum class RiffBlockKind : uint32_t { Lzw12 = 0, Stored = 1, RunLength = 2, Lzw11 = 3 };

struct RiffBlockHeader {
  explicit RiffBlockHeader(uint32_t word) : kind(RiffBlockKind{word >> 28}), stored_size(word & 0x0FFFFFFF) {}

  RiffBlockKind kind;  // may be none of the four
  uint32_t stored_size;
};

// Each answers the number of bytes decoded, or nothing when the block is damaged or does not fit into `out`.
std::optional<size_t> DecodeRunLengthBlock(std::span<const uint8_t> stored, std::span<uint8_t> out);
// `code_width` is 11 or 12.
std::optional<size_t> DecodeLzwBlock(std::span<const uint8_t> stored, int code_width, std::span<uint8_t> out);

}  // namespace vrt
