/*
 * Reads shared bitmaps in both stored forms. An id below zero names an object that the stream
 * already holds, and any other id starts a new reference, which is entered under that id before
 * its own content is read.
 */
#include "symbols/images/bitmap_ref.h"

#include "streams/record_stream.h"
#include "symbols/core/property_values.h"

namespace vrt {

bool CBitmapRef::ReadTagged(CRecordStream& stream) {
  int32_t id = 0;
  if (!stream.Read(id)) return false;
  stream.SetObject(id, this);
  return stream.ReadGroup(EndTagOf(kTagBitmapRefObject), [&](RecordTag tag) {
    return tag == kTagHeldBitmapValue ? ReadPropertyValue(stream, holder_) : stream.SkipRecord(tag);
  });
}

bool ReadTaggedBitmapRef(CRecordStream& stream, RefPtr<CBitmapRef>& out) {
  int32_t id = 0;
  // Only peeks, because ReadTagged and SkipRecord each need the stream to stand at the id still.
  if (!stream.Peek(id)) return false;
  if (id < 0) {
    out = stream.GetObject<CBitmapRef>(id);
    return stream.SkipRecord(kTagBitmapRefObject);
  }
  const RefPtr<CBitmapRef> reference = MakeRef<CBitmapRef>();
  if (!stream.ReadNested([&] { return reference->ReadTagged(stream); })) return false;
  out = reference;
  return true;
}

bool ReadPositionalBitmapRef(CRecordStream& stream, RefPtr<CBitmapRef>& out) {
  RefPtr<CBitmapRef> reference;
  const bool was_read = stream.ReadRecord(RecordKind::ObjectData, [&] {
    int32_t id = 0;
    if (!stream.Read(id)) return false;
    if (id < 0) {
      reference = stream.GetObject<CBitmapRef>(id);
      return true;
    }
    reference = MakeRef<CBitmapRef>();
    return stream.ReadNested([&] {
      stream.SetObject(id, reference.get());
      return reference->ReadPositional(stream);
    });
  });
  // `reference` collects the result, so a body that fails halfway never reaches the caller.
  if (was_read) out = reference;
  return was_read;
}

}  // namespace vrt
