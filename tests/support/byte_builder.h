// Builds the bytes of records for tests. It shares no code with the library's readers.
//
//   Bytes().U8(2).I32(10, 20).Record(Bytes().Number(3).Raw("abc"))
//   Bytes().Group(0x80000030, Bytes().Leaf(0x30, Bytes().U16(1)))
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vrt::test {

using ByteVector = std::vector<uint8_t>;

class Bytes {
 public:
  Bytes() = default;
  Bytes(std::initializer_list<uint8_t> bytes) : data_(bytes) {}
  Bytes(ByteVector bytes) : data_(std::move(bytes)) {}  // NOLINT: plain bytes are records too

  // Little-endian values; each call takes any number of them.
  Bytes& U8(auto... values) { return (Put(static_cast<uint64_t>(values), 1), ...); }
  Bytes& U16(auto... values) { return (Put(static_cast<uint64_t>(values), 2), ...); }
  Bytes& U32(auto... values) { return (Put(static_cast<uint64_t>(values), 4), ...); }
  Bytes& I16(auto... values) { return U16(values...); }
  Bytes& I32(auto... values) { return U32(values...); }
  Bytes& F64(auto... values) { return (Put(std::bit_cast<uint64_t>(static_cast<double>(values)), 8), ...); }

  Bytes& Raw(std::string_view text);
  Bytes& Fill(size_t count, uint8_t value = 0);
  Bytes& Append(const Bytes& more);
  // The bytes that a text in base64 stands for, as a report quotes a file; characters outside its alphabet are skipped.
  static Bytes FromBase64(std::string_view text);

  // ---- Compressed form ----

  // A variable-length number.
  Bytes& Number(uint32_t value);
  // Its length as a number, then the text.
  Bytes& CountedText(std::string_view text);
  // A record that has a length in every version.
  Bytes& Record(const Bytes& body);
  // A record with the given kind flags, which has a length only where `version` gives it one.
  Bytes& Record(uint16_t version, uint32_t kind, const Bytes& body);

  // ---- RIFF form ----

  // Tag, 32-bit length, body.
  Bytes& Leaf(uint32_t tag, const Bytes& body);
  // Begin tag, body, end tag.
  Bytes& Group(uint32_t begin_tag, const Bytes& body);
  // Begin tag, object id, body, end tag.
  Bytes& Object(uint32_t begin_tag, int32_t id, const Bytes& body);

  // The bytes, with each record's length in front of it.
  const ByteVector& data() const { return data_; }
  size_t size() const { return data_.size(); }
  // The first `count` bytes, for tests of data that end early.
  Bytes First(size_t count) const;
  // The bytes as the zlib encoding has them: each length is replaced by its place in `index`, which this fills.
  ByteVector WithIndexedLengths(std::vector<uint32_t>& index) const;

 private:
  struct Frame {
    size_t number = 0;  // offsets in data_
    size_t body = 0;
    size_t end = 0;
  };

  Bytes& Put(uint64_t value, int size);

  ByteVector data_;
  std::vector<Frame> frames_;  // in the order in which they start
};

}  // namespace vrt::test
