#include "streams/riff_blocks.h"

#include <algorithm>
#include <vector>

namespace vrt {
namespace {

constexpr uint8_t kRunMarker = 0xFE;
constexpr uint32_t kFirstStringCode = 256;
// A block of 8192 bytes, the most that one may hold, cannot build a longer string.
constexpr size_t kMaxStringLength = 128;

// Codes of a fixed width, most significant bit first.
class CodeReader {
 public:
  CodeReader(std::span<const uint8_t> bytes, int width) : bytes_(bytes), width_(width) {}

  std::optional<uint32_t> Next() {
    for (; bit_count_ < width_; bit_count_ += 8) {
      if (bytes_.empty()) return std::nullopt;
      bits_ = bits_ << 8 | bytes_.front();
      bytes_ = bytes_.subspan(1);
    }
    bit_count_ -= width_;
    return (bits_ >> bit_count_) & ((1u << width_) - 1);
  }

 private:
  std::span<const uint8_t> bytes_;
  int width_;
  uint32_t bits_ = 0;
  int bit_count_ = 0;
};

// Every string of the LZW table has been written out before, so it is kept as a place in the output.
struct LzwString {
  size_t start = 0;
  size_t length = 0;
};

}  // namespace

std::optional<size_t> DecodeRunLengthBlock(std::span<const uint8_t> stored, std::span<uint8_t> out) {
  size_t size = 0;
  for (size_t i = 0; i < stored.size(); ++i) {
    size_t count = 1;
    if (stored[i] == kRunMarker) {
      if (stored.size() - i < 3) return std::nullopt;
      count = stored[i + 1];
      i += 2;
    }
    if (count > out.size() - size) return std::nullopt;
    std::ranges::fill(out.subspan(size, count), stored[i]);
    size += count;
  }
  return size;
}

std::optional<size_t> DecodeLzwBlock(std::span<const uint8_t> stored, int code_width, std::span<uint8_t> out) {
  const uint32_t end_code = (1u << code_width) - 1;
  CodeReader codes(stored, code_width);
  std::vector<LzwString> strings;
  LzwString previous;
  size_t size = 0;
  while (const std::optional<uint32_t> code = codes.Next()) {
    const bool first = size == 0;
    if (*code == end_code && !first) return size;
    // The new entry is the previous string and the first byte of this one, which may be that very entry.
    if (!first && kFirstStringCode + strings.size() < end_code)
      strings.push_back({previous.start, previous.length + 1});

    const bool literal = *code < kFirstStringCode;
    if (!literal && *code - kFirstStringCode >= strings.size()) return std::nullopt;
    const LzwString string = literal ? LzwString{size, 1} : strings[*code - kFirstStringCode];
    if (string.length > std::min(kMaxStringLength, out.size() - size)) return std::nullopt;
    if (literal) out[size] = static_cast<uint8_t>(*code);
    // Byte by byte: the last one read can be the first one written.
    for (size_t i = 0; i < string.length; ++i) out[size + i] = out[string.start + i];

    previous = {size, string.length};
    size += string.length;
  }
  return std::nullopt;
}

}  // namespace vrt
