/*
 * Splits the input into records of a length, an opcode and a payload. A header that has been read
 * stays pending, and asking again returns the same one, until the payload is read or skipped. The
 * version decides how long lengths are stored and whether payloads are run-coded, so the version
 * header has to be read first. A failed seek sets a lasting failure state in which further reads
 * and skips are refused.
 */
#include "import/record_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "import/object_record.h"

namespace vrt {
namespace {

constexpr uint8_t kLongLength = 255;
// Followed by a count and a value. A literal 255 therefore has to be stored as a run itself: 255,
// 1, 255.
constexpr uint8_t kRunMark = 255;
constexpr size_t kMaxSkippedObjectBytes = 129;

bool IsSkippedWithObject(LegacyOpcode opcode) {
  using enum LegacyOpcode;
  constexpr std::array kParts = {Name, Points, Text, ObjectExtra, TextBlock, BitmapRows, TextStream};
  return std::ranges::find(kParts, opcode) != kParts.end();
}

}  // namespace

bool LegacyRecordReader::ReadVersionHeader(int32_t highest_version) {
  if (ReadRecordHeader() != LegacyOpcode::Version || length_ != 1 || !ReadRecordPayload()) return false;
  version_ = payload_[0];
  // Must follow the version, which chooses the default level.
  SetElementFormatLevel(0);
  // A highest version of 1 admits version 1 alone; any other value admits versions up to
  // kLatestLegacyVersion.
  return version_ >= 1 && version_ <= (highest_version == 1 ? 1 : kLatestLegacyVersion);
}

int32_t LegacyRecordReader::SetElementFormatLevel(int32_t level) {
  if (level == 0) level = version_ == 1 ? 1 : kLatestElementLevel;
  // Answers the previous level, so that a caller can put it back.
  return std::exchange(element_level_, level);
}

LegacyOpcode LegacyRecordReader::ReadRecordHeader() {
  if (pending_ != LegacyOpcode::None) return pending_;
  // Stays in force on each early return, so a cut-off header or a zero opcode reads as the end.
  pending_ = LegacyOpcode::End;

  const std::optional<uint8_t> short_length = input_.ReadInputByte();
  if (!short_length) return pending_;
  length_ = *short_length;
  // From version 2 on, the bytes 255, 0x2C, 0x01 give a length of 300.
  if (length_ == kLongLength) {
    // Version 1 stores four bytes, of which only the low two count.
    std::array<uint8_t, 4> bytes;
    const std::span<uint8_t> field = std::span(bytes).first(version_ > 1 ? 2 : 4);
    if (input_.ReadInputBytes(field) != field.size()) return pending_;
    length_ = FieldReader(field).U16(0);
  }
  if (const uint8_t opcode = input_.ReadInputByte().value_or(0)) pending_ = static_cast<LegacyOpcode>(opcode);
  return pending_;
}

LegacyOpcode LegacyRecordReader::ReadNextRecordHeader(LegacyOpcode filter) {
  return failed_ ? LegacyOpcode::None : SeekRecord(filter);
}

LegacyOpcode LegacyRecordReader::SeekRecord(LegacyOpcode filter) {
  while (true) {
    const LegacyOpcode opcode = ReadRecordHeader();
    // The match is left pending with its payload unread. End stops the search whatever the filter.
    if (filter == LegacyOpcode::None || opcode == filter || opcode == LegacyOpcode::End) return opcode;
    if (!SkipLegacyRecord()) return LegacyOpcode::None;
  }
}

void LegacyRecordReader::ClearPendingHeader() {
  pending_ = LegacyOpcode::None;
  length_ = 0;
  record_end_ = input_.GetInputOffset();
}

bool LegacyRecordReader::IsPayloadCoded() const {
  return version_ > 1 && (pending_ < LegacyOpcode::RawHostRecord || pending_ > LegacyOpcode::LastRaw);
}

bool LegacyRecordReader::DecodeRuns() {
  for (size_t done = 0; done < payload_.size();) {
    const std::optional<uint8_t> byte = input_.ReadInputByte();
    if (!byte) return false;
    if (*byte != kRunMark) {
      payload_[done++] = *byte;
      continue;
    }
    const std::optional<uint8_t> count = input_.ReadInputByte();
    const std::optional<uint8_t> value = input_.ReadInputByte();
    if (!count || !value) return false;
    // The length counts decoded bytes, and a run is cut off where the payload is full. For a
    // length of 4, the stored bytes 7, 255, 3, 0 decode to 7, 0, 0, 0.
    const size_t run = std::min<size_t>(*count, payload_.size() - done);
    std::fill_n(payload_.data() + done, run, *value);
    done += run;
  }
  return true;
}

bool LegacyRecordReader::ReadRecordPayload() {
  payload_.resize(length_);
  const bool whole = IsPayloadCoded() ? DecodeRuns() : input_.ReadInputBytes(payload_) == payload_.size();
  // Cleared even after a short read, so the same header is not taken up twice.
  ClearPendingHeader();
  return whole;
}

std::optional<FieldReader> LegacyRecordReader::ReadImportBytes() {
  if (failed_ || !ReadRecordPayload()) return std::nullopt;
  return FieldReader(payload_);
}

bool LegacyRecordReader::SkipLegacyRecord() {
  if (const auto hook = GetHandler(LegacySkipHookId); hook && hook(importer_)) {
    // A hook that answers true has dealt with the record: its header is dropped without moving the
    // input, and the import counts as sound again.
    importer_.ok = true;
    ClearPendingHeader();
  } else if (IsPayloadCoded()) {
    ReadImportBytes();  // Only decoding finds its end.
  } else {
    SkipInputBytes(length_, SeekOrigin::Current);
  }
  return !failed_;
}

bool LegacyRecordReader::SkipInputBytes(uint64_t offset, SeekOrigin origin) {
  if (failed_) return false;
  failed_ = !input_.SeekInput(offset, origin);
  ClearPendingHeader();
  return !failed_;
}

// Answers how many objects the pending one holds, which follow it.
std::optional<int64_t> LegacyRecordReader::SkipOneObject() {
  if (length_ > kMaxSkippedObjectBytes) return std::nullopt;
  const FieldReader record = ReadImportBytes().value_or(FieldReader({}));
  const StoredObject object = ConvertObjectRecord(record);
  while (IsSkippedWithObject(ReadNextRecordHeader())) SkipLegacyRecord();
  // The loop has already read the header of the record after the object. Going back to the end of
  // the last record skipped lets that header be read afresh.
  SkipInputBytes(record_end_, SeekOrigin::Start);
  // A motif is an object of its own: a motif compound with 3 children holds 4.
  return object.child_count + (ElementHasMotif(object.element.type) ? 1 : 0);
}

bool LegacyRecordReader::SkipLegacyObjects(int64_t count) {
  while (count > 0) {
    const LegacyOpcode opcode = ReadNextRecordHeader();
    if (opcode == LegacyOpcode::None || opcode == LegacyOpcode::End) return false;
    if (opcode == LegacyOpcode::HostObjects) {
      if (length_ != sizeof(uint32_t)) return false;
      if (const auto payload = ReadImportBytes()) count += payload->U32(0);
    } else if (opcode == LegacyOpcode::Object) {
      const std::optional<int64_t> held = SkipOneObject();
      if (!held) return false;
      // The object itself is done, but those it holds are now due: with 1 left, a group of 3 makes
      // it 3.
      count += *held - 1;
    } else {
      SkipLegacyRecord();
    }
  }
  return true;
}

bool OpenImportInput(CLegacyImporter& importer, std::optional<ImportInput> source,
                     std::optional<int32_t> highest_version) {
  if (!source) return false;
  auto reader = std::make_unique<LegacyRecordReader>(importer, std::move(*source));
  if (highest_version && !reader->ReadVersionHeader(*highest_version)) return false;
  // Handed over only once the header is accepted, so a failure leaves the importer's input and OK
  // flag as they were.
  importer.input = std::move(reader);
  importer.ok = true;
  return true;
}

bool CloseImportSource(CLegacyImporter& importer) {
  // Taken out first, so the importer has no input afterwards even if closing fails.
  const std::unique_ptr<LegacyRecordReader> reader = std::move(importer.input);
  return !reader || reader->Close();
}

}  // namespace vrt
