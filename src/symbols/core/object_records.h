// The frames around a stored shared object, which symbols and outlines have in common: object id, class, body.
#pragma once

#include <cstdint>

#include "base/shared_object.h"
#include "streams/record_stream.h"

namespace vrt {

// A link may name an object that is still being read; a part may not, or it would contain itself.
enum class ObjectUse { Part, Link };

// The first bytes of a tagged object record.
struct ObjectHeader {
  int32_t id = 0;  // negative: a reference to an earlier object; positive: one that may be referred to
  RecordTag class_tag = 0;
  HandlerCode handler_code = 0;  // only for a registered class
};

// The empty object that the factory registered under `code` makes; null when there is no factory of that kind.
template <class Object>
RefPtr<Object> MakeRegisteredObject(CRecordStream& stream, HandlerCode code) {
  const auto factory = GetHandler(HandlerId<RefPtr<Object>(CRecordStream&)>{code});
  return factory ? factory(stream) : nullptr;
}

template <class Object>
Object* FindStoredObject(CRecordStream& stream, int32_t reference, ObjectUse use) {
  return use == ObjectUse::Link ? stream.GetLinkedObject<Object>(reference) : stream.GetObject<Object>(reference);
}

// Reads the object record that `record_tag` has opened. `make(header)` gives the empty object, which then reads the
// record from its id on. Success leaves `out` null for a reference that names nothing and an object that was not made.
template <class Object, class Make>
bool ReadTaggedObject(CRecordStream& stream, RecordTag record_tag, ObjectUse use, RefPtr<Object>& out, Make make) {
  out = nullptr;
  ObjectHeader header;
  if (!stream.Peek(header.id, header.class_tag, header.handler_code)) return false;
  if (header.id < 0) {
    out = FindStoredObject<Object>(stream, header.id, use);
    return stream.SkipRecord(record_tag);
  }
  const RefPtr<Object> object = make(header);
  if (!object) {
    stream.SetStreamStatus(StreamStatus::OutOfMemory);
    return true;
  }
  if (!stream.ReadNested([&] { return object->ReadTagged(stream); })) return false;
  out = object;
  return true;
}

// The usual ReadTagged: registers `object` under its id, runs `read_part()` after the first `class_tag`, and skips
// everything else up to the end of the record.
template <class ReadPart>
bool ReadTaggedObjectBody(CRecordStream& stream, CSharedObject& object, RecordTag record_tag, RecordTag class_tag,
                          ReadPart read_part) {
  int32_t id = 0;
  if (!stream.Read(id)) return false;
  stream.SetObject(id, &object);
  bool seen = false;
  return stream.ReadGroup(EndTagOf(record_tag), [&](RecordTag tag) -> bool {
    return tag == class_tag && !std::exchange(seen, true) ? read_part() : stream.SkipRecord(tag);
  });
}

// What becomes of an unshared object whose body cannot be read, where its record's length allows reading on.
enum class OnBadBody { Fail, Drop };

// Reads a positional object record. `make(type)` gives the empty object for the type byte. Success leaves `out` null
// for a reference that names nothing and for an object that was dropped.
template <class Object, class Make>
bool ReadPositionalObject(CRecordStream& stream, RecordKind kind, ObjectUse use, OnBadBody on_bad_body,
                          RefPtr<Object>& out, Make make) {
  out = nullptr;
  const std::optional<OpenRecord> record = stream.BeginRecord(kind);
  if (!record) return false;
  uint32_t remaining = record->length;
  const auto take = [&](auto& field) {
    if (record->has_length && remaining < sizeof field) return false;
    if (record->has_length) remaining -= sizeof field;
    return stream.Read(field);
  };

  int32_t id = 0;
  if (!take(id)) return false;
  if (id < 0) {
    out = FindStoredObject<Object>(stream, id, use);
    return stream.EndRecord(*record);
  }

  uint8_t type = 0;
  if (!take(type)) return false;
  const RefPtr<Object> object = make(type);
  if (!object) {
    stream.SetStreamStatus(StreamStatus::OutOfMemory);
    return false;
  }
  const bool was_read = stream.ReadNested([&] {
    if (!object->ReadPositional(stream, remaining)) return false;
    stream.SetObject(id, object.get());
    return true;
  });
  if (was_read) {
    out = object;
  } else if (on_bad_body == OnBadBody::Drop && id == 0 && record->has_length) {
    stream.SetStreamStatus(StreamStatus::SymbolDropped);
  } else {
    return false;
  }
  return stream.EndRecord(*record);
}

}  // namespace vrt
