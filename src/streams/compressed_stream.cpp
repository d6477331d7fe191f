/*
 * Turns the bytes of a source into decoded data and framed records for the base record stream.
 * Opening checks the signed header, sets version and encoding, and with zlib also loads the table
 * of record lengths that the trailer points to. Data then passes through two buffers: RefillRaw
 * fills raw_ from the source, and Decode unpacks that into decoded_ and hands it out as unread_.
 * Framing depends on the version and that table, so records can be read only after a successful
 * open.
 */
#include "streams/compressed_stream.h"

#include <algorithm>
#include <cstring>

#include "base/checked.h"
#include "streams/byte_source.h"
#include "streams/inflater.h"

namespace vrt {
namespace {

// Header and trailer both start with this text and its NUL.
constexpr char kSignature[] = "VEZAVIVEDEZ";

constexpr size_t kHeaderSize = 16;
constexpr size_t kMajorVersionOffset = 13;
constexpr size_t kMinorVersionOffset = 14;
constexpr size_t kEncodingOffset = 15;
constexpr uint8_t kMajorOf400 = 7;
constexpr uint8_t kMajorOf500 = 8;
constexpr uint8_t kMinorOf510 = 0x10;

// The 12 bytes of the signature with its NUL, then the offset and the count of the index, 4 bytes
// each.
constexpr size_t kTrailerSize = 20;

// The control byte of a run-length packet.
constexpr uint8_t kPacketIsRun = 0x80;
// A control byte of 0x85 stands for five copies of the byte after it, 0x03 for three bytes to be
// taken as they are.
constexpr uint8_t kPacketCountMask = 0x7F;

struct CompressedTrailer {
  uint64_t offset = 0;  // its own
  uint32_t index_offset = 0;
  uint32_t index_count = 0;
};

// The block must have room for the whole signature. A failed read compares unequal to any size, so
// it is refused just like a short one.
bool ReadSignedBlock(ByteSource& source, uint64_t offset, std::span<uint8_t> block) {
  return source.ReadAt(offset, block) == block.size() && std::memcmp(block.data(), kSignature, sizeof kSignature) == 0;
}

std::optional<CompressedTrailer> ReadTrailer(ByteSource& source) {
  const uint64_t size = source.Size().value_or(0);
  std::array<uint8_t, kTrailerSize> bytes;
  // The size is tested first, so the subtraction cannot wrap and the trailer cannot overlap the
  // header; 36 bytes is the least that passes.
  if (size < kHeaderSize + kTrailerSize || !ReadSignedBlock(source, size - kTrailerSize, bytes)) return std::nullopt;
  const uint8_t* fields = bytes.data() + sizeof kSignature;
  const CompressedTrailer trailer{.offset = size - kTrailerSize,
                                  .index_offset = LoadLittleEndian<uint32_t>(fields),
                                  .index_count = LoadLittleEndian<uint32_t>(fields + sizeof(uint32_t))};
  // An index that began past the trailer would make raw_limit_ - raw_offset_ wrap in RefillRaw.
  if (trailer.index_offset < kHeaderSize || trailer.index_offset > trailer.offset) return std::nullopt;
  return trailer;
}

// ReadHeader has already refused majors above 8. Major 7 is 400 whatever its minor, and anything
// lower counts as 300.
StreamVersion VersionOf(uint8_t major, uint8_t minor) {
  if (major == kMajorOf500) return minor == kMinorOf510 ? kStreamVersion510 : kStreamVersion500;
  return major == kMajorOf400 ? kStreamVersion400 : kStreamVersion300;
}

// In version 500, for example, an attribute has no length but a text still has one; in 510 both go
// without.
bool HasLength(RecordKind kind, StreamVersion version) {
  switch (kind) {
    case RecordKind::Attribute: return version < kStreamVersion500;
    case RecordKind::ObjectData:
    case RecordKind::Symbol:
    case RecordKind::Geometry:
    case RecordKind::Text: return version != kStreamVersion510;
    default: return true;
  }
}

}  // namespace

CCompressedStream::CCompressedStream(CallerValues caller_values) : CRecordStream(0, caller_values) {}

CCompressedStream::~CCompressedStream() = default;

// ---- Opening and closing ----

bool CCompressedStream::OpenCompressedStream(std::unique_ptr<ByteSource> source) {
  CloseCompressedStream();
  source_ = std::move(source);
  if (source_ && ReadHeader() && (encoding_ != DataEncoding::Zlib || StartInflate())) return true;
  CloseCompressedStream();
  return false;
}

CompressedOpenResult CCompressedStream::OpenCompressedStream(const std::string& path, RootStorage& root) {
  using enum CompressedOpenResult::Outcome;
  const bool had_root = root.is_open();
  std::unique_ptr<ByteSource> source;
  if (!had_root && !RootStorage::IsCompoundFile(path)) {
    source = OpenFileSource(path);
    if (!source) return {SystemError, GetLastError()};
  } else {
    const HRESULT result = had_root ? S_OK : root.Open(path);
    if (FAILED(result)) return {SystemError, static_cast<uint32_t>(result)};
    source = root.OpenDocumentStream();
    // A root that was open before stays open here. If it was opened above, the null source goes on
    // to fail in the call below, and the root is released.
    if (!source && had_root) return {NotThisForm};
  }
  if (OpenCompressedStream(std::move(source))) return {Opened};
  root.Release();
  return {NotThisForm};
}

bool CCompressedStream::ReadHeader() {
  std::array<uint8_t, kHeaderSize> header;
  // A missing signature sets no status here, unlike the two version refusals below.
  if (!ReadSignedBlock(*source_, 0, header)) return false;
  // Header and trailer are read apart from the records, but count towards the file's progress as well.
  ReportProgress(kHeaderSize);
  const uint8_t major = header[kMajorVersionOffset];
  const uint8_t minor = header[kMinorVersionOffset];
  if (major > kMajorOf500) {
    SetStreamStatus(StreamStatus::NewerMajorVersion);
    return false;
  }
  if (minor != 0 && minor != kMinorOf510) {
    SetStreamStatus(StreamStatus::UnexpectedMinorVersion);
    return false;
  }
  set_version(VersionOf(major, minor));
  encoding_ = DataEncoding{header[kEncodingOffset]};
  // Only zlib data has its trailer read, so the other encodings run to the end of the source. This
  // also clears the limit left by an earlier source.
  raw_limit_ = UINT64_MAX;
  RestartAt(kHeaderSize);
  return true;
}

bool CCompressedStream::StartInflate() {
  inflater_ = std::make_unique<Inflater>();
  const std::optional<CompressedTrailer> trailer = ReadTrailer(*source_);
  if (!trailer || inflater_->state() == Inflater::State::Failed) return false;
  ReportProgress(kTrailerSize);
  // Keeps the trailer from being fed to the decoder; the index may still lie within the limit.
  raw_limit_ = trailer->offset;
  RestartAt(trailer->index_offset);
  // The index is deflated too and is read through the same decoder, as a zlib stream of its own.
  // That is why the inflater has to be reset before the records are read from the header's end.
  if (!ReadArray(trailer->index_count, record_lengths_)) return false;
  RestartAt(kHeaderSize);
  return inflater_->Reset();
}

// Both buffers are emptied along with the move, or reads would go on with bytes from the old
// place.
void CCompressedStream::RestartAt(uint64_t offset) {
  raw_offset_ = position_ = offset;
  raw_unread_ = unread_ = {};
}

bool CCompressedStream::CloseCompressedStream() {
  // Ended and closed explicitly, because the destructors could not report a failure. Both steps
  // run even if the first one fails.
  const bool ended = !inflater_ || inflater_->End();
  const bool closed = !source_ || source_->Close();
  if (!closed) SetStreamStatus(StreamStatus::ReadFailed);
  inflater_.reset();
  source_.reset();
  record_lengths_.clear();
  raw_unread_ = unread_ = {};
  return ended && closed;
}

// ---- Raw bytes ----

bool CCompressedStream::RefillRaw() {
  // The minimum is taken in 64 bits before narrowing. With a limit of 5000 and an offset of 4500
  // it asks for 500 bytes, and at the limit for none, which ends the data.
  const auto wanted = static_cast<size_t>(std::min<uint64_t>(raw_.size(), raw_limit_ - raw_offset_));
  const std::optional<size_t> count = source_->ReadAt(raw_offset_, std::span(raw_).first(wanted));
  if (!count) {
    SetStreamStatus(StreamStatus::ReadFailed);
    return false;
  }
  raw_offset_ += *count;
  ReportProgress(static_cast<uint32_t>(*count));
  // Cancelling leaves raw_unread_ empty although the offset has moved on. False can thus mean an
  // error, a cancel or the end, and only the error sets a status here.
  if (AskCancelled()) return false;
  raw_unread_ = std::span(raw_).first(*count);
  return *count != 0;
}

size_t CCompressedStream::ReadRaw(std::span<uint8_t> buffer) {
  size_t filled = 0;
  while (filled < buffer.size() && (!raw_unread_.empty() || RefillRaw())) {
    const size_t count = std::min(buffer.size() - filled, raw_unread_.size());
    std::memcpy(&buffer[filled], raw_unread_.data(), count);
    raw_unread_ = raw_unread_.subspan(count);
    filled += count;
  }
  return filled;
}

// ---- Decoded bytes ----

size_t CCompressedStream::DecodeRunLength() {
  size_t size = 0;
  uint8_t control = 0;
  // Goes on only while the longest packet, 127 bytes, still fits, since a control byte once read
  // cannot be put back. Of 4096 bytes, 3968 may be in use for another round, but not 3969.
  while (decoded_.size() - size > kPacketCountMask && ReadRaw({&control, 1}) == 1) {
    const std::span<uint8_t> packet = std::span(decoded_).subspan(size, control & kPacketCountMask);
    if (uint8_t value = 0; !(control & kPacketIsRun)) {
      // A literal packet cut off by the end of the data keeps the bytes that did arrive; a run
      // without its value adds nothing.
      size += ReadRaw(packet);
    } else if (ReadRaw({&value, 1}) == 1) {
      std::ranges::fill(packet, value);
      size += packet.size();
    }
  }
  return size;
}

size_t CCompressedStream::DecodeZlib() {
  std::span<uint8_t> room = decoded_;
  while (!room.empty() && inflater_->state() == Inflater::State::Running) {
    // Without input the decoder may still have output pending; if not, it fails.
    if (raw_unread_.empty() && !RefillRaw() && cancelled()) break;
    // Moves both spans past what was consumed and produced, so input left over serves the next
    // call and the room left tells the size of the output.
    inflater_->Inflate(raw_unread_, room);
  }
  if (inflater_->state() == Inflater::State::Failed) SetStreamStatus(StreamStatus::ReadFailed);
  return decoded_.size() - room.size();
}

// Overwrites decoded_, which unread_ points into, so it must be called only when nothing is left
// unread.
bool CCompressedStream::Decode() {
  if (!source_ || cancelled()) return false;
  size_t size = 0;
  switch (encoding_) {
    case DataEncoding::RunLength: size = DecodeRunLength(); break;
    case DataEncoding::Zlib: size = DecodeZlib(); break;
    default: size = ReadRaw(decoded_); break;
  }
  unread_ = std::span(decoded_).first(cancelled() ? 0 : size);
  return !unread_.empty();
}

bool CCompressedStream::Refill() {
  if (Decode()) return true;
  SetStreamStatus(StreamStatus::ReadFailed);
  return false;
}

// ---- Numbers and records ----

std::optional<DocumentRecordType> CCompressedStream::ReadDocumentRecordType() {
  uint8_t type = 0;
  // Calls Decode directly instead of leaving it to Refill, which would report the end of the data
  // as a failed read.
  if ((unread_.empty() && !Decode()) || !Read(type)) return std::nullopt;
  return DocumentRecordType{type};
}

bool CCompressedStream::ReadNumber(uint32_t& value, uint32_t* size) {
  // Big-endian; a first byte of 0xxxxxxx stands alone, 10xxxxxx has one more and 11xxxxxx three.
  uint8_t first = 0;
  if (!Read(first)) return false;
  const uint32_t byte_count = first < 0x80 ? 1 : first < 0xC0 ? 2 : 4;
  // The two marker bits are dropped: 0x81 0x02 gives 1 << 8 | 2 = 258 with a size of 2. Four bytes
  // carry 30 bits, so the number cannot overflow.
  uint32_t number = byte_count == 1 ? first : first & 0x3F;
  for (uint32_t i = 1; i < byte_count; ++i) {
    uint8_t next = 0;
    if (!Read(next)) return false;
    number = number << 8 | next;
  }
  // Set only once all bytes are there; a failed read leaves the caller's values as they were.
  value = number;
  if (size) *size = byte_count;
  return true;
}

std::optional<uint32_t> CCompressedStream::ReadRecordLength() {
  uint32_t number = 0;
  if (!ReadNumber(number)) return std::nullopt;
  if (encoding_ != DataEncoding::Zlib) return number;
  // Places count from 1. With lengths of 40 and 12, number 2 gives 12, while 0 and 3 are refused
  // before they can index the table.
  if (number == 0 || number > record_lengths_.size() || !CheckedSize(record_lengths_[number - 1])) return std::nullopt;
  return record_lengths_[number - 1];
}

std::optional<OpenRecord> CCompressedStream::BeginRecord(RecordKind kind) {
  if (!HasLength(kind, version())) return OpenRecord{.start = Tell()};
  const std::optional<uint32_t> length = ReadRecordLength();
  if (!length) {
    SetStreamStatus(StreamStatus::BadRecordFrame);
    return std::nullopt;
  }
  // The start is taken after the length has been read, so the length covers only what follows it.
  return OpenRecord{.start = Tell(), .length = *length, .has_length = true};
}

bool CCompressedStream::EndRecord(const OpenRecord& record) {
  // Skips what the reader left over: with start 100, length 20 and the position at 112, that is 8
  // bytes. Had it read on to 125, the difference would wrap and the cast turn it into -5.
  const uint64_t end = record.start + record.length;
  return Skip(static_cast<int64_t>(end - Tell()));
}

}  // namespace vrt
