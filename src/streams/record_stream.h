// The stream that every persistent class reads itself from: bytes in, checked values out.
//
// A positional reader (compressed form):
//
//   return stream.ReadRecord(RecordKind::Attribute, [&] {
//     return stream.Read(flags_, As<int16_t>(angle_), origin_) && stream.ReadCountedArray(points_);
//   });
//
// A tagged reader (RIFF form):
//
//   return stream.ReadGroup(EndTagOf(kTagPage), [&](RecordTag tag) {
//     switch (tag) {
//       case kTagPageSize: return stream.ReadLeaf(8, width_, height_);
//       case kTagLayer: return ReadLayer(stream);
//       default: return stream.SkipRecord(tag);
//     }
//   });
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/flags.h"
#include "base/scope.h"
#include "streams/record_tags.h"
#include "streams/stored_fields.h"
#include "streams/stream_status.h"

namespace vrt {

class CRiffStream;
class CSharedObject;
class ObjectTable;

// Major version in the high byte, minor in the low. A RIFF file may hold any value below 0x600.
using StreamVersion = uint16_t;
inline constexpr StreamVersion kStreamVersion300 = 0x300;
inline constexpr StreamVersion kStreamVersion400 = 0x400;
inline constexpr StreamVersion kStreamVersion500 = 0x500;
inline constexpr StreamVersion kStreamVersion510 = 0x510;

// With the stream's version, decides whether a record of the compressed form starts with its length.
enum class RecordKind : uint32_t {
  Attribute = 0x1,        // pens, fills, line ends, shadows, their parts, warps, bitmaps; no length from 0x500 on
  PropertyBlock = 0x2,    // opened only below 0x500
  Document = 0x4,         // the drawing, raw records, the document's properties
  ObjectData = 0x8,       // pages, layers, embedded objects, parameter lists and the like; no length in 0x510
  AttributeBlock = 0x10,  // opened only below 0x500
  Symbol = 0x20,          // no length in 0x510
  Geometry = 0x40,        // no length in 0x510
  SymbolPart = 0x80,      // opened only below 0x500
  Text = 0x100,           // no length in 0x510
  TextStyle = 0x200,      // opened only below 0x500
};

// What BeginRecord hands to EndRecord.
struct OpenRecord {
  uint64_t start = 0;   // position of the body
  uint32_t length = 0;  // of the body, at most INT32_MAX; 0 when the record has no length
  bool has_length = false;
};

// Two words that the caller of a load leaves with the stream for the readers that it registered.
struct CallerValues {
  intptr_t a = 0;
  intptr_t b = 0;
};

class CRecordStream : Pinned {
 public:
  // The most that PeekBytes and TakeBytes are sure to give at once.
  static constexpr size_t kMaxViewSize = 8192;

  virtual ~CRecordStream();

  StreamVersion version() const { return version_; }
  const CallerValues& caller_values() const { return caller_values_; }
  // The stream with its chunk operations; null for the compressed form.
  virtual CRiffStream* AsRiffStream() { return nullptr; }

  // ---- Status ----

  StreamStatus status() const { return status_; }
  StreamSeverity GetStreamSeverity() const { return SeverityOf(status_); }
  bool HasError() const { return GetStreamSeverity() > StreamSeverity::Information; }
  // Keeps the first status of the highest severity, and tells the status hook of each rise.
  void SetStreamStatus(StreamStatus status);

  // ---- Values, in both forms ----

  // Fills all of `buffer` or fails.
  [[nodiscard]] virtual bool ReadBytes(std::span<uint8_t> buffer);

  // Reads the fields in order and stops at the first failure; a scalar that fails keeps its value. A field is a
  // StoredScalar, a Flags, an array of fields, an adaptor (As, AsNumber, Unused), or any type T for which
  // `bool ReadField(CRecordStream&, T&)` is declared in this namespace.
  template <typename... Fields>
  [[nodiscard]] bool Read(Fields&&... fields) {
    return (ReadField(*this, fields) && ...);
  }

