/*
 * Translates between RIFF list types and document record types by searching one table in both
 * directions.
 */
#include "streams/riff_chunks.h"

#include <utility>

namespace vrt {
namespace {

// Each id and each type stands here once, so the two lookups undo each other; a second row with
// either value would never be found by the lookup that searches for it.
constexpr std::pair<RiffChunkId, DocumentRecordType> kRecordLists[] = {
    {RiffChunkId::Didc, DocumentRecordType::Didc},       {RiffChunkId::Didg, DocumentRecordType::Didg},
    {RiffChunkId::Drawing, DocumentRecordType::Drawing}, {RiffChunkId::Difl, DocumentRecordType::Difl},
    {RiffChunkId::Dilt, DocumentRecordType::Dilt},       {RiffChunkId::Dimt, DocumentRecordType::Dimt},
    {RiffChunkId::Dipl, DocumentRecordType::Dipl},       {RiffChunkId::Dist, DocumentRecordType::Dist},
    {RiffChunkId::Ditn, DocumentRecordType::Ditn},       {RiffChunkId::Dips, DocumentRecordType::Dips},
    {RiffChunkId::Ditb, DocumentRecordType::Ditb},
};

}  // namespace

DocumentRecordType RecordTypeOfList(RiffChunkId list_type) {
  for (const auto& [id, type] : kRecordLists) {
    if (id == list_type) return type;
  }
  return DocumentRecordType::Raw;
}

std::optional<RiffChunkId> ListOfRecordType(DocumentRecordType record_type) {
  for (const auto& [id, type] : kRecordLists) {
    if (type == record_type) return id;
  }
  // Raw and Properties have no row and so end here.
  return std::nullopt;
}

}  // namespace vrt
