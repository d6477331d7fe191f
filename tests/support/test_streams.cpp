/*
 * Wraps record bytes in a complete document held in global memory, and opens a stream on it that
 * stands at the first record.
 */
#include "support/test_streams.h"

#include <algorithm>
#include <stdexcept>

#include "streams/byte_source.h"

namespace vrt::test {

UniqueGlobal GlobalCopyOf(const ByteVector& bytes) {
  UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
  if (!block) throw std::bad_alloc();
  // The temporary lock lasts until the end of this statement, so the block is unlocked when it is
  // returned.
  std::ranges::copy(bytes, ScopedGlobalLock(block.get()).bytes().begin());
  return block;
}

PositionalStream::PositionalStream(const Bytes& records, uint16_t version, test::Encoding encoding)
    : block_(GlobalCopyOf(CompressedForm(records, version, encoding))) {
  if (!OpenCompressedStream(OpenMemorySource(block_.get()))) throw std::runtime_error("the stream does not open");
}

// Closes the stream while `block_`, which it reads from, still exists.
PositionalStream::~PositionalStream() { CloseCompressedStream(); }

TaggedStream::TaggedStream(const Bytes& records, uint16_t version, BlockKind kind, size_t block_size,
                           const Bytes& later_chunks)
    : block_(GlobalCopyOf(RiffForm(DataChunk("drst", records, kind, block_size).Append(later_chunks), version))) {
  RiffChunk chunk;
  if (!OpenRiffStreamForRead(block_.get()) || !AscendChunk() || DescendChunk(chunk) != ChunkDescent::Entered) {
    // The destructor does not run after a throw from the constructor.
    CloseRiffStream();
    throw std::runtime_error("the stream does not open");
  }
}

TaggedStream::~TaggedStream() { CloseRiffStream(); }

}  // namespace vrt::test
