// Makes outlines from their stored forms.
#pragma once

#include "symbols/core/object_records.h"
#include "symbols/outlines/geometry.h"

namespace vrt {

// One geometry record: after kTagGeometryObject, and in the compressed form. A reference to nothing gives null.
[[nodiscard]] bool CreateGeometryFromTag(CRecordStream& stream, RefPtr<CGeometry>& out);
[[nodiscard]] bool ReadGeometry(CRecordStream& stream, RefPtr<CGeometry>& out);

// The usual ReadTagged of a geometry class: hands each record inside its part to `read_record(tag)`.
template <class Geometry, class ReadRecord>
bool ReadTaggedGeometryBody(CRecordStream& stream, Geometry& geometry, ReadRecord read_record) {
  return ReadTaggedObjectBody(stream, geometry, kTagGeometryObject, Geometry::kClassTag,
                              [&] { return stream.ReadGroup(EndTagOf(Geometry::kClassTag), read_record); });
}

// The same for a class whose fields all lie in one leaf of `size` bytes.
template <class Geometry, class... Fields>
bool ReadTaggedGeometryLeaf(CRecordStream& stream, Geometry& geometry, RecordTag leaf, uint32_t size,
                            Fields&&... fields) {
  return ReadTaggedGeometryBody(stream, geometry, [&](RecordTag tag) {
    return tag == leaf ? stream.ReadLeaf(size, fields...) : stream.SkipRecord(tag);
  });
}

}  // namespace vrt
