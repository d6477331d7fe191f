/*
 * Turns the chunks of a RIFF file into a run of decoded bytes for the record reader, and creates
 * the chunks when writing. DescendChunk sets `chunk_bytes_left_` to the size of the chunk's data;
 * PeekBytes then calls Refill, which lets ReadRiffBlock decode one block at a time behind the
 * bytes in `unread_`. Both fields belong to the current chunk and are cleared whenever a level is
 * entered or left. `mode_` decides which operations work, and it is Reading or Writing only while
 * `file_` is set.
 */
#include "streams/riff_stream.h"

#include <algorithm>
#include <cstring>

#include "streams/riff_blocks.h"
#include "streams/riff_file.h"

namespace vrt {
namespace {

// Twice what a block decodes to, so that a view can span two of them.
constexpr size_t kBufferSize = 2 * CRecordStream::kMaxViewSize;
constexpr uint32_t kReadsPerCancelQuery = 1024;
constexpr int kNewestMajorVersion = 5;
constexpr uint32_t kHeaderWordMark = 0x80000000;

constexpr ChunkPattern kForm{FOURCC_RIFF, ToNumber(RiffChunkId::Form)};
constexpr ChunkPattern kHeaderChunk{ToNumber(RiffChunkId::Header)};

}  // namespace

// Both buffers keep this size for good: `unread_` is a span into `decoded_` and would dangle if
// that were resized.
CRiffStream::CRiffStream(StreamVersion version, CallerValues caller_values)
    : CRecordStream(version, caller_values), stored_(kBufferSize), decoded_(kBufferSize) {}

CRiffStream::~CRiffStream() { CloseRiffStream(); }

// ---- Opening and closing ----

bool CRiffStream::OpenRiffStreamForRead(const std::string& path) {
  return Start(Mode::Reading, NewFile().OpenFile(path));
}

bool CRiffStream::OpenRiffStreamForRead(HGLOBAL block) { return Start(Mode::Reading, NewFile().OpenMemory(block)); }

bool CRiffStream::OpenRiffStreamForWrite(const std::optional<std::string>& path) {
  const StreamStatus created = path ? NewFile().CreateNewFile(*path) : NewFile().CreateMemory();
  if (Start(Mode::Writing, created)) return true;
  // Start has closed the file by now, so it can be deleted. When the creation itself failed,
  // whatever stands at the path is left alone.
  if (path && created == StreamStatus::Ok) DeleteFileA(path->c_str());
  return false;
}

RiffFile& CRiffStream::NewFile() {
  // A RiffFile is opened only once, so each opening ends the earlier document and gets a new
  // object.
  CloseRiffStream();
  file_ = std::make_unique<RiffFile>();
  return *file_;
}

bool CRiffStream::Start(Mode mode, StreamStatus opened) {
  SetStreamStatus(opened);
  // The mode must be set before the header is handled, because AscendChunk in WriteHeader consults
  // it.
  mode_ = mode;
  if (opened == StreamStatus::Ok && (mode == Mode::Reading ? ReadHeader() : WriteHeader())) return true;
  CloseRiffStream();
  return false;
}

bool CRiffStream::ReadHeader() {
  std::array<uint8_t, 4> word;
  if (file_->Descend(kForm) != ChunkDescent::Entered || file_->Descend(kHeaderChunk) != ChunkDescent::Entered ||
      file_->current_chunk()->cksize < word.size() || ReadFromFile(word) != word.size()) {
    return false;
  }
  set_version(LoadLittleEndian<StreamVersion>(word.data()));
  // The major version is the high byte and the minor the low one: 0x0500 passes, 0x0600 is
  // refused, and 0x0501 is read with a status that notes the minor version.
  if (HIBYTE(version()) > kNewestMajorVersion) {
    SetStreamStatus(StreamStatus::NewerMajorVersion);
    return false;
  }
  if (LOBYTE(version()) != 0) SetStreamStatus(StreamStatus::UnexpectedMinorVersion);
  return true;
}

bool CRiffStream::WriteHeader() {
  // The two creations reach depth 1; going back to depth 0 finishes the header and leaves the form
  // open for the document's chunks.
  const bool written = file_->CreateChunk(kForm) && file_->CreateChunk(kHeaderChunk) &&
                       file_->WriteWord(version() | kHeaderWordMark) && AscendChunk(kFormDepth);
  if (!written) SetStreamStatus(StreamStatus::ReadFailed);
  return written;
}

bool CRiffStream::CloseRiffStream(bool keep, UniqueGlobal* written) {
  if (!file_) return false;
  // Leaves every level while the file is still open, as leaving is what completes the sizes of
  // written chunks. At depth 2 the argument is -3, which AscendChunk turns into the target -1.
  AscendChunk(-(depth() + 1), /*quiet=*/true);
  mode_ = Mode::Closed;
  const StreamStatus closed = file_->Close(keep ? written : nullptr);
  file_.reset();
  SetStreamStatus(closed);
  return keep && closed == StreamStatus::Ok;
}

// ---- Chunks ----

int CRiffStream::depth() const { return file_ ? file_->depth() : -1; }

ChunkDescent CRiffStream::DescendChunk(RiffChunk& chunk) {
  if (mode_ == Mode::Closed) return ChunkDescent::Failed;
  const ChunkPattern list{FOURCC_LIST, ToNumber(chunk.id)};
  if (mode_ == Mode::Writing) {
    if (file_->CreateChunk(chunk.is_list ? list : ChunkPattern{ToNumber(chunk.id)})) return ChunkDescent::Entered;
    SetStreamStatus(StreamStatus::ReadFailed);
    return ChunkDescent::Failed;
  }

  // Bytes left over from the parent must not be taken for the new chunk's data.
  StartChunkData(0);
  const ChunkDescent descent = file_->Descend(chunk.is_list ? list : ChunkPattern{});
  if (descent == ChunkDescent::Failed) SetStreamStatus(StreamStatus::ReadFailed);
  if (descent != ChunkDescent::Entered) return descent;
  const MMCKINFO& found = *file_->current_chunk();
  const uint32_t size = found.cksize;
  chunk.is_list = found.ckid == FOURCC_LIST;
  chunk.id = RiffChunkId{chunk.is_list ? found.fccType : found.ckid};
  // Descend has already passed the type of a list, so 20 bytes leave 16 to read; a damaged size of
  // 2 gives 0 instead of wrapping.
  StartChunkData(chunk.is_list ? size - std::min(size, kChunkIdSize) : size);
  return descent;
}

bool CRiffStream::AscendChunk(int target_depth, bool quiet) {
  // From depth 2, -1 gives the target 1. As negative values are relative, -1 does not mean "leave
  // everything".
  if (target_depth < 0) target_depth = std::max(depth() + target_depth, -1);
  bool succeeded = true;
  while (depth() > target_depth) {
    StartChunkData(0);
    // A failure while reading is passed over, since RiffFile then stands at its end and finds
    // nothing more. The loop ends in any case, because Ascend drops a level even when it fails.
    if (file_->Ascend() || mode_ == Mode::Reading || quiet) continue;
    SetStreamStatus(StreamStatus::ReadFailed);
    mode_ = Mode::Closed;
    succeeded = false;
  }
  return succeeded;
}

std::optional<RiffChunkInfo> CRiffStream::GetChunkInfo() const {
  const MMCKINFO* chunk = mode_ == Mode::Reading ? file_->current_chunk() : nullptr;
  if (!chunk) return std::nullopt;
  return RiffChunkInfo{.data_offset = chunk->dwDataOffset, .size = chunk->cksize};
}

StoredRead CRiffStream::ReadStoredBytes(const RiffChunkInfo& range, std::vector<uint8_t>& bytes) {
  bytes.clear();
  return mode_ == Mode::Reading ? file_->ReadRange(range.data_offset, range.size, bytes) : StoredRead::CannotSeek;
}

bool CRiffStream::SkipOwnChunk() {
  RiffChunk chunk;
  const auto enter_next = [&] { return AscendChunk() && DescendChunk(chunk) == ChunkDescent::Entered; };
  // If the chunk after the current one is a list, it is the goal; if it is a plain chunk, that one
  // is passed over too and the one behind it is entered, whatever its kind.
  return enter_next() && (chunk.is_list || enter_next());
}

void CRiffStream::StartChunkData(uint32_t size) {
  chunk_bytes_left_ = size;
  unread_ = {};
}

// ---- Blocks ----

size_t CRiffStream::ReadFromFile(std::span<uint8_t> buffer) {
  const std::optional<size_t> count = file_->Read(buffer);
  if (!count) SetStreamStatus(StreamStatus::ReadFailed);
  return count.value_or(0);
}

void CRiffStream::CountChunkBytes(size_t count) {
  ReportProgress(static_cast<uint32_t>(count));
  // Stops at 0 when a block runs past its chunk: with 3 bytes left, counting 4 gives 0 and not a
  // huge number.
  chunk_bytes_left_ -= std::min(chunk_bytes_left_, static_cast<uint32_t>(count));
}

std::optional<size_t> CRiffStream::ReadRiffBlock(std::span<uint8_t> room) {
  std::array<uint8_t, 4> word;
  if (chunk_bytes_left_ == 0 || ReadFromFile(word) != word.size()) return std::nullopt;
  CountChunkBytes(word.size());
  // A word of 0x20000010, for example, announces a run-length block of 16 stored bytes.
  const RiffBlockHeader header(LoadLittleEndian<uint32_t>(word.data()));

  const bool encoded = header.kind != RiffBlockKind::Stored;
  // A stored block goes straight to its destination, while an encoded one needs `stored_` as a
  // stopover. The size check below therefore guards whichever buffer is written to.
  const std::span<uint8_t> buffer = encoded ? std::span(stored_) : room;
  if (header.stored_size > buffer.size()) {
    SetStreamStatus(StreamStatus::ReadFailed);
    return std::nullopt;
  }
  const std::span<uint8_t> stored = buffer.first(header.stored_size);
  const size_t count = ReadFromFile(stored);
  // What there is of a stored block can be used; an encoded one must be whole.
  if (encoded ? count < stored.size() : count == 0) return std::nullopt;
  CountChunkBytes(count);

  std::optional<size_t> size;
  switch (header.kind) {
    case RiffBlockKind::Stored: size = count; break;
    case RiffBlockKind::RunLength: size = DecodeRunLengthBlock(stored, room); break;
    case RiffBlockKind::Lzw11: size = DecodeLzwBlock(stored, 11, room); break;
    case RiffBlockKind::Lzw12: size = DecodeLzwBlock(stored, 12, room); break;
    // A block of unknown kind has been read through `stored_` like an encoded one before it is
    // refused here.
    default: SetStreamStatus(StreamStatus::UnknownBlockKind); return std::nullopt;
  }
  if (!size) SetStreamStatus(StreamStatus::ReadFailed);
  return size;
}

bool CRiffStream::Refill() {
  const size_t kept = unread_.size();
  // Moving the rest to the front frees one stretch behind it, and memmove allows the overlap.
  // Views handed out earlier are overwritten. With 100 bytes kept and 300 decoded, `unread_` then
  // spans 400.
  if (kept != 0) std::memmove(decoded_.data(), unread_.data(), kept);
  const std::optional<size_t> added = ReadRiffBlock(std::span(decoded_).subspan(kept));
  unread_ = std::span(decoded_).first(kept + added.value_or(0));
  // Without a new block the chunk counts as used up, so no later call tries to decode from the
  // middle of a damaged one; the kept bytes stay readable.
  if (!added) chunk_bytes_left_ = 0;
  return added.has_value();
}

// ---- Decoded bytes ----

bool CRiffStream::ReadBytes(std::span<uint8_t> buffer) {
  // Asking may be costly, so it happens on the first read and then on every 1024th after it.
  if (cancelled() || (read_count_++ % kReadsPerCancelQuery == 0 && AskCancelled())) return false;
  return CRecordStream::ReadBytes(buffer);
}

std::optional<std::span<const uint8_t>> CRiffStream::PeekBytes(size_t count) {
  while (unread_.size() < count) {
    // Several short blocks may be needed for one view. Even a block that decodes to nothing uses
    // up its four header bytes, so the loop comes to an end.
    if (count > kMaxViewSize || !Refill()) return std::nullopt;
  }
  return unread_.first(count);
}

}  // namespace vrt