  // Replaces `items` by `count` elements, each read by `read_item(T&)`, which must consume at least a byte. The array
  // grows only as elements arrive, so any count is safe. After a failure it holds those read whole.
  template <typename T, typename ReadItem>
  [[nodiscard]] bool ReadArray(uint64_t count, std::vector<T>& items, ReadItem read_item);
  // The same for elements that Read knows.
  template <typename T>
  [[nodiscard]] bool ReadArray(uint64_t count, std::vector<T>& items) {
    return ReadArray(count, items, [this](T& item) { return Read(item); });
  }
  // The same for a block of bytes, which is empty after a failure.
  [[nodiscard]] bool ReadArray(uint64_t count, std::vector<uint8_t>& bytes);
  // Consumes `length` bytes and keeps those before the first NUL. A failure leaves `text` alone.
  [[nodiscard]] bool ReadText(uint64_t length, std::string& text);

  // A running count of the decoded bytes consumed; the compressed form starts it at 16.
  uint64_t Tell() const { return position_; }
  // Consumes `count` bytes (none when it is not positive) without raising a status.
  [[nodiscard]] bool Skip(int64_t count);

  // ---- Positional records: these fail on the RIFF form ----

  // A variable-length number, and its size in bytes (1, 2 or 4) for those who ask.
  [[nodiscard]] virtual bool ReadNumber(uint32_t& value, uint32_t* size = nullptr);

  // A number, then ReadArray or ReadText of that count.
  template <typename T, typename... ReadItem>
  [[nodiscard]] bool ReadCountedArray(std::vector<T>& items, ReadItem... read_item) {
    uint32_t count = 0;
    return ReadNumber(count) && ReadArray(count, items, read_item...);
  }
  [[nodiscard]] bool ReadCountedText(std::string& text);

  // Opens a record, runs `body()` or `body(uint32_t length)`, and closes the record when that answered true.
  template <typename Body>
  [[nodiscard]] bool ReadRecord(RecordKind kind, Body body) {
    const std::optional<OpenRecord> record = BeginRecord(kind);
    return record && RunBody(body, record->length) && EndRecord(*record);
  }
  // The two halves of ReadRecord. A record may be abandoned without closing it.
  [[nodiscard]] virtual std::optional<OpenRecord> BeginRecord(RecordKind kind);
  // Skips what is left of a record that has a length. A reader that went past the end is not moved back.
  [[nodiscard]] virtual bool EndRecord(const OpenRecord& record);

  // ---- Tagged records ----

  [[nodiscard]] bool ReadRecordTag(RecordTag& tag) { return Read(tag); }

  // Hands each tag before `end_tag` to `read_record(RecordTag)`, which reads or skips that record; stops at a failure.
  template <typename ReadOne>
  [[nodiscard]] bool ReadGroup(RecordTag end_tag, ReadOne read_record);

  // After a leaf's tag: reads its length, runs `body()` or `body(uint32_t length)` unless the leaf is shorter than
  // `min_length`, and skips what is left. A short leaf is no failure; a body that fails is, and nothing is skipped.
  template <typename Body>
  [[nodiscard]] bool ReadLeafWith(uint32_t min_length, Body body);
  // The same with a body that is Read(fields...).
  template <typename... Fields>
  [[nodiscard]] bool ReadLeaf(uint32_t min_length, Fields&&... fields) {
    return ReadLeafWith(min_length, [&] { return Read(fields...); });
  }
  // After a leaf's tag: its length, then ReadText of that many bytes.
  [[nodiscard]] bool ReadTextLeaf(std::string& text);

  // Skip, noted in the status as DataSkipped.
  [[nodiscard]] bool SkipBytes(uint32_t count);
  // Skips the record that `tag` opened, with all that is nested in it. Answers true even when the data end first,
  // which the caller's next read finds out.
  bool SkipRecord(RecordTag tag);

