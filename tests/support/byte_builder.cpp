/*
 * Appends encoded values to one growing buffer and keeps beside it the offsets of each record that
 * was written with a length. Append moves those offsets along when one builder is put into
 * another, so nested records can still be found. WithIndexedLengths walks them to write the same
 * bytes again, with the lengths moved to a separate index.
 */
#include "support/byte_builder.h"

#include <algorithm>

namespace vrt::test {

Bytes& Bytes::Put(uint64_t value, int size) {
  for (int i = 0; i < size; ++i) data_.push_back(static_cast<uint8_t>(value >> 8 * i));
  return *this;
}

Bytes Bytes::FromBase64(std::string_view text) {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Bytes bytes;
  uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    const size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos) continue;
    // Old bits may fall off the top, as at most 12 are in use. For "QU", 16 << 6 | 20 is 1044, and
    // 1044 >> 4 gives 0x41; the four bits left over are dropped.
    bits = bits << 6 | static_cast<uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.data_.push_back(static_cast<uint8_t>(bits >> held));
    }
  }
  return bytes;
}

Bytes& Bytes::Raw(std::string_view text) {
  for (const char c : text) U8(c);
  return *this;
}

Bytes& Bytes::Fill(size_t count, uint8_t value) {
  data_.resize(size() + count, value);
  return *this;
}

Bytes& Bytes::Append(const Bytes& more) {
  // The code below grows the vectors it reads from, so appending to itself needs a copy.
  if (&more == this) return Append(Bytes(more));
  // Must come before the insert, while size() is still the offset at which `more` will start.
  for (const Frame& frame : more.frames_) {
    frames_.push_back({size() + frame.number, size() + frame.body, size() + frame.end});
  }
  data_.insert(data_.end(), more.data_.begin(), more.data_.end());
  return *this;
}

// The top bits of the first byte tell the width, and the highest byte comes first: 0x7F is 7F,
// 0x1234 is 92 34 and 0x4000 is C0 00 40 00.
Bytes& Bytes::Number(uint32_t value) {
  if (value < 0x80) return U8(value);
  if (value < 0x4000) return U8(0x80 | value >> 8, value);
  return U8(0xC0 | value >> 24, value >> 16, value >> 8, value);
}

Bytes& Bytes::CountedText(std::string_view text) { return Number(static_cast<uint32_t>(text.size())).Raw(text); }

Bytes& Bytes::Record(const Bytes& body) {
  const size_t number = size();
  Number(static_cast<uint32_t>(body.size()));
  // Noted before Append adds the frames inside the body, which keeps frames_ in order of start.
  frames_.push_back({number, size(), size() + body.size()});
  return Append(body);
}

Bytes& Bytes::Record(uint16_t version, uint32_t kind, const Bytes& body) {
  // At 0x500 only kind 0x1 goes without a length; at 0x510 kinds 0x8, 0x20, 0x40 and 0x100 do too.
  const uint32_t kinds_without_length = version == 0x510 ? 0x169 : version >= 0x500 ? 0x1 : 0;
  return kind & kinds_without_length ? Append(body) : Record(body);
}

Bytes& Bytes::Leaf(uint32_t tag, const Bytes& body) { return U32(tag, body.size()).Append(body); }

Bytes& Bytes::Group(uint32_t begin_tag, const Bytes& body) { return U32(begin_tag).Append(body).U32(begin_tag + 1); }

Bytes& Bytes::Object(uint32_t begin_tag, int32_t id, const Bytes& body) {
  return U32(begin_tag, id).Append(body).U32(begin_tag + 1);
}

Bytes Bytes::First(size_t count) const { return ByteVector(data_.begin(), data_.begin() + std::min(count, size())); }

ByteVector Bytes::WithIndexedLengths(std::vector<uint32_t>& index) const {
  // A record's length is known only when the numbers inside it have been written.
  struct Open {
    size_t entry, old_end, new_start;
  };
  std::vector<Open> open;
  Bytes out;
  auto frame = frames_.begin();
  for (size_t at = 0; at < size() || !open.empty();) {
    // Closing comes before opening, or a record that starts where another ends would be counted
    // into it.
    if (!open.empty() && open.back().old_end == at) {
      index[open.back().entry] = static_cast<uint32_t>(out.size() - open.back().new_start);
      open.pop_back();
    } else if (frame != frames_.end() && frame->number == at) {
      // The place is taken at the start and filled at the end, so outer records precede inner
      // ones. With an empty index, a body of 202 bytes that is one record of 200 gets 201, since
      // the inner two-byte length shrinks to the one-byte number 2.
      index.push_back(0);
      out.Number(static_cast<uint32_t>(index.size()));
      open.push_back({index.size() - 1, frame->end, out.size()});
      at = frame++->body;
    } else {
      out.U8(data_[at++]);
    }
  }
  return out.data_;
}

}  // namespace vrt::test
