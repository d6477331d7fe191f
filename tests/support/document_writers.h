// Wraps records into the files of both document forms. It shares no code with the library's readers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/byte_builder.h"

namespace vrt::test {

// ---- Compressed form ----

enum class Encoding : uint8_t { Stored = 0, RunLength = 1, Zlib = 2 };

// Header and encoded records, and with zlib the index and trailer. The version is 0x300, 0x400, 0x500 or 0x510.
ByteVector CompressedForm(const Bytes& records, uint16_t version = 0x500, Encoding encoding = Encoding::Zlib);
// A compound file that holds `contents` as its one stream.
ByteVector CompoundFile(const ByteVector& contents, std::string_view stream_name = "VezaviveDez");
// One zlib stream.
ByteVector Deflate(const ByteVector& data);

// ---- RIFF form ----

enum class BlockKind : uint32_t { Lzw12 = 0, Stored = 1, RunLength = 2, Lzw11 = 3 };

// `data` cut into pieces of `block_size` bytes, each encoded and given its block header.
Bytes Blocks(const Bytes& data, BlockKind kind = BlockKind::Stored, size_t block_size = 8192);
// A chunk with `contents` as they are.
Bytes Chunk(std::string_view id, const Bytes& contents);
// A chunk of tagged records.
Bytes DataChunk(std::string_view id, const Bytes& records, BlockKind kind = BlockKind::Stored,
                size_t block_size = 8192);
Bytes List(std::string_view type, const Bytes& chunks);
// The form with its header chunk, followed by `chunks`.
ByteVector RiffForm(const Bytes& chunks, uint16_t version = 0x500);

}  // namespace vrt::test
