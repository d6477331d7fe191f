/*
 * Walks and builds RIFF chunks through Windows' mmio calls, with `levels_` as the stack of chunks
 * entered and an empty entry for a descent or creation that failed. While reading, `offset_`
 * mirrors Windows' file position and every step is checked against `size_` in 64 bits; while
 * writing, Windows alone keeps positions and sizes. An opening call comes first, each Descend or
 * CreateChunk is matched by an Ascend, and Close ends the use of the handle.
 */
#include "streams/riff_file.h"

#include <algorithm>
#include <utility>

#include "base/checked.h"

namespace vrt {
namespace {

constexpr uint32_t kChunkHeaderSize = 8;
// Windows replaces it by the real size when the chunk is left.
constexpr DWORD kSizePlaceholder = 0x12345678;
constexpr DWORD kMemoryGrowthStep = 4096;

bool HasType(FOURCC id) { return id == FOURCC_RIFF || id == FOURCC_LIST; }

// The sum needs 64 bits: an offset of 0xFFFFFFF0 and a size of 0x20 give 0x100000010, where 32
// bits would wrap to 0x10 and lead backwards.
uint64_t EndOf(const MMCKINFO& chunk) { return uint64_t{chunk.dwDataOffset} + chunk.cksize; }

bool Matches(const MMCKINFO& chunk, ChunkPattern pattern) {
  return (pattern.id == 0 || pattern.id == chunk.ckid) && (pattern.type == 0 || pattern.type == chunk.fccType);
}

// Takes over the global block behind the buffer of a memory file.
UniqueGlobal AdoptBuffer(void* buffer) {
  UniqueGlobal block(GlobalHandle(buffer));
  // The block stays locked while it serves as the file's buffer, so the lock is given back before
  // the handle changes owner.
  if (block) GlobalUnlock(block.get());
  return block;
}

}  // namespace

StreamStatus RiffFile::OpenPath(std::string& path, DWORD flags) {
  // Naming the procedure keeps Windows from taking a '+' in the path for the name of one.
  MMIOINFO info{};
  info.fccIOProc = FOURCC_DOS;
  if (!path.empty()) handle_ = mmioOpenA(path.data(), &info, flags | MMIO_ALLOCBUF);
  return handle_ ? StreamStatus::Ok : StreamStatus::ReadFailed;
}

StreamStatus RiffFile::OpenBuffer(void* buffer, size_t size, DWORD growth, DWORD flags) {
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = static_cast<HPSTR>(buffer);
  info.cchBuffer = static_cast<LONG>(size);
  // The least number of bytes by which Windows enlarges the buffer; 0 keeps it at its size, as
  // OpenMemory needs for a block it does not own.
  info.adwInfo[0] = growth;
  handle_ = mmioOpenA(nullptr, &info, flags);
  return handle_ ? StreamStatus::Ok : StreamStatus::ReadFailed;
}

StreamStatus RiffFile::OpenFile(std::string path) {
  if (OpenPath(path, MMIO_READ | MMIO_DENYWRITE) != StreamStatus::Ok) return StreamStatus::ReadFailed;
  const LONG size = mmioSeek(handle_, 0, SEEK_END);
  // Back to the start, so that Windows' position agrees with `offset_`, which is still 0.
  if (size < 0 || mmioSeek(handle_, 0, SEEK_SET) != 0) return StreamStatus::ReadFailed;
  size_ = size;
  return StreamStatus::Ok;
}

StreamStatus RiffFile::OpenMemory(HGLOBAL block) {
  const std::span<uint8_t> bytes = read_block_.emplace(block).bytes();
  if (!bytes.data()) return StreamStatus::OutOfMemory;
  // The cap keeps the size within the LONG that MMIOINFO and mmioRead take.
  size_ = std::min<size_t>(bytes.size(), INT32_MAX);
  return OpenBuffer(bytes.data(), static_cast<size_t>(size_), 0, MMIO_READWRITE);
}

StreamStatus RiffFile::CreateNewFile(std::string path) {
  writing_ = true;
  return OpenPath(path, MMIO_CREATE | MMIO_WRITE);
}

StreamStatus RiffFile::CreateMemory() {
  writing_ = true;
  UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, kMemoryGrowthStep));
  void* buffer = block ? GlobalLock(block.get()) : nullptr;
  if (!buffer) return StreamStatus::OutOfMemory;
  // For a memory file MMIO_CREATE puts the logical end at the start of the buffer, so the 4096
  // bytes are room and not content.
  const StreamStatus status = OpenBuffer(buffer, kMemoryGrowthStep, kMemoryGrowthStep, MMIO_CREATE | MMIO_READWRITE);
  // Windows may move the block as it grows, so Close finds it again from the buffer.
  if (status == StreamStatus::Ok) owns_buffer_ = block.release() != nullptr;
  return status;
}

StreamStatus RiffFile::Close(UniqueGlobal* written) {
  if (!handle_) return StreamStatus::Ok;
  // Clearing the handle first makes a second call, such as the destructor's, do nothing and answer
  // Ok.
  const HMMIO handle = std::exchange(handle_, nullptr);
  MMIOINFO info{};
  const bool flushed = mmioFlush(handle, 0) == MMSYSERR_NOERROR;
  // The buffer's address must be asked for after the flush, which may still move it, and before
  // mmioClose, which ends the handle.
  const bool has_buffer = owns_buffer_ && mmioGetInfo(handle, &info, 0) == MMSYSERR_NOERROR;
  const bool closed = mmioClose(handle, 0) == MMSYSERR_NOERROR;
  UniqueGlobal block = has_buffer ? AdoptBuffer(info.pchBuffer) : nullptr;
  if (!flushed || (owns_buffer_ && !block)) return StreamStatus::WriteFailed;
  if (!closed) return StreamStatus::ReadFailed;
  if (written && block) *written = std::move(block);
  return StreamStatus::Ok;
}

