/*
 * Turns the bytes that a derived stream decodes into values, text and records, or skips them.
 * ReadBytes and Consume take from the front of unread_, advance position_ in step, and call Refill
 * when more is needed. Object ids and nesting go to the ObjectTable, and a limit passed there
 * becomes ReadFailed in the status, which can only rise in severity. The positional, peeking and
 * writing operations have base versions that fail, for a derived stream to override.
 */
#include "streams/record_stream.h"

#include <algorithm>
#include <bit>

#include "base/handler_registry.h"
#include "streams/object_table.h"

namespace vrt {
namespace {

// Grows `block` piece by piece, so that its size never runs far ahead of the bytes that the file really has.
template <typename Block>
bool ReadGrowing(CRecordStream& stream, uint64_t count, Block& block) {
  // A count of 0x18000 is read as 0x10000 and then 0x8000 bytes; a huge count over a short file
  // fails after the piece in which the data end.
  constexpr uint64_t kPieceSize = 0x10000;
  block.clear();
  while (block.size() < count) {
    const size_t filled = block.size();
    const auto piece = static_cast<size_t>(std::min(count - filled, kPieceSize));
    block.resize(filled + piece);
    if (!stream.ReadBytes({reinterpret_cast<uint8_t*>(block.data()) + filled, piece})) {
      block = Block();
      return false;
    }
  }
  return true;
}

bool Closes(RecordTag end, RecordTag begin) {
  // The first kind needs no case of its own, as 0x800000b6 with the end bit is 0x800000b7. The
  // other two would give 0x800000b9 and 0x800000bb.
  return end == EndTagOf(begin) || (end == kTagDimensionEnd && (begin == kTagDimension2 || begin == kTagDimension3));
}

// Whether a word that is no tag follows `begin`. Two plain groups have one too, which their own readers take before
// they decide to skip.
bool HasLeadingWord(RecordTag begin, bool nested) {
  if (IsObjectTag(begin) || IsRegisteredClassTag(begin)) return true;
  return nested && (begin == kTagRegisteredAttribute || begin == kTagTextStyle);
}

}  // namespace

CRecordStream::CRecordStream(StreamVersion version, CallerValues caller_values)
    : version_(version),
      caller_values_(caller_values),
      progress_hook_(GetHandler(LoadProgressHookId)),
      cancel_query_(GetHandler(LoadCancelQueryHookId)),
      status_hook_(GetHandler(StreamStatusHookId)),
      objects_(std::make_unique<ObjectTable>()) {}

// Defaulted here because unique_ptr needs the complete ObjectTable to delete it, and the header
// only declares that class.
CRecordStream::~CRecordStream() = default;

void CRecordStream::SetStreamStatus(StreamStatus status) {
  if (SeverityOf(status) <= GetStreamSeverity()) return;
  // The hook runs before the new status is stored, so status() still gives the old one during the
  // call.
  if (status_hook_) status_hook_(status);
  status_ = status;
}

void CRecordStream::ReportProgress(uint32_t byte_count) {
  // Credit is given with or without a hook: 1000 bytes allow 64,000 more repeated objects.
  objects_->CreditFileBytes(byte_count);
  if (progress_hook_) progress_hook_(byte_count);
}

bool CRecordStream::AskCancelled() {
  if (!cancelled_ && cancel_query_) cancelled_ = cancel_query_();
  return cancelled_;
}

std::span<const uint8_t> CRecordStream::Consume(uint64_t at_most) {
  // A loop, since Refill may succeed without yielding a byte. Callers take an empty answer for the
  // end of the data, so they must ask for at least one byte.
  while (unread_.empty()) {
    if (!Refill()) return {};
  }
  const auto piece = unread_.first(static_cast<size_t>(std::min<uint64_t>(at_most, unread_.size())));
  unread_ = unread_.subspan(piece.size());
  position_ += piece.size();
  return piece;
}

bool CRecordStream::ReadBytes(std::span<uint8_t> buffer) {
  // Nearly every field is a few bytes that are at hand, and a call to copy them would cost more than the copying.
  if (buffer.size() <= sizeof(uint64_t) && buffer.size() <= unread_.size()) {
    const uint8_t* next = unread_.data();
    unread_ = unread_.subspan(buffer.size());
    position_ += buffer.size();
    for (uint8_t& byte : buffer) byte = *next++;
    return true;
  }
  while (!buffer.empty()) {
    const std::span<const uint8_t> piece = Consume(buffer.size());
    // What was copied so far stays consumed, and the buffer is left partly filled.
    if (piece.empty()) return false;
    std::ranges::copy(piece, buffer.begin());
    buffer = buffer.subspan(piece.size());
  }
  return true;
}

bool CRecordStream::Skip(int64_t count) {
  // The test also keeps a negative count from turning into a huge unsigned one in Consume.
  while (count > 0) {
    const std::span<const uint8_t> piece = Consume(count);
    if (piece.empty()) return false;
    count -= std::ssize(piece);
  }
  return true;
}

bool CRecordStream::ReadArray(uint64_t count, std::vector<uint8_t>& bytes) { return ReadGrowing(*this, count, bytes); }

bool CRecordStream::ReadText(uint64_t length, std::string& text) {
  std::string stored;
  if (!ReadGrowing(*this, length, stored)) return false;
  // All of the length is consumed, wherever the NUL stands: six bytes holding a, b, c, NUL, d, e
  // give "abc". Without a NUL, find answers npos and the whole text is kept.
  text = stored.substr(0, stored.find('\0'));
  return true;
}

bool CRecordStream::ReadNumber(uint32_t&, uint32_t*) { return false; }

bool CRecordStream::ReadCountedText(std::string& text) {
  uint32_t length = 0;
  return ReadNumber(length) && ReadText(length, text);
}

std::optional<OpenRecord> CRecordStream::BeginRecord(RecordKind) { return std::nullopt; }

bool CRecordStream::EndRecord(const OpenRecord&) { return false; }

bool CRecordStream::ReadTextLeaf(std::string& text) {
  uint32_t length = 0;
  return Read(length) && ReadText(length, text);
}

bool CRecordStream::SkipBytes(uint32_t count) {
  SetStreamStatus(StreamStatus::DataSkipped);
  return Skip(count);
}

bool CRecordStream::SkipRestOfLeaf(uint64_t end) {
  // SkipBytes raises the status even for a count of 0, so a leaf read to its end must not reach
  // it. Of 12 bytes with 8 read, it skips 4. The difference fits 32 bits because `end` comes from
  // a 32-bit length.
  return Tell() >= end || SkipBytes(static_cast<uint32_t>(end - Tell()));
}

// Keeps the open groups in a vector instead of recursing, so deep nesting costs no call stack. The
// loop ends once the group that `tag` opened is closed; a leaf or a lone end tag leaves the vector
// empty and ends it after one round.
bool CRecordStream::SkipRecord(RecordTag tag) {
  SetStreamStatus(StreamStatus::DataSkipped);
  std::vector<RecordTag> open_groups;
  bool more = true;
  do {
    if (IsBeginTag(tag)) {
      if (HasLeadingWord(tag, !open_groups.empty())) more = Read(Unused<uint32_t>());
      open_groups.push_back(tag);
    } else if (IsEndTag(tag)) {
      // An end tag that does not match the innermost group is passed over.
      if (!open_groups.empty() && Closes(tag, open_groups.back())) open_groups.pop_back();
    } else if (IsOwnChunkTag(tag)) {
      more = SkipOwnChunk();
    } else {
      // With no fields to read, this takes the length and skips the whole leaf.
      more = ReadLeaf(0);
    }
  } while (more && !open_groups.empty() && ReadRecordTag(tag));
  return true;
}

std::optional<std::span<const uint8_t>> CRecordStream::PeekBytes(size_t) { return std::nullopt; }

std::optional<std::span<const uint8_t>> CRecordStream::TakeBytes(size_t count) {
  const auto bytes = PeekBytes(count);
  // The view survives Skip only while its bytes lie in unread_, since a Refill could reuse the
  // buffer.
  return bytes && Skip(std::ssize(*bytes)) ? bytes : std::nullopt;
}

bool CRecordStream::EnterNested() {
  // A refused Enter opens no level, so it must not be paired with LeaveNested; ReadNested returns
  // before it sets that up.
  if (objects_->Enter()) return true;
  SetStreamStatus(StreamStatus::ReadFailed);
  return false;
}

void CRecordStream::LeaveNested(bool succeeded) { objects_->Leave(succeeded); }

int32_t CRecordStream::SetObject(int32_t id, CSharedObject* object) {
  objects_->Set(id, object);
  return objects_->last_id();
}

CSharedObject* CRecordStream::FindObject(int32_t reference, bool link) {
  CSharedObject* object = objects_->Get(reference, link ? ObjectTable::Use::Link : ObjectTable::Use::Contain);
  // An unknown reference gives null and leaves the status alone; only a passed limit raises it.
  if (objects_->limit_passed()) SetStreamStatus(StreamStatus::ReadFailed);
  return object;
}

uint64_t CRecordStream::CountOpenObjects() const { return objects_->CountOpenObjects(); }

bool CRecordStream::RepeatObjects(uint64_t count) {
  if (objects_->Repeat(count)) return true;
  SetStreamStatus(StreamStatus::ReadFailed);
  return false;
}

// The answer is a reference that FindObject accepts, or 0 when the ids have run out.
int32_t CRecordStream::AddObject(CSharedObject* object) { return objects_->Add(object); }

void CRecordStream::ResetObjectTable() { objects_->Reset(); }

bool CRecordStream::Write(std::span<const uint8_t>) { return false; }

bool CRecordStream::WriteWord(uint32_t value) { return Write(std::bit_cast<std::array<uint8_t, 4>>(value)); }

bool CRecordStream::WriteNumber(uint32_t) { return false; }

std::optional<OpenRecord> CRecordStream::BeginWriteRecord(RecordKind) { return std::nullopt; }

bool CRecordStream::EndWriteRecord(const OpenRecord&) { return false; }

}  // namespace vrt