  // A view of the next `count` bytes, valid until the stream is used again; Take also consumes them. RIFF form only.
  [[nodiscard]] virtual std::optional<std::span<const uint8_t>> PeekBytes(size_t count);
  [[nodiscard]] std::optional<std::span<const uint8_t>> TakeBytes(size_t count);
  // Read without consuming: stream.Peek(id, class_tag, handler_code).
  template <StoredScalar... Fields>
  [[nodiscard]] bool Peek(Fields&... fields);

  // ---- Nesting and shared objects ----

  // Runs `body()`, which reads one object, one level deeper. Wrap it around every object that can hold others or has
  // an object id (symbol, geometry, text block, bitmap reference, embedded object, parameter list), once, in the
  // function that makes the object. Beyond kMaxNestingDepth it fails with an error status, and so ends the load.
  template <typename Body>
  [[nodiscard]] bool ReadNested(Body body);

  // Enters `object` under a positive id (other ids do nothing) and answers the highest id so far. The table holds a
  // reference, so the object must live on the heap and be held by RefPtr; null only occupies the id. It counts as
  // still being read until the innermost ReadNested ends, and is taken out again if that fails.
  int32_t SetObject(int32_t id, CSharedObject* object);
  // The object that the negative `reference` names; null when there is none, it is no T, or it is still being read.
  // It counts, with all it holds, against the nesting limits; beyond them the answer is null and the status an error.
  template <typename T>
  T* GetObject(int32_t reference) {
    return dynamic_cast<T*>(FindObject(reference, /*link=*/false));
  }
  // GetObject for a link list, which may also name an object that is still being read.
  template <typename T>
  T* GetLinkedObject(int32_t reference) {
    return dynamic_cast<T*>(FindObject(reference, /*link=*/true));
  }
  // How many objects the one being read stands for so far, itself and all repeats included.
  uint64_t CountOpenObjects() const;
  // For an object that multiplies what it holds: counts it as `count` repeats more. Beyond the limit it fails with an
  // error status.
  [[nodiscard]] bool RepeatObjects(uint64_t count);
  // Minus the id that the object has already, or else the new id that it is entered under.
  int32_t AddObject(CSharedObject* object);
  // Forgets and releases every object: back-references do not cross document records.
  void ResetObjectTable();

  // ---- Writing: the library saves nothing, so these fail on both forms ----

  virtual bool Write(std::span<const uint8_t> bytes);
  bool WriteWord(uint32_t value);
  virtual bool WriteNumber(uint32_t value);
  virtual std::optional<OpenRecord> BeginWriteRecord(RecordKind kind);
  virtual bool EndWriteRecord(const OpenRecord& record);

 protected:
  // Fetches the progress, cancel and status hooks that are registered at this moment.
  CRecordStream(StreamVersion version, CallerValues caller_values);

  void set_version(StreamVersion version) { version_ = version; }
  // Tells the progress hook of bytes taken from the source.
  void ReportProgress(uint32_t byte_count);
  bool cancelled() const { return cancelled_; }
  // Asks the cancel query, unless it has said yes before.
  bool AskCancelled();
  // Decodes more bytes into `unread_` (perhaps none); false when a read that needs them must fail.
  virtual bool Refill() = 0;
  // Moves on to the chunk in which the records continue after a leaf that has a chunk of its own.
  virtual bool SkipOwnChunk() { return false; }

  std::span<const uint8_t> unread_;  // in the derived stream's buffer
  uint64_t position_ = 0;            // of its first byte

 private:
  template <typename Body>
  static bool RunBody(Body& body, uint32_t length) {
    if constexpr (std::is_invocable_v<Body&, uint32_t>) {
      return body(length);
    } else {
      return body();
    }
  }

  // The next bytes that lie together; none at the end of the data.
  std::span<const uint8_t> Consume(uint64_t at_most);
  bool SkipRestOfLeaf(uint64_t end);
  bool EnterNested();
  void LeaveNested(bool succeeded);
  CSharedObject* FindObject(int32_t reference, bool link);

