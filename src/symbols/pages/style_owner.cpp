/*
 * Reads the properties, the attribute mask and the style attributes that pages and layers share.
 * In the tagged form each has its own record, a missing one leaves the current values, and unknown
 * ones are skipped. The compressed form has all three in a fixed order, and the first failure ends
 * the read.
 */
#include "symbols/pages/style_owner.h"

#include "properties/property_readers.h"
#include "streams/record_stream.h"
#include "symbols/core/attribute_blocks.h"

namespace vrt {
namespace {

constexpr RecordTag kTagAttributeMask = 0x40;

}  // namespace

bool CStyleOwner::ReadStyleOwnerTagged(CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTagStyleOwner), [&](RecordTag tag) {
    switch (tag) {
      case kTagAttributeMask: return stream.ReadLeaf(4, attribute_mask());
      case kTagElementProperties: return ReadElementProperties(properties(), stream);
      case kTagAttributeBlock: return ReadAttributeRecords(stream, style());
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CStyleOwner::ReadStyleOwnerPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&] {
    return ReadPropertyBagPositional(properties(), stream) && stream.Read(attribute_mask()) &&
           ReadStyleAttributes(stream, style());
  });
}

}  // namespace vrt
