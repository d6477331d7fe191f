// An open record stream over given bytes, in one line:
//
//   PositionalStream stream(Bytes().U8(2).I32(10, 20));
//   EXPECT_TRUE(ReadThing(thing, stream));
//   EXPECT_TRUE(stream.AtEnd());
#pragma once

#include "platform/handles.h"
#include "streams/compressed_stream.h"
#include "streams/riff_stream.h"
#include "support/byte_builder.h"
#include "support/document_writers.h"

namespace vrt::test {

// A movable global block of exactly these bytes.
UniqueGlobal GlobalCopyOf(const ByteVector& bytes);

class PositionalStream : public CCompressedStream {
 public:
  explicit PositionalStream(const Bytes& records, uint16_t version = 0x500,
                            test::Encoding encoding = test::Encoding::Stored);
  ~PositionalStream() override;

  // Whether every byte was consumed; uses up one if not.
  bool AtEnd() { return !ReadDocumentRecordType(); }

 private:
  UniqueGlobal block_;
};

class TaggedStream : public CRiffStream {
 public:
  // Stands at the start of a chunk "drst" that holds `records`; `later_chunks` follow that chunk.
  explicit TaggedStream(const Bytes& records, uint16_t version = 0x500, BlockKind kind = BlockKind::Stored,
                        size_t block_size = 8192, const Bytes& later_chunks = {});
  ~TaggedStream() override;

  // Whether every byte of the current chunk was consumed.
  bool AtEnd() { return !PeekBytes(1); }

 private:
  UniqueGlobal block_;
};

}  // namespace vrt::test
