/*
 * Reads embedded objects from both stream forms, as uninterpreted bytes by default and as parsed
 * parameters for a parameter list.
 */
#include "symbols/embedded/embedded_object.h"

namespace vrt {

EditLocks CEmbeddedObject::GetEditLocks() const {
  constexpr auto kEverything = EditLocks::FromBits(0x11F1F);
  return kEverything;
}

bool CEmbeddedObject::ReadTagged(CRiffStream& stream) {
  const std::optional<RiffChunkInfo> chunk = stream.GetChunkInfo();
  // A missing or empty chunk is a success that leaves data_ untouched; only a failed read loses
  // the object.
  return !chunk || chunk->size == 0 || stream.ReadStoredBytes(*chunk, data_) != StoredRead::Failed;
}

bool CEmbeddedObject::ReadPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&](uint32_t length) { return stream.ReadArray(length, data_); });
}

bool CEmbeddedObject::ReadObjectId(CRecordStream& stream) {
  int32_t id = 0;
  if (!stream.Read(id)) return false;
  // Entered before the object's remaining fields are read, so the id is already taken if they
  // refer to it.
  stream.SetObject(id, this);
  return true;
}

bool CParameterListObject::ReadTagged(CRiffStream& stream) {
  parameters_ = {};
  return ReadObjectId(stream) && stream.Read(parameters_.list_value) &&
         ReadParameterListExtended(parameters_, stream, nullptr);
}

bool CParameterListObject::ReadPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&] { return ReadParameterList(parameters_, stream); });
}

}  // namespace vrt