const MMCKINFO* RiffFile::current_chunk() const {
  return levels_.empty() || !levels_.back() ? nullptr : &*levels_.back();
}

ChunkDescent RiffFile::Descend(ChunkPattern pattern) {
  const MMCKINFO* parent = current_chunk();
  // Under a level whose descent failed the end is 0, so nothing is found there. This is worked out
  // before emplace_back, which may move the levels and leave `parent` dangling.
  const uint64_t end = parent ? EndOf(*parent) : levels_.empty() ? size_ : 0;
  std::optional<MMCKINFO>& level = levels_.emplace_back();
  // A chunk must start inside its parent, and its eight header bytes must lie inside the file:
  // with 100 bytes, offset 92 is the last that passes.
  while (offset_ < end && offset_ + kChunkHeaderSize <= size_) {
    MMCKINFO chunk{};
    const MMRESULT result = mmioDescend(handle_, &chunk, nullptr, 0);
    if (result == MMIOERR_CHUNKNOTFOUND) break;
    if (result != MMSYSERR_NOERROR) return ChunkDescent::Failed;
    chunk.dwDataOffset = static_cast<DWORD>(offset_ + kChunkHeaderSize);
    if (Matches(chunk, pattern)) {
      // Windows has read the header, and for a form or list also the type: a LIST at 12 has its
      // data at 20 and is read on from 24.
      offset_ = std::min<uint64_t>(chunk.dwDataOffset + (HasType(chunk.ckid) ? kChunkIdSize : 0), size_);
      level = chunk;
      return ChunkDescent::Entered;
    }
    if (!Leave(chunk)) return ChunkDescent::Failed;
  }
  return ChunkDescent::NotFound;
}

bool RiffFile::CreateChunk(ChunkPattern chunk) {
  std::optional<MMCKINFO>& level = levels_.emplace_back();
  MMCKINFO info{};
  info.ckid = chunk.id;
  info.fccType = chunk.type;
  info.cksize = kSizePlaceholder;
  const UINT flags = chunk.id == FOURCC_RIFF ? MMIO_CREATERIFF : chunk.id == FOURCC_LIST ? MMIO_CREATELIST : 0;
  // On failure the level stays empty, and Ascend later drops it without calling Windows.
  if (mmioCreateChunk(handle_, &info, flags) == MMSYSERR_NOERROR) level = info;
  return level.has_value();
}

bool RiffFile::Ascend() {
  // There must be a level to leave, as back() on an empty vector is undefined.
  std::optional<MMCKINFO> chunk = levels_.back();
  levels_.pop_back();
  return !chunk || Leave(*chunk);
}

bool RiffFile::Leave(MMCKINFO& chunk) {
  if (writing_) {
    const MMRESULT result = mmioAscend(handle_, &chunk, 0);
    // Windows fills in the chunk's real size here; a file that cannot seek keeps the placeholder,
    // which counts as success.
    return result == MMSYSERR_NOERROR || result == MMIOERR_CANNOTSEEK;
  }
  // Chunks are padded to an even length: data at 20 with size 5 put the next chunk at 26.
  const uint64_t next = EndOf(chunk) + chunk.cksize % 2;
  const bool left = next >= size_ || mmioAscend(handle_, &chunk, 0) == MMSYSERR_NOERROR;
  // After a failure the position counts as the end of the file, so later descents and reads find
  // nothing.
  offset_ = left ? std::min(next, size_) : size_;
  return left;
}

std::optional<size_t> RiffFile::Read(std::span<uint8_t> buffer) {
  // Only the end of the file limits the read, not the end of the current chunk; that count is the
  // caller's.
  const auto wanted = static_cast<LONG>(std::min<uint64_t>(buffer.size(), size_ - offset_));
  const LONG count = wanted == 0 ? 0 : mmioRead(handle_, reinterpret_cast<HPSTR>(buffer.data()), wanted);
  if (count < 0) return std::nullopt;
  offset_ += count;
  return count;
}

StoredRead RiffFile::ReadRange(uint32_t offset, uint32_t size, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (size == 0) return StoredRead::Done;
  const std::optional<size_t> length = CheckedSize(size);
  if (!length || uint64_t{offset} + size > size_) return StoredRead::Failed;
  std::vector<uint8_t> range(*length);
  if (mmioSeek(handle_, static_cast<LONG>(offset), SEEK_SET) < 0) return StoredRead::CannotSeek;
  // Read limits itself by `offset_`, so that has to follow the seek.
  const uint64_t earlier = std::exchange(offset_, offset);
  const bool complete = Read(range) == range.size();
  const bool returned = earlier < size_ && mmioSeek(handle_, static_cast<LONG>(earlier), SEEK_SET) >= 0;
  // If the old position cannot be restored, the stream stands at its end instead of reading on
  // from the wrong place.
  offset_ = returned ? earlier : size_;
  if (!complete) return StoredRead::Failed;
  bytes = std::move(range);
  return StoredRead::Done;
}

bool RiffFile::WriteWord(uint32_t word) {
  return mmioWrite(handle_, reinterpret_cast<const char*>(&word), sizeof word) == sizeof word;
}

}  // namespace vrt
