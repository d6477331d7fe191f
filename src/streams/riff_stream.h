// The record stream of the older document form: a RIFF file whose chunks hold blocks that decode to tagged records.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "streams/record_stream.h"
#include "streams/riff_chunks.h"

namespace vrt {

class RiffFile;

struct RiffChunk {
  RiffChunkId id = RiffChunkId::None;  // of a list: its type
  bool is_list = false;
};

// Where a chunk's data lie in the file; those of a list start with its type.
struct RiffChunkInfo {
  uint32_t data_offset = 0;
  uint32_t size = 0;
};

enum class ChunkDescent { Failed, Entered, NotFound };
enum class StoredRead { Failed, Done, CannotSeek };

class CRiffStream : public CRecordStream {
 public:
  // The depth of the form itself; the document's chunks are one deeper.
  static constexpr int kFormDepth = 0;
  static constexpr int kOneLevelUp = -1;

  // `version` is what a stream opened for writing puts in its header; reading replaces it.
  explicit CRiffStream(StreamVersion version = 0, CallerValues caller_values = {});
  ~CRiffStream() override;

  // Opens a file, or a global memory block that stays with its owner and must outlive the reading. On success the
  // header chunk is the current one.
  [[nodiscard]] bool OpenRiffStreamForRead(const std::string& path);
  [[nodiscard]] bool OpenRiffStreamForRead(HGLOBAL block);
  // Creates a file, or without a path a memory block, with the form and its header; the form is the current chunk.
  [[nodiscard]] bool OpenRiffStreamForWrite(const std::optional<std::string>& path);
  // True when `keep` is set and all went well; only then is a block that was written handed to `written`.
  bool CloseRiffStream(bool keep = true, UniqueGlobal* written = nullptr);

  // Reading: enters the next chunk inside the current one, whatever its id, or with `chunk.is_list` the next list of
  // type `chunk.id`, and describes it in `chunk`. Writing: creates `chunk`. Even a descent that fails adds a level.
  ChunkDescent DescendChunk(RiffChunk& chunk);
  // Leaves chunks until `target_depth`, which counts from the current depth when negative. Only writing can fail.
  bool AscendChunk(int target_depth = kOneLevelUp, bool quiet = false);
  // -1 while closed.
  int depth() const;
  // Of the current chunk; nothing unless the stream is reading one.
  std::optional<RiffChunkInfo> GetChunkInfo() const;
  // Copies a range of the file as it is stored, blocks undecoded, without moving the stream. A range beyond the
  // file fails before anything is allocated; `bytes` is empty unless the answer is Done.
  StoredRead ReadStoredBytes(const RiffChunkInfo& range, std::vector<uint8_t>& bytes);

  CRiffStream* AsRiffStream() override { return this; }
  bool ReadBytes(std::span<uint8_t> buffer) override;
  std::optional<std::span<const uint8_t>> PeekBytes(size_t count) override;

 private:
  enum class Mode { Closed, Reading, Writing };

  bool SkipOwnChunk() override;

  RiffFile& NewFile();
  bool Start(Mode mode, StreamStatus opened);
  bool ReadHeader();
  bool WriteHeader();
  void StartChunkData(uint32_t size);
  // Decodes the next block behind the unread bytes; false from the end of the chunk's data on.
  bool Refill() override;
  std::optional<size_t> ReadRiffBlock(std::span<uint8_t> room);
  size_t ReadFromFile(std::span<uint8_t> buffer);
  void CountChunkBytes(size_t count);

  std::unique_ptr<RiffFile> file_;
  Mode mode_ = Mode::Closed;
  uint32_t chunk_bytes_left_ = 0;  // not yet read as blocks
  std::vector<uint8_t> stored_;
  std::vector<uint8_t> decoded_;
  uint32_t read_count_ = 0;
};

}  // namespace vrt
