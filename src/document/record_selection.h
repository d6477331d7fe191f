// Lets the caller of a load choose which document records are read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/scope.h"
#include "streams/riff_chunks.h"

namespace vrt {

struct RecordChoice {
  enum class State : uint32_t {
    Skip = 0,  // and read the types that have no entry
    ReadAll = 1,
    ReadFirst = 2,
    FirstFound = 3,
    ReadFirstWithChunk = 4,  // the first whose list begins with `chunk_id`; RIFF form only
    ChunkFound = 5,
  };

  DocumentRecordType type;
  State state;
  RiffChunkId chunk_id = RiffChunkId::None;
};

// Follows one load through a list of choices, and leaves the list ready for the next. An empty list takes everything.
class RecordSelection : Pinned {
 public:
  explicit RecordSelection(std::span<RecordChoice> choices) : choices_(choices) {}
  ~RecordSelection();

  bool empty() const { return choices_.empty(); }
  // Whether to read this record; `first_chunk` is the plain chunk that its list begins with.
  bool Takes(DocumentRecordType type, std::optional<RiffChunkId> first_chunk = std::nullopt);
  // Whether all that was asked for has been found.
  bool IsComplete() const;

 private:
  std::span<RecordChoice> choices_;
};

}  // namespace vrt
