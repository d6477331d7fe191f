// A RIFF file or memory block under Windows' multimedia file I/O, with the stack of the chunks that were entered.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/scope.h"
#include "platform/handles.h"
#include "streams/riff_stream.h"

#include <mmsystem.h>

namespace vrt {

// Selects chunks by id and, for a form or a list, by type; 0 matches anything.
struct ChunkPattern {
  FOURCC id = 0;
  FOURCC type = 0;
};

// Windows adds up chunk sizes in 32 bits and would follow a hostile one backwards, for ever. So this class keeps the
// position itself, and asks Windows for one step at a time and only within the file.
class RiffFile : Pinned {
 public:
  RiffFile() = default;
  ~RiffFile() { Close(nullptr); }

  // One of these, once.
  StreamStatus OpenFile(std::string path);
  StreamStatus OpenMemory(HGLOBAL block);
  StreamStatus CreateNewFile(std::string path);
  StreamStatus CreateMemory();
  // Leaves no chunk. When all goes well, a memory block that was written goes to `written`, if that is given.
  StreamStatus Close(UniqueGlobal* written);

  // Both add a level, whatever comes of them.
  ChunkDescent Descend(ChunkPattern pattern);
  bool CreateChunk(ChunkPattern chunk);
  // Drops a level; false when Windows fails to leave its chunk.
  bool Ascend();
  int depth() const { return static_cast<int>(levels_.size()) - 1; }
  // Null when the innermost descent failed.
  const MMCKINFO* current_chunk() const;

  // The number of bytes read, short only at the end of the file; nothing after an error.
  std::optional<size_t> Read(std::span<uint8_t> buffer);
  StoredRead ReadRange(uint32_t offset, uint32_t size, std::vector<uint8_t>& bytes);
  bool WriteWord(uint32_t word);

 private:
  StreamStatus OpenPath(std::string& path, DWORD flags);
  StreamStatus OpenBuffer(void* buffer, size_t size, DWORD growth, DWORD flags);
  bool Leave(MMCKINFO& chunk);

  std::optional<ScopedGlobalLock> read_block_;
  HMMIO handle_ = nullptr;
  bool writing_ = false;
  bool owns_buffer_ = false;
  uint64_t size_ = 0;  // these two only while reading
  uint64_t offset_ = 0;
  std::vector<std::optional<MMCKINFO>> levels_;
};

}  // namespace vrt
