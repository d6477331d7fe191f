/*
 * Turns finished records into whole test files in memory. For the compressed form, CompressedForm
 * puts a header before the records, encodes them and, with zlib, adds a stream of record lengths
 * and a trailer; CompoundFile can wrap the result in structured storage. For the RIFF form, Blocks
 * encodes data piece by piece, and nested Chunk calls give every level its length, up to RiffForm.
 */
#include "support/document_writers.h"

#include <zlib.h>

#include <algorithm>
#include <map>
#include <span>
#include <stdexcept>

#include "platform/handles.h"
#include "support/temp_file.h"

#include <objbase.h>

namespace vrt::test {
namespace {

using ByteSpan = std::span<const uint8_t>;

size_t RunLength(ByteSpan data, size_t limit) {
  size_t count = 1;
  while (count < std::min(limit, data.size()) && data[count] == data[0]) ++count;
  return count;
}

// The high bit of a control byte tells a repeat from a literal stretch, which leaves 127 as the
// longest count. A stretch grows until a run of three starts: A A B C C C becomes 03 A A B, then
// 83 C.
Bytes Packets(ByteSpan data) {
  Bytes out;
  while (!data.empty()) {
    size_t count = RunLength(data, 127);
    if (count > 2) {
      out.U8(0x80 | count, data[0]);
    } else {
      while (count < std::min<size_t>(127, data.size()) && RunLength(data.subspan(count), 3) < 3) ++count;
      out.U8(count).Append(ByteVector(data.begin(), data.begin() + count));
    }
    data = data.subspan(count);
  }
  return out;
}

// A marked run costs three bytes, so only four or more equal bytes gain by it. A lone 0xFE is
// marked too, as FE 01 FE, or it would read as a marker.
Bytes MarkedRuns(ByteSpan data) {
  Bytes out;
  while (!data.empty()) {
    const size_t count = RunLength(data, 255);
    count > 3 || data[0] == 0xFE ? out.U8(0xFE, count, data[0]) : out.Fill(count, data[0]);
    data = data.subspan(count);
  }
  return out;
}

// `data` must not be empty. Codes go out high bits first. New strings take the codes from 256 to
// just below the end code; after that the table stays as it is. At 12 bits, A A A gives the codes
// 041, 100 and FFF, stored as 04 11 00 FF F0.
Bytes Lzw(ByteSpan data, int width) {
  Bytes out;
  uint32_t bits = 0;
  int bit_count = 0;
  const auto put = [&](uint32_t code) {
    bits = bits << width | code;
    for (bit_count += width; bit_count >= 8; bit_count -= 8) out.U8(bits >> (bit_count - 8));
  };
  const uint32_t end_code = (1u << width) - 1;
  std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
  uint32_t string = data[0];
  for (const uint8_t byte : data.subspan(1)) {
    if (const auto longer = table.find({string, byte}); longer != table.end()) {
      string = longer->second;
      continue;
    }
    const auto next_code = static_cast<uint32_t>(256 + table.size());
    if (next_code < end_code) table[{string, byte}] = next_code;
    put(string);
    string = byte;
  }
  put(string);
  put(end_code);
  if (bit_count > 0) out.U8(bits << (8 - bit_count));
  return out;
}

Bytes EncodeBlock(ByteSpan data, BlockKind kind) {
  switch (kind) {
    case BlockKind::Lzw12: return Lzw(data, 12);
    case BlockKind::Lzw11: return Lzw(data, 11);
    case BlockKind::RunLength: return MarkedRuns(data);
    default: return ByteVector(data.begin(), data.end());
  }
}

void Check(HRESULT result) {
  if (FAILED(result)) throw std::runtime_error("cannot write a compound file");
}

}  // namespace

ByteVector Deflate(const ByteVector& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  ByteVector out(size);
  compress(out.data(), &size, data.data(), static_cast<uLong>(data.size()));
  out.resize(size);
  return out;
}

ByteVector CompressedForm(const Bytes& records, uint16_t version, Encoding encoding) {
  Bytes out = Bytes().Raw("VEZAVIVEDEZ").U8(0, 0, (version >> 8) + 3, version & 0xFF, encoding);
  if (encoding == Encoding::RunLength) return out.Append(Packets(records.data())).data();
  if (encoding != Encoding::Zlib) return out.Append(records).data();

  std::vector<uint32_t> index;
  // The size after this append is where the stream of lengths will start, which the trailer
  // stores. The call also fills `index`, so it must come before the loop.
  const size_t index_offset = out.Append(Deflate(records.WithIndexedLengths(index))).size();
  Bytes lengths;
  for (const uint32_t length : index) lengths.U32(length);
  return out.Append(Deflate(lengths.data())).Raw("VEZAVIVEDEZ").U8(0).U32(index_offset, index.size()).data();
}

ByteVector CompoundFile(const ByteVector& contents, std::string_view stream_name) {
  const TempFile file;
  {
    constexpr DWORD kMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    WCHAR path[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, file.path().c_str(), -1, path, MAX_PATH);
    std::vector<WCHAR> name(stream_name.begin(), stream_name.end());
    name.push_back(0);

    IStorage* storage = nullptr;
    Check(StgCreateDocfile(path, kMode, 0, &storage));
    const ComPtr<IStorage> storage_owner(storage);
    IStream* stream = nullptr;
    Check(storage->CreateStream(name.data(), kMode, 0, 0, &stream));
    const ComPtr<IStream> stream_owner(stream);
    if (!contents.empty()) Check(stream->Write(contents.data(), static_cast<ULONG>(contents.size()), nullptr));
  }
  // Read only after the scope above has ended, because its owners hold the storage open for
  // exclusive use.
  return file.Contents();
}

Bytes Blocks(const Bytes& data, BlockKind kind, size_t block_size) {
  Bytes out;
  for (size_t at = 0; at < data.size(); at += block_size) {
    const Bytes stored = EncodeBlock(ByteSpan(data.data()).subspan(at, std::min(block_size, data.size() - at)), kind);
    // The top four bits hold the kind, the lower 28 the length after encoding. `block_size` must
    // not be zero, or `at` would never advance.
    out.U32(static_cast<uint32_t>(kind) << 28 | stored.size()).Append(stored);
  }
  return out;
}

Bytes Chunk(std::string_view id, const Bytes& contents) {
  // The stored length leaves out the pad byte: 5 bytes of contents store 5 but take up 6.
  return Bytes().Raw(id).U32(contents.size()).Append(contents).Fill(contents.size() % 2);
}

Bytes DataChunk(std::string_view id, const Bytes& records, BlockKind kind, size_t block_size) {
  return Chunk(id, Blocks(records, kind, block_size));
}

Bytes List(std::string_view type, const Bytes& chunks) { return Chunk("LIST", Bytes().Raw(type).Append(chunks)); }

ByteVector RiffForm(const Bytes& chunks, uint16_t version) {
  const Bytes header = Chunk("itpd", Bytes().U32(0x80000000 | version));
  return Chunk("RIFF", Bytes().Raw("VRT ").Append(header).Append(chunks)).data();
}

}  // namespace vrt::test
