/*
 * Keeps a record's bytes undecoded, taken whole from a RIFF list or by the length that a
 * positional record states.
 */
#include "document/document_record.h"

#include "streams/riff_stream.h"

namespace vrt {

bool CDocumentRecord::ReadTagged(CRiffStream& stream, RiffChunkId chunk_id) {
  const std::optional<RiffChunkInfo> list = stream.GetChunkInfo();
  // The kept bytes begin with the list type, so a list too short to hold one is refused.
  if (!list || list->size < kChunkIdSize) return false;
  chunk_id_ = chunk_id;
  data_offset_ = list->data_offset;
  return stream.ReadStoredBytes(*list, data_) == StoredRead::Done;
}

bool CDocumentRecord::ReadPositional(CRecordStream& stream, RiffChunkId chunk_id) {
  chunk_id_ = chunk_id;
  return stream.ReadRecord(RecordKind::Document, [&](uint32_t length) { return stream.ReadArray(length, data_); });
}

}  // namespace vrt
