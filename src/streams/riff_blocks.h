// The encodings of the data blocks of the RIFF form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vrt {

enum class RiffBlockKind : uint32_t { Lzw12 = 0, Stored = 1, RunLength = 2, Lzw11 = 3 };

// The kind stands in the top four bits of a block's header word, the stored size in the rest.
struct RiffBlockHeader {
  static constexpr int kKindShift = 28;
  static constexpr uint32_t kSizeMask = (1u << kKindShift) - 1;

  explicit RiffBlockHeader(uint32_t word) : kind(RiffBlockKind{word >> kKindShift}), stored_size(word & kSizeMask) {}

  RiffBlockKind kind;  // may be none of the four
  uint32_t stored_size;
};

// Each answers the number of bytes decoded, or nothing when the block is damaged or does not fit into `out`.
std::optional<size_t> DecodeRunLengthBlock(std::span<const uint8_t> stored, std::span<uint8_t> out);
// `code_width` is 11 or 12.
std::optional<size_t> DecodeLzwBlock(std::span<const uint8_t> stored, int code_width, std::span<uint8_t> out);

}  // namespace vrt