  StreamVersion version_;
  CallerValues caller_values_;
  StreamStatus status_ = StreamStatus::Ok;
  bool cancelled_ = false;
  void (*const progress_hook_)(uint32_t);
  bool (*const cancel_query_)();
  void (*const status_hook_)(StreamStatus);
  std::unique_ptr<ObjectTable> objects_;
};

// ---- The fields that Read knows of itself ----

template <StoredScalar T>
bool ReadField(CRecordStream& stream, T& value) {
  std::array<uint8_t, sizeof(T)> bytes;
  if (!stream.ReadBytes(bytes)) return false;
  value = LoadLittleEndian<T>(bytes.data());
  return true;
}

template <typename Enum>
bool ReadField(CRecordStream& stream, Flags<Enum>& flags) {
  return stream.Read(As<Enum>(flags));
}

template <typename T, size_t N>
bool ReadField(CRecordStream& stream, std::span<T, N> values) {
  for (T& value : values) {
    if (!stream.Read(value)) return false;
  }
  return true;
}

template <typename T, size_t N>
bool ReadField(CRecordStream& stream, std::array<T, N>& values) {
  return stream.Read(std::span(values));
}

template <typename T, size_t N>
bool ReadField(CRecordStream& stream, T (&values)[N]) {
  return stream.Read(std::span(values));
}

template <typename Stored, typename Field>
bool ReadField(CRecordStream& stream, ConvertedField<Stored, Field> target) {
  Stored stored{};
  if (!stream.Read(stored)) return false;
  target.field = static_cast<Field>(stored);
  return true;
}

template <typename Field>
bool ReadField(CRecordStream& stream, NumberField<Field> target) {
  uint32_t number = 0;
  if (!stream.ReadNumber(number)) return false;
  target.field = static_cast<Field>(number);
  return true;
}

template <typename Stored>
bool ReadField(CRecordStream& stream, Unused<Stored>) {
  Stored stored{};
  return stream.Read(stored);
}

// ---- Template bodies ----

template <typename T, typename ReadItem>
bool CRecordStream::ReadArray(uint64_t count, std::vector<T>& items, ReadItem read_item) {
  // Short arrays, the common case, get their exact size at once.
  constexpr uint64_t kTrustedCount = 4096 / sizeof(T);
  items.clear();
  items.reserve(static_cast<size_t>(count < kTrustedCount ? count : kTrustedCount));
  while (items.size() < count) {
    T item{};
    if (!read_item(item)) return false;
    items.push_back(std::move(item));
  }
  return true;
}

template <typename ReadOne>
bool CRecordStream::ReadGroup(RecordTag end_tag, ReadOne read_record) {
  for (RecordTag tag = 0; ReadRecordTag(tag);) {
    if (tag == end_tag) return true;
    if (!read_record(tag)) return false;
  }
  return false;
}

template <typename Body>
bool CRecordStream::ReadLeafWith(uint32_t min_length, Body body) {
  uint32_t length = 0;
  if (!Read(length)) return false;
  const uint64_t end = Tell() + length;
  return (length < min_length || RunBody(body, length)) && SkipRestOfLeaf(end);
}

template <StoredScalar... Fields>
bool CRecordStream::Peek(Fields&... fields) {
  const auto bytes = PeekBytes((sizeof(Fields) + ...));
  if (!bytes) return false;
  const uint8_t* next = bytes->data();
  ((fields = LoadLittleEndian<Fields>(next), next += sizeof(Fields)), ...);
  return true;
}

template <typename Body>
bool CRecordStream::ReadNested(Body body) {
  if (!EnterNested()) return false;
  bool succeeded = false;
  const ScopeExit leave([&] { LeaveNested(succeeded); });
  succeeded = body();
  return succeeded;
}

}  // namespace vrt
